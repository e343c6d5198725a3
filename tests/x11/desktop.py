"""The native program on a desktop of its own, in the shape that the
scripts beside the tests drive it (bench/, docs/take_screenshot.py,
tests/package/installed_check.py): one object for the X server, the
program and its captured sound.  It only puts the shared machinery
together: tests/desktop/xdesktop.py (X server, xdotool, screenshots,
waits), native_program.py and captured_sound.py.
"""
import os
import shutil
import subprocess
import tempfile

import numpy as np

from tests.x11 import captured_sound
from tests.desktop import sound_servers
from tests.desktop import wheezle_tables as tables
from tests.x11.native_program import NativeProgram
from tests.desktop.xdesktop import Failure, XDesktop, check, wait_for

RATE = captured_sound.RATE
tones = captured_sound.tones


class Desktop:
    """An Xvfb, the program in it, and the means to use it."""

    def __init__(self, program, name, shots_dir, width=1024, height=768):
        self.program = program
        self.name = name
        self.shots_dir = shots_dir
        os.makedirs(shots_dir, exist_ok=True)
        self.tmp = tempfile.mkdtemp(prefix="wheezle-x11-")
        self.desk = XDesktop((width, height))
        self.env = self.desk.env
        self.display = self.desk.display
        self.native = None
        self.app = None
        self.sound_server = None
        self.info = {}

    def start(self, extra_env=None):
        self.native = NativeProgram(self.program, self.desk, self.tmp, extra_env)
        self.app = self.native.proc
        self.info = dict(self.native.font, line=self.native.host_line)

    def stderr(self):
        return self.native.stderr()

    def wait_exit(self, timeout=20):
        return self.native.wait_exit(timeout)

    # ---- windows ----

    def xdotool(self, *args):
        return self.desk.xdotool(*args)

    def window(self, title, timeout=20):
        """The geometry (x, y, width, height) of the shown window titled so."""
        return wait_for(lambda: self.desk.window_named(title), "the window " + repr(title), timeout)

    def window_id(self, title):
        return self.desk.window_id(title)

    def gone(self, title, timeout=20):
        wait_for(lambda: self.window_id(title) is None, "the window %r to close" % title, timeout)

    def click(self, x, y, button=1, repeat=1):
        self.desk.click(x, y, button, repeat)

    def drag(self, x0, y0, x1, y1, steps=8):
        self.desk.drag((x0, y0), (x1, y1), steps)

    def key(self, *names):
        self.desk.key(*names)

    def close_request(self, title):
        self.desk.close_request(title)

    def screenshot(self, label):
        """The still screen, kept as SHOTS/NAME-LABEL.png; its path."""
        path = os.path.join(self.shots_dir, "%s-%s.png" % (self.name, label))
        self.desk.screenshot(path)
        return path

    def pixels(self, path, rect):
        """RGB pixels of rect (x, y, w, h) of a screenshot, as an array."""
        x, y, w, h = rect
        raw = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                              "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        return np.frombuffer(raw, dtype=np.uint8).reshape(h, w, 3)

    # ---- sound ----

    def tones(self):
        return tones(self.native.sound.samples())

    def wait_tones(self, count, timeout=20):
        """Waits until count tones have been captured and followed by silence."""
        def ready():
            found = self.tones()
            finished = self.native.sound.finished_tones()
            return found if len(finished) >= count and len(finished) == len(found) else None
        return wait_for(ready, "%d tones" % count, timeout)

    def start_sound_server(self):
        self.sound_server = sound_servers.PulseAudio(self.tmp, os.path.join(self.tmp, "pulse.socket"), "desktop")
        return self.sound_server

    # ---- the end ----

    def close(self):
        if self.sound_server:
            self.sound_server.kill()
        if self.native:
            self.native.close()
        self.desk.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


def expect_tones(found, expected, what):
    """found: measured tones; expected: [(frequency, length ms)], in order."""
    lines = ["%7.1f Hz %6.1f ms" % (f, l) for f, l, _ in found]
    check(len(found) == len(expected),
          "%s: %d tones, expected %d:\n  %s" % (what, len(found), len(expected), "\n  ".join(lines)))
    for (f, l, _), (ef, el) in zip(found, expected):
        check(abs(f - ef) <= tables.PITCH_TOLERANCE and abs(l - el) <= tables.LENGTH_TOLERANCE,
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
        if desktop is not None and desktop.native is not None:
            try:
                print("program stderr:\n" + desktop.stderr())
                print("screenshot at failure: " + desktop.screenshot("failure"))
            except Exception:
                pass
        return 1
    finally:
        if desktop is not None:
            desktop.close()
