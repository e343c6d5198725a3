"""A desktop of the test's own for the native program: an Xvfb on a free
display, the program in it with its sound captured, xdotool for the mouse
and keyboard, screenshots, and the captured tones measured.

Everything started here is stopped by pid when the session ends, also when
the test fails half-way.  Sound goes through SDL's disk audio driver into a
pipe that a thread here drains, so that every opening of the device (one
per run of notes) appends to the same capture.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

import numpy as np

RATE = 48000


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(predicate, what, timeout=20.0, interval=0.05):
    """Polls predicate until it returns a true value; its value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


class Capture:
    """Drains the program's audio pipe into memory."""

    def __init__(self, path):
        self.path = path
        os.mkfifo(path)
        # Opened for reading and writing, the pipe never reports an end when
        # the program closes its device between notes.
        self.fd = os.open(path, os.O_RDWR)
        self.data = bytearray()
        self.lock = threading.Lock()
        self.running = True
        self.thread = threading.Thread(target=self._drain, daemon=True)
        self.thread.start()

    def _drain(self):
        while self.running:
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                return
            with self.lock:
                self.data += chunk

    def samples(self):
        with self.lock:
            raw = bytes(self.data[: len(self.data) // 2 * 2])
        return np.frombuffer(raw, dtype="<i2").astype(np.float64)

    def close(self):
        self.running = False
        os.write(self.fd, b"\0\0")  # wakes the reader
        self.thread.join(timeout=2)
        os.close(self.fd)


def tones(samples, rate=RATE, gap_ms=0.5):
    """The tones in a capture: runs of sound separated by silence (exact
    zeros) of at least gap_ms.  Each as (frequency Hz, length ms, start)."""
    loud = np.flatnonzero(samples != 0)
    if len(loud) == 0:
        return []
    gap = int(rate * gap_ms / 1000)
    breaks = np.flatnonzero(np.diff(loud) > gap)
    starts = np.concatenate(([loud[0]], loud[breaks + 1]))
    ends = np.concatenate((loud[breaks], [loud[-1]]))
    found = []
    for start, end in zip(starts, ends):
        body = samples[start : end + 1]
        found.append((frequency(body, rate), (end - start + 1) * 1000.0 / rate, int(start)))
    return found


def frequency(body, rate=RATE):
    """Frequency from the interpolated upward zero crossings, away from the
    tone's ramps."""
    skip = min(len(body) // 4, int(rate * 0.005))
    s = body[skip : len(body) - skip]
    up = np.flatnonzero((s[:-1] < 0) & (s[1:] >= 0))
    if len(up) < 2:
        return 0.0
    at = up + (-s[up]) / (s[up + 1] - s[up])
    return (len(at) - 1) * rate / (at[-1] - at[0])


class SoundServer:
    """A PulseAudio server of the test's own: a null sink, a private socket
    and runtime directory; stop() ends it, as a crashing server would."""

    def __init__(self, tmp):
        runtime = os.path.join(tmp, "pulse-runtime")
        os.makedirs(runtime, mode=0o700)
        self.socket = os.path.join(tmp, "pulse.socket")
        env = dict(os.environ, HOME=runtime, XDG_RUNTIME_DIR=runtime,
                   PULSE_RUNTIME_PATH=os.path.join(runtime, "pulse"))
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--log-target=stderr", "--log-level=error",
             "-L", "module-native-protocol-unix socket=%s auth-anonymous=1" % self.socket,
             "-L", "module-null-sink sink_name=nul rate=48000 channels=1"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = {"PULSE_SERVER": "unix:" + self.socket, "SDL_AUDIODRIVER": "pulseaudio"}
        wait_for(lambda: subprocess.run(["pactl", "info"], env=dict(os.environ, **self.env),
                                        capture_output=True).returncode == 0,
                 "the sound server")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class Desktop:
    """An Xvfb, the program in it, and the means to use it."""

    def __init__(self, program, name, shots_dir, width=1024, height=768):
        self.program = program
        self.name = name
        self.shots_dir = shots_dir
        os.makedirs(shots_dir, exist_ok=True)
        self.tmp = tempfile.mkdtemp(prefix="wheezle-x11-")
        self.xvfb = None
        self.app = None
        self.capture = None
        self.sound_server = None
        self.stderr_path = os.path.join(self.tmp, "stderr")
        self.info = {}
        self._start_xvfb(width, height)

    # ---- the X server ----

    def _start_xvfb(self, width, height):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            check(time.monotonic() < deadline, "Xvfb did not report its display")
            chunk = os.read(read_end, 16)
            check(chunk, "Xvfb exited before reporting its display")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["DISPLAY"] = self.display

    # ---- the program ----

    def start(self, extra_env=None):
        self.capture = Capture(os.path.join(self.tmp, "audio"))
        env = dict(self.env)
        env.update({"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": self.capture.path,
                    "WHEEZLE_HOST_INFO": "1", "WHEEZLE_SCALE": "1"})
        env.update(extra_env or {})
        self.app = subprocess.Popen([self.program], env=env, stdout=subprocess.DEVNULL,
                                    stderr=open(self.stderr_path, "wb"))
        line = wait_for(lambda: self._host_line(), "the host's start-up line")
        match = re.search(r"height (\d+), ascent (\d+), average width (\d+)", line)
        check(match, "unexpected host line: " + line)
        self.info = {"line": line, "height": int(match.group(1)),
                     "ascent": int(match.group(2)), "average_width": int(match.group(3))}

    def _host_line(self):
        check(self.app.poll() is None, "the program exited early: " + self.stderr())
        for line in self.stderr().splitlines():
            if line.startswith("host:"):
                return line
        return None

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def wait_exit(self, timeout=20):
        try:
            return self.app.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not exit")

    # ---- windows ----

    def xdotool(self, *args):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env,
                                capture_output=True, text=True, timeout=20)
        return result.stdout.strip()

    def window(self, title, timeout=20):
        """The geometry (x, y, width, height) of the shown window titled so."""
        def lookup():
            ids = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % re.escape(title))
            if not ids:
                return None
            shape = self.xdotool("getwindowgeometry", "--shell", ids.split()[-1])
            fields = dict(line.split("=", 1) for line in shape.splitlines() if "=" in line)
            return (int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"]))
        return wait_for(lookup, "the window " + repr(title), timeout)

    def window_id(self, title):
        ids = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % re.escape(title))
        return int(ids.split()[-1]) if ids else None

    def gone(self, title, timeout=20):
        wait_for(lambda: self.window_id(title) is None, "the window %r to close" % title, timeout)

    def click(self, x, y, button=1, repeat=1):
        self.xdotool("mousemove", x, y, "click", "--repeat", repeat, "--delay", 80, button)

    def drag(self, x0, y0, x1, y1, steps=8):
        self.xdotool("mousemove", x0, y0, "mousedown", 1)
        for i in range(1, steps + 1):
            self.xdotool("mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            time.sleep(0.02)
        self.xdotool("mouseup", 1)

    def key(self, *names):
        self.xdotool("key", "--delay", 60, *names)

    def close_request(self, title):
        """What a window manager's close button does: WM_DELETE_WINDOW."""
        from Xlib import X, display, protocol
        d = display.Display(self.display)
        wid = self.window_id(title)
        check(wid, "no window %r to close" % title)
        window = d.create_resource_object("window", wid)
        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        errors = []
        window.send_event(event, event_mask=X.NoEventMask, onerror=lambda e, *a: errors.append(e))
        d.sync()
        d.close()
        check(not errors, "the close request to window %#x failed: %s" % (wid, errors))
        print("close request sent to window %#x" % wid)

    def screenshot(self, label):
        path = os.path.join(self.shots_dir, "%s-%s.png" % (self.name, label))
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True, timeout=30)
        return path

    def pixels(self, path, rect):
        """RGB pixels of rect (x, y, w, h) of a screenshot, as an array."""
        x, y, w, h = rect
        raw = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                              "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        return np.frombuffer(raw, dtype=np.uint8).reshape(h, w, 3)

    # ---- sound ----

    def tones(self):
        return tones(self.capture.samples())

    def wait_tones(self, count, timeout=20):
        """Waits until count tones have been captured and followed by silence."""
        def ready():
            found = self.tones()
            if len(found) < count:
                return None
            samples = self.capture.samples()
            # The last tone has ended once silence follows it.
            last_loud = np.flatnonzero(samples != 0)[-1]
            return found if len(samples) - last_loud > RATE // 100 else None
        return wait_for(ready, "%d tones" % count, timeout)

    # ---- the end ----

    def start_sound_server(self):
        self.sound_server = SoundServer(self.tmp)
        return self.sound_server

    def close(self):
        if self.sound_server:
            self.sound_server.stop()
        for proc in (self.app, self.xvfb):
            if proc and proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        if self.capture:
            self.capture.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


def expect_tones(found, expected, what):
    """found: measured tones; expected: [(frequency, length ms)], in order."""
    lines = ["%7.1f Hz %6.1f ms" % (f, l) for f, l, _ in found]
    check(len(found) == len(expected),
          "%s: %d tones, expected %d:\n  %s" % (what, len(found), len(expected), "\n  ".join(lines)))
    for (f, l, _), (ef, el) in zip(found, expected):
        check(abs(f - ef) <= 0.5 and abs(l - el) <= 1.0,
              "%s: heard %.2f Hz for %.2f ms, expected %d Hz for %d ms; all:\n  %s"
              % (what, f, l, ef, el, "\n  ".join(lines)))
    print("%s: heard, in order:\n  %s" % (what, "\n  ".join(lines)))


def run(test, program, name, shots_dir):
    """Runs test(desktop) in a fresh desktop; the exit status for ctest."""
    desktop = None
    try:
        desktop = Desktop(program, name, shots_dir)
        test(desktop)
        print("%s: passed" % name)
        return 0
    except Failure as failure:
        print("%s: FAILED: %s" % (name, failure))
        if desktop is not None and desktop.app is not None:
            try:
                print("program stderr:\n" + desktop.stderr())
                print("screenshot at failure: " + desktop.screenshot("failure"))
            except Exception:
                pass
        return 1
    finally:
        if desktop is not None:
            desktop.close()
