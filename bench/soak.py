#!/usr/bin/python3
"""The soak of the native program: prints what it holds over many cycles.

usage: soak.py WHEEZLE [CYCLES]

Starts an Xvfb and a PulseAudio server of its own (a null sink, listened
to so that it runs in real time) and runs the program through CYCLES
(500) cycles of use (tests/faults/soak_cycle.py: the keyboard opened,
three keys played, Help and About opened and closed, the keyboard
closed).  After each cycle, once the audio device has closed, it reads
the program's resident memory (VmRSS), its open descriptors and its X
resources by type (X-Resource extension), and at the end prints them:
growth after the first 10 cycles, the spread of descriptors, and whether
the X resources stayed as they were.  It judges nothing.
"""
import sys
import tempfile
import time

from tests.faults import outside
from tests.faults import soak_cycle
from tests.faults.outside import desktop

SETTLING = 10


def run(program, cycles):
    d = desktop.Desktop(program, "soak", tempfile.gettempdir())
    samples = []
    try:
        outside.start_sound_server(d)
        d.start(d.sound_server.client_env)
        s = soak_cycle.Soak(d)
        started = time.monotonic()
        try:
            for n in range(1, cycles + 1):
                s.cycle()
                samples.append(s.held())
                if n % 50 == 0 or n == SETTLING:
                    rss, fds, x = samples[-1]
                    print("  cycle %4d: %6d kB resident, %d descriptors, %d X resources" % (n, rss, fds,
                                                                                          sum(x.values())),
                          flush=True)
        finally:
            s.close()
        seconds = time.monotonic() - started
    finally:
        d.close()
    return samples, seconds


def report(samples, seconds):
    cycles = len(samples)
    rss = [s[0] for s in samples]
    fds = [s[1] for s in samples]
    xs = [s[2] for s in samples]
    settled = SETTLING - 1
    changed = [n + 1 for n in range(settled, cycles) if xs[n] != xs[settled]]
    rows = [
        ("cycles", "%d in %.0f s (%.2f s each)" % (cycles, seconds, seconds / cycles)),
        ("resident memory after cycle 1 / %d / %d" % (SETTLING, cycles),
         "%d / %d / %d kB" % (rss[0], rss[settled], rss[-1])),
        ("resident growth from cycle %d to %d" % (SETTLING, cycles), "%+d kB" % (rss[-1] - rss[settled])),
        ("most resident after cycle %d" % SETTLING, "%d kB" % max(rss[settled:])),
        ("open descriptors after cycle %d / %d" % (SETTLING, cycles), "%d / %d" % (fds[settled], fds[-1])),
        ("open descriptors from cycle %d on: fewest / most" % SETTLING,
         "%d / %d" % (min(fds[settled:]), max(fds[settled:]))),
        ("X resources after cycle %d" % SETTLING, ", ".join("%s %d" % kv for kv in sorted(xs[settled].items()))),
        ("X resources after cycle %d" % cycles, ", ".join("%s %d" % kv for kv in sorted(xs[-1].items()))),
        ("cycles after %d whose X resources differ from it" % SETTLING,
         "%d%s" % (len(changed), (" (first: %d)" % changed[0]) if changed else "")),
    ]
    width = max(len(r[0]) for r in rows)
    print("\n| %s | figure |\n|%s|---|" % ("measure".ljust(width), "-" * (width + 2)))
    for name, figure in rows:
        print("| %s | %s |" % (name.ljust(width), figure))


if __name__ == "__main__":
    cycles = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    if cycles < SETTLING:
        sys.exit("soak: at least %d cycles" % SETTLING)
    print("soak: %d cycles of %s" % (cycles, sys.argv[1]), flush=True)
    report(*run(sys.argv[1], cycles))
