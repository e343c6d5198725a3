#!/usr/bin/python3
"""A short soak of the native program: 50 cycles of use (soak_cycle.py)
on a real sound server must leave its open descriptors and its X resources
(windows, pixmaps, GCs, ... by type, through the X-Resource extension) as
they were after the first 10.  Resident memory is printed, not judged
here: bench/soak.py measures it over 500 cycles.

usage: soak.py WHEEZLE SCREENSHOT_DIR [CYCLES]
"""
import sys

from tests.faults import outside
from tests.faults import soak_cycle
from tests.faults.outside import check, desktop

SETTLING = 10


def soak(cycles):
    def test(d):
        outside.start_sound_server(d)
        d.start(d.sound_server.client_env)
        s = soak_cycle.Soak(d)
        try:
            baseline = None
            for n in range(1, cycles + 1):
                s.cycle()
                rss, fds, x = s.held()
                if n == SETTLING:
                    baseline = (rss, fds, x)
                    print("after cycle %d: %d kB resident, %d descriptors, X resources %r" % (n, rss, fds, x))
                elif baseline:
                    check(fds == baseline[1], "cycle %d: %d descriptors, %d after cycle %d"
                          % (n, fds, baseline[1], SETTLING))
                    check(x == baseline[2], "cycle %d: X resources %r, %r after cycle %d"
                          % (n, x, baseline[2], SETTLING))
            print("after cycle %d: %d kB resident (%+d kB since cycle %d), %d descriptors, X resources %r"
                  % (cycles, rss, rss - baseline[0], SETTLING, fds, x))
        finally:
            s.close()
    return test


if __name__ == "__main__":
    cycles = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    sys.exit(desktop.run(soak(cycles), sys.argv[1], "soak", sys.argv[2]))
