"""SIGTERM, SIGINT and SIGHUP end the program within 1 s, by the signal.

Each case is a desktop of its own with a real sound server (PulseAudio on
a null sink, listened to so that it runs in real time).  The program is
brought to a state (tests/faults/states.py: idle, mid-note, the first
note, a note whose sound server hangs, Help's modal loop, About's
greeting, the system menu's loop) and sent the signal; within 1 s it must have ended,
killed by that very signal (the parent sees which: WIFSIGNALED), with
nothing on stderr, its windows gone from the X server and its stream gone
from the sound server.  Ctrl+C typed on the program's terminal (a pty
whose foreground process group it is) counts the same as SIGINT.  On a
video driver whose connection the host does not sleep on (offscreen) the
end still comes within 1 s.  A signal ignored when the program starts
(SIGHUP under nohup) stays ignored.
"""
import fcntl
import os
import signal
import subprocess
import termios
import time

import pytest

from tests.faults import outside
from tests.faults import states

DEADLINE_S = 1.0


def start_on_terminal(d, env):
    """Starts the program as a shell would in a terminal: a new session
    whose controlling terminal is a pty, the program its foreground
    process group.  The pty's master end."""
    master, slave = os.openpty()

    def become_foreground():
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    try:
        outside.OwnStart(d, env, stdin=slave, stdout=slave, start_new_session=True, preexec_fn=become_foreground)
    finally:
        os.close(slave)
    return master


def ended_by(d, number, started, undo=None):
    """The checks after the signal: the end within the deadline, by the
    signal, silent, and nothing left on either server (a frozen sound
    server is let go on first, and given a moment)."""
    try:
        status = d.app.wait(timeout=10)
    except subprocess.TimeoutExpired:
        pytest.fail("still running 10 s after the signal")
    seconds = time.monotonic() - started
    if undo:
        undo()
        time.sleep(0.5)
    x = outside.XResources(d.display)
    try:
        left_on_x = x.of(d.app.pid)
    finally:
        x.close()
    streams = d.sound_server.streams()
    lines = outside.program_stderr(d)
    print("  status %d after %.3f s, stderr %r, X resources left %r, streams left %r"
          % (status, seconds, lines, left_on_x, streams))
    assert status == -number, "ended with status %d, not by signal %d" % (status, number)
    assert seconds <= DEADLINE_S, "ended %.3f s after the signal, more than %.1f s" % (seconds, DEADLINE_S)
    assert not lines, "stderr: %r" % lines
    assert not left_on_x, "the X server still holds %r of it" % left_on_x
    assert not streams, "the sound server still plays %r" % streams


SIGNALLED = ([(number, state) for number in (signal.SIGTERM, signal.SIGINT) for state in states.ALL]
             + [(signal.SIGHUP, states.idle_icon)])


@pytest.mark.parametrize("number, state", SIGNALLED,
                         ids=["%s-%s" % (signal.Signals(n).name, s.__name__) for n, s in SIGNALLED])
def test_a_signal_ends_it(desktop, number, state):
    server = outside.start_sound_server(desktop)
    desktop.start(server.client_env)
    undo = state(desktop)
    assert desktop.app.poll() is None, "the program ended before the signal"
    print("%s in %s" % (signal.Signals(number).name, state.__name__))
    started = time.monotonic()
    desktop.app.send_signal(number)
    ended_by(desktop, number, started, undo)


@pytest.mark.parametrize("state", [states.idle_icon, states.mid_note, states.help_open], ids=states.name)
def test_ctrl_c_on_its_terminal_ends_it(desktop, state):
    server = outside.start_sound_server(desktop)
    master = start_on_terminal(desktop, server.client_env)
    try:
        state(desktop)
        assert desktop.app.poll() is None, "the program ended before Ctrl+C"
        print("Ctrl+C on the terminal in %s" % state.__name__)
        started = time.monotonic()
        os.write(master, b"\x03")
        ended_by(desktop, signal.SIGINT, started)
    finally:
        os.close(master)


def test_sigterm_ends_it_on_the_offscreen_driver(desktop):
    """No X connection to sleep on: the start-up code's guard ends it."""
    server = outside.start_sound_server(desktop)
    desktop.start(dict(server.client_env, SDL_VIDEODRIVER="offscreen"))
    time.sleep(0.5)
    assert desktop.app.poll() is None, "the program ended on its own"
    print("SIGTERM on the offscreen driver")
    started = time.monotonic()
    desktop.app.send_signal(signal.SIGTERM)
    ended_by(desktop, signal.SIGTERM, started)


def test_a_sighup_ignored_at_start_stays_ignored(desktop):
    outside.OwnStart(desktop, {"SDL_AUDIODRIVER": "dummy"}, stdout=subprocess.DEVNULL,
                     preexec_fn=lambda: signal.signal(signal.SIGHUP, signal.SIG_IGN))
    desktop.window("Wheezle")
    desktop.app.send_signal(signal.SIGHUP)
    time.sleep(1.5)
    assert desktop.app.poll() is None, "SIGHUP, ignored at start, ended the program: status %s" % desktop.app.returncode
    desktop.app.send_signal(signal.SIGTERM)
    status = desktop.app.wait(timeout=5)
    assert status == -signal.SIGTERM, "SIGTERM after it: status %d" % status
    print("SIGHUP ignored at start: still running 1.5 s after it; SIGTERM then ended it")

