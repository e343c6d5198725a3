"""The X server killed under the program: one line, status 1, at once.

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
import time

import pytest

from tests.faults import outside
from tests.faults import states

DEADLINE_S = 1.0


@pytest.mark.parametrize("state", states.ALL, ids=states.name)
def test_the_x_server_killed(desktop, state):
    server = outside.start_sound_server(desktop)
    desktop.start(server.client_env)
    undo = state(desktop)
    assert desktop.app.poll() is None, "the program ended before the X server did"
    shot = desktop.screenshot("before")
    started = time.monotonic()
    desktop.desk.xvfb.kill()
    try:
        status = desktop.app.wait(timeout=10)
    except Exception:
        pytest.fail("still running 10 s after the X server was killed")
    seconds = time.monotonic() - started
    if undo:
        undo()
    lines = outside.program_stderr(desktop)
    print("%s: status %d after %.3f s, stderr %r (the state before: %s)" % (state.__name__, status, seconds,
                                                                            lines, shot))
    assert status == 1, "exit status %d" % status
    assert seconds <= DEADLINE_S, "ended %.3f s after the X server, more than %.1f s" % (seconds, DEADLINE_S)
    assert len(lines) == 1 and desktop.display in lines[0], "not one line naming the X server: %r" % lines
