"""The sound server goes away and comes back: the next note is heard.

Each runs on the sound server that --sound-server names: pulseaudio or pipewire
(tests/desktop/sound_servers.py).  Each
case runs the native program in an Xvfb of its own with a server of the
test's own on a socket the test chooses (PULSE_SERVER); notes are clicked
on the keyboard and each recording of the sink is measured (pitch, length,
and the start against the synthesized samples: tests/sound/notes.py).

  killed mid-note: a note sounds; the server is killed while the next one
  plays; a note clicked while it is gone is a silence of its length (the
  program goes on); the server is started again on the same socket, and
  the next note is heard whole.

  absent at start: the program starts with no server at the named socket
  and plays a note in silence; the server appears, and the next note is
  heard whole.

  stopped: the server is stopped (SIGSTOP) with the connection open; two
  notes clicked meanwhile each end within the note and a quarter second
  (the program does not wait on a server that says nothing); once the
  server goes on (SIGCONT), the next note is heard whole.
"""
import os
import signal

from tests.sound import notes
from tests.sound.notes import frequency, wait_for
from tests.x11.captured_sound import RATE, tones
from tests.desktop.sound_servers import socket_free

FIRST, SILENT, AFTER = 101, 105, 124


def silent_note(desktop, keyboard):
    """A note while no server is there: a silence of its length, in time."""
    line, took = notes.press_bounded(desktop, keyboard, SILENT)
    print("note without a server: %s (%.0f ms)" % (line, took * 1000))
    assert notes.outcome(line)[0] == "silent", "a note without a server was not silent: " + line


def first_note_heard_whole(desktop, keyboard, server, when):
    """The next note, on a server that has just come, is heard whole."""
    line = notes.press(desktop, keyboard, AFTER)[0]
    print("first note %s: %s" % (when, line))
    notes.expect_heard(line, when)
    notes.expect_whole(notes.wait_notes(server, 1), [frequency(AFTER)], when)


def test_killed_mid_note(desktop, server_class):
    socket = os.path.join(desktop.tmp, "pulse.socket")
    servers = [server_class(desktop.tmp, socket, "first")]
    try:
        notes.start_program(desktop, socket)
        keyboard = notes.open_keyboard(desktop)
        servers[0].record()
        notes.expect_heard(notes.press(desktop, keyboard, FIRST)[0], "before the kill")
        notes.expect_whole(notes.wait_notes(servers[0], 1), [frequency(FIRST)], "before the kill")

        # Killed while the next note plays: the note is cut, the call returns.
        before = len(notes.tone_lines(desktop))
        desktop.click(*keyboard.key(SILENT))
        wait_for(lambda: servers[0].recordings()[0][1][-4800:].any(), "the next note to sound")
        servers[0].kill()
        line = wait_for(lambda: len(notes.tone_lines(desktop)) > before and notes.tone_lines(desktop)[before],
                        "the cut note to end")
        print("cut note: " + line)
        assert desktop.app.poll() is None, "the program ended with the server"

        # While it is gone a note is a silence of its length.
        silent_note(desktop, keyboard)

        socket_free(socket)
        servers.append(server_class(desktop.tmp, socket, "second").record())
        first_note_heard_whole(desktop, keyboard, servers[1], "after the restart")
    finally:
        for server in servers:
            server.kill()


def test_absent_at_start(desktop, server_class):
    socket = os.path.join(desktop.tmp, "pulse.socket")
    servers = []
    try:
        notes.start_program(desktop, socket)
        audio = wait_for(lambda: [l for l in desktop.stderr().splitlines() if l.startswith("host: audio")],
                         "the host's audio line")[0]
        assert audio.split()[-1] == "none", "a sound server where there is none: " + audio
        keyboard = notes.open_keyboard(desktop)
        silent_note(desktop, keyboard)

        servers.append(server_class(desktop.tmp, socket, "late").record())
        first_note_heard_whole(desktop, keyboard, servers[0], "once it appeared")
    finally:
        for server in servers:
            server.kill()


def test_stopped(desktop, server_class):
    with notes.playing(desktop, server_class, "stopped") as (server, keyboard):
        notes.expect_heard(notes.press(desktop, keyboard, FIRST)[0], "before the stop")
        notes.wait_notes(server, 1)
        server.stop_signal(signal.SIGSTOP)
        try:
            for attempt in (1, 2):
                line, took = notes.press_bounded(desktop, keyboard, SILENT)
                print("note %d on a stopped server: %s (%.0f ms)" % (attempt, line, took * 1000))
        finally:
            server.stop_signal(signal.SIGCONT)
        line = notes.press(desktop, keyboard, AFTER)[0]
        print("first note once the server goes on: " + line)
        notes.expect_heard(line, "once the server went on")
        # What the stopped server held may still come out once it goes on;
        # the note after it must be whole all the same.
        recordings = notes.wait_notes(server, 2)
        last = [(name, samples[tones(samples)[-1][2] - RATE // 100:])
                for name, samples in recordings]
        notes.expect_whole(last, [frequency(AFTER)], "once the server went on")

