"""A short soak of the native program: 50 cycles of use (soak_cycle.py)
on a real sound server must leave its open descriptors and its X resources
(windows, pixmaps, GCs, ... by type, through the X-Resource extension) as
they were after the first 10.  Resident memory is printed, not judged
here: bench/soak.py measures it over 500 cycles.
"""
from tests.faults import outside
from tests.faults import soak_cycle

CYCLES = 50
SETTLING = 10


def test_fifty_cycles_leave_what_it_holds_as_it_was(desktop):
    outside.start_sound_server(desktop)
    desktop.start(desktop.sound_server.client_env)
    s = soak_cycle.Soak(desktop)
    try:
        baseline = None
        for n in range(1, CYCLES + 1):
            s.cycle()
            rss, fds, x = s.held()
            if n == SETTLING:
                baseline = (rss, fds, x)
                print("after cycle %d: %d kB resident, %d descriptors, X resources %r" % (n, rss, fds, x))
            elif baseline:
                assert fds == baseline[1], "cycle %d: %d descriptors, %d after cycle %d" % (
                    n, fds, baseline[1], SETTLING)
                assert x == baseline[2], "cycle %d: X resources %r, %r after cycle %d" % (
                    n, x, baseline[2], SETTLING)
        print("after cycle %d: %d kB resident (%+d kB since cycle %d), %d descriptors, X resources %r"
              % (CYCLES, rss, rss - baseline[0], SETTLING, fds, x))
    finally:
        s.close()
