#!/usr/bin/python3
"""The X server killed under the program: one line, status 1, at once.

usage: x_server_killed.py WHEEZLE SCREENSHOT_DIR

Each case is a desktop of its own with a real sound server (PulseAudio on
a null sink, listened to so that it runs in real time), the program
brought to a state, and then the Xvfb killed (SIGKILL, as a crash would
end it).  The program must end by itself within
1 s with status 1 (not by a signal: no crash, no core) and one line on
stderr that names the X server lost.  The states (states.py): idle as an
icon; the keyboard in the middle of a note; the first note right after
start (the audio device just opened); a note whose sound server hangs
(the program held in the tone); Help open (a dialog's modal loop); About
in the middle of its greeting; the keyboard's system menu open (a menu's
loop).
"""
import sys
import time

from tests.faults import outside
from tests.faults import states
from tests.faults.outside import check, desktop

DEADLINE_S = 1.0


def case(state):
    def test(d):
        server = outside.start_sound_server(d)
        d.start(server.client_env)
        undo = state(d)
        check(d.app.poll() is None, "the program ended before the X server did")
        shot = d.screenshot("before")
        started = time.monotonic()
        d.desk.xvfb.kill()
        try:
            status = d.app.wait(timeout=10)
        except Exception:
            raise desktop.Failure("still running 10 s after the X server was killed")
        seconds = time.monotonic() - started
        if undo:
            undo()
        lines = outside.program_stderr(d)
        print("%s: status %d after %.3f s, stderr %r (the state before: %s)" % (state.__name__, status, seconds,
                                                                                lines, shot))
        check(status == 1, "exit status %d" % status)
        check(seconds <= DEADLINE_S, "ended %.3f s after the X server, more than %.1f s" % (seconds, DEADLINE_S))
        check(len(lines) == 1 and d.display in lines[0], "not one line naming the X server: %r" % lines)
    return test


if __name__ == "__main__":
    status = 0
    for state in states.ALL:
        status |= desktop.run(case(state), sys.argv[1], "x-killed-" + state.__name__, sys.argv[2])
    sys.exit(status)
