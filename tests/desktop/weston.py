"""A Wayland desktop of a test's own: Debian's weston, nested on a private
Xvfb through weston's x11 backend, or headless.

    with WestonDesktop() as desk:     # Xvfb, then weston on a socket of its own
        desk.env                      # WAYLAND_DISPLAY and XDG_RUNTIME_DIR set, DISPLAY unset
        desk.click(x, y)              # xdotool on the Xvfb: weston's output is
                                      # its window at 0,0, so these are desktop pixels
        desk.screenshot(path)         # weston-screenshooter (weston runs with --debug)

    with HeadlessWeston() as weston:  # no output, no seat
        weston.env

weston runs the kiosk shell: every window is full-screen on the output,
with no panel, as on a desktop that is one window.  WestonDesktop(shell=
"desktop-shell.so") runs weston's desktop shell instead: a panel at the
top, windows that leave full screen (mod+Shift+F), are maximised
(mod+Shift+M) and closed from the frame libdecor draws.  Each weston has a
runtime directory of its own (XDG_RUNTIME_DIR) and is ended by its pid,
also after a failure.
"""
import os
import shutil
import subprocess
import tempfile

import numpy as np

from tests.desktop.xdesktop import WAIT_SECONDS, XDesktop, check, end_process, wait_for


class Weston:
    """A weston on a socket of its own in a runtime directory of its own."""

    def __init__(self, arguments, env):
        self.runtime = tempfile.mkdtemp(prefix="wheezle-weston-")
        os.chmod(self.runtime, 0o700)
        self.socket = "wheezle-test"
        self.log = os.path.join(self.runtime, "weston.log")
        env = dict(env, XDG_RUNTIME_DIR=self.runtime)
        env.pop("WAYLAND_DISPLAY", None)
        with open(self.log, "wb") as log:
            self.proc = subprocess.Popen(["weston", "--socket=" + self.socket, "--idle-time=0", "--no-config"]
                                         + arguments, env=env, stdout=log, stderr=log)
        try:
            wait_for(lambda: self._listening(), "weston's socket", timeout=WAIT_SECONDS)
        except BaseException:
            self.close()
            raise
        self.env = {k: v for k, v in env.items() if k not in ("DISPLAY", "SDL_VIDEODRIVER")}
        self.env["WAYLAND_DISPLAY"] = self.socket

    def _listening(self):
        check(self.proc.poll() is None, "weston exited at start:\n" + self.log_text())
        return os.path.exists(os.path.join(self.runtime, self.socket))

    def log_text(self):
        with open(self.log, "rb") as f:
            return f.read().decode(errors="replace")

    def kill(self):
        """Ends weston at once, as a crash would."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def close(self):
        end_process(self.proc)
        shutil.rmtree(self.runtime, ignore_errors=True)


class HeadlessWeston(Weston):
    """weston without an output device or a seat."""

    def __init__(self):
        super().__init__(["--backend=headless-backend.so"], dict(os.environ))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class WestonDesktop(XDesktop):
    """weston's output as a window on an Xvfb, driven with xdotool there."""

    def __init__(self, size=None, shell="kiosk-shell.so"):
        if size:
            super().__init__(size)
        else:
            super().__init__()
        try:
            self.weston = Weston(["--backend=x11-backend.so", "--shell=" + shell, "--debug",
                                  "--width=%d" % self.size[0], "--height=%d" % self.size[1]], self.env)
            wait_for(lambda: self.xdotool("search", "--onlyvisible", "--class", "^Weston Compositor$"),
                     "weston's window on the X server")
        except BaseException:
            XDesktop.close(self)
            raise
        # xdotool talks to the X server; the program to weston.
        self.x_env = self.env
        self.env = self.weston.env

    def xdotool(self, *args):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=getattr(self, "x_env", self.env),
                                capture_output=True, text=True, timeout=60)
        return result.stdout.strip()

    def grab(self):
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.x_env,
                             capture_output=True, check=True, timeout=60).stdout
        return np.frombuffer(raw, dtype=np.uint8).reshape(self.size[1], self.size[0], 3)

    def screenshot(self, path):
        """weston's own picture of its output, once the screen is still, to
        path (PNG); returns the pixels as the X server shows them."""
        pixels = self.still()
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        folder = tempfile.mkdtemp(prefix="shot-", dir=self.weston.runtime)
        subprocess.run(["weston-screenshooter"], env=self.weston.env, cwd=folder, check=True, timeout=60,
                       capture_output=True)
        taken = [n for n in os.listdir(folder) if n.endswith(".png")]
        check(len(taken) == 1, "weston-screenshooter wrote %r" % taken)
        shutil.move(os.path.join(folder, taken[0]), path)
        print("screenshot:", path, flush=True)
        return pixels

    def close(self):
        if getattr(self, "weston", None):
            self.weston.close()
            self.weston = None
        XDesktop.close(self)
