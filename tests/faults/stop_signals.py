#!/usr/bin/python3
"""SIGTERM, SIGINT and SIGHUP end the program within 1 s, by the signal.

usage: stop_signals.py WHEEZLE SCREENSHOT_DIR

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
import sys
import termios
import time

from tests.faults import outside
from tests.faults import states
from tests.faults.outside import check, desktop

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
        raise desktop.Failure("still running 10 s after the signal")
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
    check(status == -number, "ended with status %d, not by signal %d" % (status, number))
    check(seconds <= DEADLINE_S, "ended %.3f s after the signal, more than %.1f s" % (seconds, DEADLINE_S))
    check(not lines, "stderr: %r" % lines)
    check(not left_on_x, "the X server still holds %r of it" % left_on_x)
    check(not streams, "the sound server still plays %r" % streams)


def signalled(number, state):
    def test(d):
        server = outside.start_sound_server(d)
        d.start(server.client_env)
        undo = state(d)
        check(d.app.poll() is None, "the program ended before the signal")
        print("%s in %s" % (signal.Signals(number).name, state.__name__))
        started = time.monotonic()
        d.app.send_signal(number)
        ended_by(d, number, started, undo)
    return test


def ctrl_c_on_terminal(state):
    def test(d):
        server = outside.start_sound_server(d)
        master = start_on_terminal(d, server.client_env)
        try:
            state(d)
            check(d.app.poll() is None, "the program ended before Ctrl+C")
            print("Ctrl+C on the terminal in %s" % state.__name__)
            started = time.monotonic()
            os.write(master, b"\x03")
            ended_by(d, signal.SIGINT, started)
        finally:
            os.close(master)
    return test


def offscreen(d):
    """No X connection to sleep on: the start-up code's guard ends it."""
    server = outside.start_sound_server(d)
    d.start(dict(server.client_env, SDL_VIDEODRIVER="offscreen"))
    time.sleep(0.5)
    check(d.app.poll() is None, "the program ended on its own")
    print("SIGTERM on the offscreen driver")
    started = time.monotonic()
    d.app.send_signal(signal.SIGTERM)
    ended_by(d, signal.SIGTERM, started)


def ignored_at_start(d):
    outside.OwnStart(d, {"SDL_AUDIODRIVER": "dummy"}, stdout=subprocess.DEVNULL,
                     preexec_fn=lambda: signal.signal(signal.SIGHUP, signal.SIG_IGN))
    d.window("Wheezle")
    d.app.send_signal(signal.SIGHUP)
    time.sleep(1.5)
    check(d.app.poll() is None, "SIGHUP, ignored at start, ended the program: status %s" % d.app.returncode)
    d.app.send_signal(signal.SIGTERM)
    status = d.app.wait(timeout=5)
    check(status == -signal.SIGTERM, "SIGTERM after it: status %d" % status)
    print("SIGHUP ignored at start: still running 1.5 s after it; SIGTERM then ended it")


def cases():
    for number in (signal.SIGTERM, signal.SIGINT):
        for state in states.ALL:
            yield "%s-%s" % (signal.Signals(number).name, state.__name__), signalled(number, state)
    yield "SIGHUP-idle_icon", signalled(signal.SIGHUP, states.idle_icon)
    for state in (states.idle_icon, states.mid_note, states.help_open):
        yield "ctrl-c-" + state.__name__, ctrl_c_on_terminal(state)
    yield "offscreen", offscreen
    yield "sighup-ignored", ignored_at_start


if __name__ == "__main__":
    status = 0
    for name, test in cases():
        status |= desktop.run(test, sys.argv[1], "signal-" + name, sys.argv[2])
    sys.exit(status)
