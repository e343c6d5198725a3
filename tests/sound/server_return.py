#!/usr/bin/python3
"""The sound server goes away and comes back: the next note is heard.

usage: server_return.py WHEEZLE SCREENSHOT_DIR

Each case runs the native program in an Xvfb of its own with a PulseAudio
server of the test's own (a null sink on a private socket) and records
the sink's monitor with parec; notes are clicked on the keyboard and the
recording is measured (pitch within 0.5 Hz, length within 1 ms).

  killed mid-note: a note sounds; the server is killed while the next one
  plays; a note clicked while it is gone is a silence of its length (the
  program goes on); the server is started again on the same socket, and
  the next note is heard whole.

  absent at start: the program starts with no server at the named socket
  and plays a note in silence; the server appears, and the next note is
  heard whole.

  hung: the server is stopped (SIGSTOP) with the connection open; two
  notes clicked meanwhile each end within the note and a quarter second
  (the program does not wait on a server that says nothing); once the
  server goes on (SIGCONT), the next note is heard whole.

The program is left to find its own way to the server (SDL_AUDIODRIVER
unset), as it does on a desktop.  The recorder asks for 1 ms of latency:
when a stream starts, the server rewinds its mix to take the new samples
in at once, and what the monitor had already handed to its recorder is
not taken back, so a recorder with a longer buffer misses up to that much
of a tone's start.
"""
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import desktop  # noqa: E402
import layout  # noqa: E402
from desktop import check  # noqa: E402

NOTE_MS = 250           # the keyboard's note length when it opens
FIRST, SILENT, AFTER = 101, 105, 124


class Server:
    """A PulseAudio server on a given socket; kill() ends it at once, as a
    crash would, and a new Server may take the same socket."""

    def __init__(self, tmp, socket, name):
        runtime = os.path.join(tmp, "pulse-" + name)
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, HOME=runtime, XDG_RUNTIME_DIR=runtime,
                        PULSE_RUNTIME_PATH=os.path.join(runtime, "pulse"), PULSE_SERVER="unix:" + socket)
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--log-target=stderr", "--log-level=error",
             "-L", "module-native-protocol-unix socket=%s auth-anonymous=1" % socket,
             "-L", "module-null-sink sink_name=nul rate=48000 channels=1"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        desktop.wait_for(lambda: subprocess.run(["pactl", "info"], env=self.env,
                                                capture_output=True).returncode == 0, "the sound server")
        self.recorder = None
        self.recording = os.path.join(tmp, "monitor-%s.raw" % name)

    def record(self):
        """Records the sink's monitor; returns once the recording runs."""
        self.recorder = subprocess.Popen(
            ["parec", "-d", "nul.monitor", "--raw", "--format=s16le", "--rate=48000", "--channels=1",
             "--latency-msec=1"], env=self.env, stdout=open(self.recording, "wb"), stderr=subprocess.DEVNULL)
        desktop.wait_for(lambda: os.path.getsize(self.recording) > 48000 // 5, "the recording to run")

    def tones(self):
        data = open(self.recording, "rb").read()
        samples = desktop.np.frombuffer(data[: len(data) // 2 * 2], dtype="<i2").astype(float)
        return desktop.tones(samples)

    def wait_tones(self, count):
        return desktop.wait_for(lambda: self.tones() if len(self.tones()) >= count else None,
                                "%d tones in the recording" % count)

    def kill(self):
        for proc in (self.recorder, self.proc):
            if proc and proc.poll() is None:
                proc.kill()
                proc.wait()


def timed_note(d, keyboard, key):
    """Plays a note; its trace line and how long the click took to end."""
    started = time.monotonic()
    line = play(d, keyboard, key)
    return line, time.monotonic() - started


def open_keyboard(d):
    icon = d.window("Wheezle")
    d.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    return layout.Dialog(d.window("Zib Button Accordion"), layout.KEYBOARD_DLU,
                         d.info["average_width"], d.info["height"])


def tone_lines(d):
    return [line for line in d.stderr().splitlines() if line.startswith("host: tone")]


def play(d, keyboard, key):
    """Clicks a key and waits until the host has reported the note done."""
    before = len(tone_lines(d))
    d.click(*keyboard.key(key))
    desktop.wait_for(lambda: len(tone_lines(d)) > before, "the note to end")
    return tone_lines(d)[-1]


def start_program(d, socket):
    d.start({"SDL_AUDIODRIVER": "", "PULSE_SERVER": "unix:" + socket})


def ends(servers):
    for server in servers:
        server.kill()


def killed_mid_note(d):
    socket = os.path.join(d.tmp, "pulse.socket")
    first = Server(d.tmp, socket, "first")
    servers = [first]
    try:
        start_program(d, socket)
        keyboard = open_keyboard(d)
        first.record()
        play(d, keyboard, FIRST)
        desktop.expect_tones(first.wait_tones(1), [(layout.FREQUENCY[FIRST], NOTE_MS)], "before the kill")

        # Killed while the next note plays: the note is cut, the call returns.
        d.click(*keyboard.key(SILENT))
        time.sleep(0.1)
        first.kill()
        line = desktop.wait_for(lambda: len(tone_lines(d)) >= 2 and tone_lines(d)[1], "the cut note to end")
        print("cut note: " + line)
        check(d.app.poll() is None, "the program ended with the server")

        # While it is gone a note is a silence of its length.
        started = time.monotonic()
        line = play(d, keyboard, SILENT)
        took = time.monotonic() - started
        print("note without a server: %s (%.0f ms)" % (line, took * 1000))
        check(re.search(r": silent ", line), "a note without a server was not silent: " + line)
        check(took < 2.0, "a note without a server took %.1f s" % took)

        second = Server(d.tmp, socket, "second")
        servers.append(second)
        second.record()
        line = play(d, keyboard, AFTER)
        print("first note on the new server: " + line)
        desktop.expect_tones(second.wait_tones(1), [(layout.FREQUENCY[AFTER], NOTE_MS)], "after the restart")
    finally:
        ends(servers)


def absent_at_start(d):
    socket = os.path.join(d.tmp, "pulse.socket")
    servers = []
    try:
        start_program(d, socket)
        audio = desktop.wait_for(lambda: [l for l in d.stderr().splitlines() if l.startswith("host: audio")],
                                 "the host's audio line")[0]
        check(audio.split()[-1] == "none", "a sound server where there is none: " + audio)
        keyboard = open_keyboard(d)
        line = play(d, keyboard, SILENT)
        check(re.search(r": silent ", line), "a note without a server was not silent: " + line)

        server = Server(d.tmp, socket, "late")
        servers.append(server)
        server.record()
        line = play(d, keyboard, AFTER)
        print("first note once the server is there: " + line)
        desktop.expect_tones(server.wait_tones(1), [(layout.FREQUENCY[AFTER], NOTE_MS)], "once it appeared")
    finally:
        ends(servers)


def hung(d):
    socket = os.path.join(d.tmp, "pulse.socket")
    server = Server(d.tmp, socket, "hung")
    try:
        start_program(d, socket)
        keyboard = open_keyboard(d)
        server.record()
        play(d, keyboard, FIRST)
        server.proc.send_signal(signal.SIGSTOP)
        try:
            for attempt in (1, 2):
                line, took = timed_note(d, keyboard, SILENT)
                print("note %d on a stopped server: %s (%.0f ms)" % (attempt, line, took * 1000))
                check(took < (NOTE_MS + 250) / 1000 + 0.5, "a note on a stopped server took %.2f s" % took)
                check(d.app.poll() is None, "the program ended on a stopped server")
        finally:
            server.proc.send_signal(signal.SIGCONT)
        line = play(d, keyboard, AFTER)
        print("first note once the server goes on: " + line)
        found = desktop.wait_for(lambda: [t for t in server.tones() if abs(t[0] - layout.FREQUENCY[AFTER]) < 5],
                                 "the note after the server went on")
        desktop.expect_tones(found[-1:], [(layout.FREQUENCY[AFTER], NOTE_MS)], "once the server went on")
    finally:
        ends([server])


if __name__ == "__main__":
    program, shots = sys.argv[1], sys.argv[2]
    status = desktop.run(killed_mid_note, program, "server-killed-mid-note", shots)
    status |= desktop.run(absent_at_start, program, "server-absent-at-start", shots)
    status |= desktop.run(hung, program, "server-hung", shots)
    sys.exit(status)
