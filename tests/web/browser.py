"""The web page as a person uses it: Debian's Chromium in an Xvfb of the
test's own, its sound played to a PulseAudio server of the test's own and
recorded at the server (parec on the null sink's monitor), the page
served from the build's static folder by Python's http.server on
127.0.0.1, and xdotool for the mouse and the keyboard.

The X server, xdotool, screenshots, the sound server and the measuring
of tones come from tests/x11/desktop.py, so that both builds are judged by
the same analysis.  DevTools (python3-websocket) is used only to read what
a window system would tell: where the canvas is on the screen, which
windows are shown on it with their titles and rects, the first frame's
time and the program's exit status.  Everything started here is stopped
by pid when the session ends, also when a test fails half-way.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import threading
import time
import urllib.request

import numpy as np

from tests.x11 import desktop
from tests.x11.desktop import Failure, check, wait_for

RATE = desktop.RATE
QUANTUM_MS = 128 * 1000.0 / RATE  # one Web Audio render quantum

# The platform's dialog base units for MS Sans Serif 8 pt at 96 dpi, which
# the native host has too with Liberation Sans: the page must match them.
BASE_UNITS = (6, 12)
# At each pixel scale: the dialog font's average width and height then.
BASE_UNITS_AT_SCALE = {1: BASE_UNITS, 2: (12, 24)}

# The windows by their titles.
TITLES = {"icon": "Wheezle", "keyboard": "Zib Button Accordion", "help": "Zib Button Accordion Help",
          "about": "About Wheezle"}


def free_port():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Recorder:
    """The sound server's null sink, recorded from its monitor."""

    def __init__(self, env):
        self.proc = subprocess.Popen(
            ["parec", "--device=nul.monitor", "--format=s16le", "--rate=%d" % RATE, "--channels=1",
             "--latency-msec=5", "--raw"], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.data = bytearray()
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._drain, daemon=True)
        self.thread.start()

    def _drain(self):
        while True:
            chunk = self.proc.stdout.read1(65536)
            if not chunk:
                return
            with self.lock:
                self.data += chunk

    def samples(self):
        with self.lock:
            raw = bytes(self.data[: len(self.data) // 2 * 2])
        return np.frombuffer(raw, dtype="<i2").astype(np.float64)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.thread.join(timeout=2)


class DevTools:
    """One page's DevTools connection: evaluate expressions."""

    def __init__(self, port):
        import websocket
        def page():
            try:
                with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=2) as r:
                    targets = json.load(r)
            except OSError:
                return None
            pages = [t for t in targets if t.get("type") == "page" and "webSocketDebuggerUrl" in t]
            return pages[0] if pages else None
        target = wait_for(page, "the browser's page", timeout=30)
        self.socket = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=20,
                                                  suppress_origin=True)
        self.next_id = 1

    def call(self, method, **params):
        ident = self.next_id
        self.next_id += 1
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == ident:
                check("error" not in message, "DevTools %s: %s" % (method, message.get("error")))
                return message["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        check("exceptionDetails" not in result, "the page failed to evaluate %s: %s"
              % (expression, result.get("exceptionDetails")))
        return result["result"].get("value")

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass


class Page(desktop.Desktop):
    """An Xvfb with Chromium showing the page, its sound recorded."""

    # The X screen is a little larger than the browser's window, so that the
    # window keeps its size: a page of 1024 x 768, the native tests' screen.
    def __init__(self, page_dir, name, shots_dir, width=1040, height=800):
        super().__init__(None, name, shots_dir, width, height)
        self.stderr_path = os.path.join(self.tmp, "browser.stderr")
        self.page_dir = page_dir
        self.server = None
        self.browser = None
        self.devtools = None
        self.recorder = None
        self.origin = (0, 0)
        self.ratio = 1.0

    # ---- starting ----

    def serve(self):
        self.port = free_port()
        self.server = subprocess.Popen(
            [sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "--directory", self.page_dir,
             str(self.port)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.url = "http://127.0.0.1:%d/" % self.port

        def up():
            try:
                with urllib.request.urlopen(self.url, timeout=1):
                    return True
            except OSError:
                return False
        wait_for(up, "the page's server")

    def start(self, sound=True, scale=1, wait=True):
        """Serves the page, opens it in Chromium and waits for the icon
        (unless told not to)."""
        self.serve()
        env = dict(self.env)
        if sound:
            server = self.start_sound_server()
            env["PULSE_SERVER"] = server.env["PULSE_SERVER"]
            self.recorder = Recorder(dict(os.environ, **server.env))
        debug_port = free_port()
        profile = os.path.join(self.tmp, "profile")
        self.browser = subprocess.Popen(
            ["chromium", "--no-sandbox", "--test-type", "--no-first-run", "--no-default-browser-check",
             "--disable-gpu", "--disable-dev-shm-usage", "--password-store=basic",
             "--disable-features=Translate,MediaRouter", "--disable-background-networking",
             "--user-data-dir=" + profile, "--remote-debugging-port=%d" % debug_port,
             "--remote-allow-origins=*", "--force-device-scale-factor=%d" % scale,
             "--window-position=0,0", "--window-size=%d,%d" % (1024 // scale, 768 // scale),
             "--app=" + self.url],
            env=env, stdout=subprocess.DEVNULL, stderr=open(self.stderr_path, "wb"))
        self.devtools = DevTools(debug_port)
        # The page's own document, not the blank one before it.
        wait_for(lambda: self.devtools.evaluate("document.readyState === 'complete' && location.href === %s"
                                                % json.dumps(self.url)), "the page to load")
        if wait:
            self.wait_window("icon")
        self.ratio = self.devtools.evaluate("window.devicePixelRatio")
        self._find_canvas()

    def _find_canvas(self):
        """Where the canvas's top-left is on the X screen: the pointer is
        put somewhere and the page says where it felt it.  Moves made
        before the browser's window takes input are lost, so it moves
        again until the page answers."""
        self.devtools.evaluate(
            "window.addEventListener('pointermove', e => { window.probe = [e.clientX, e.clientY]; }), 0")

        def felt():
            self.xdotool("mousemove", 10, 10)
            self.xdotool("mousemove", 401, 301)
            time.sleep(0.2)
            return self.devtools.evaluate("window.probe || null")
        where = wait_for(felt, "the pointer in the page", interval=0.3)
        # The page measures in CSS pixels, the X screen in device pixels.
        self.origin = (401 - round(where[0] * self.ratio), 301 - round(where[1] * self.ratio))

    # ---- what the window system knows ----

    def windows(self):
        return self.devtools.evaluate("window.wheezleWindows ? window.wheezleWindows() : []") or []

    def find_window(self, name):
        for w in self.windows():
            if w["title"] == TITLES[name]:
                return w
        return None

    def wait_window(self, name, timeout=20):
        """The window's rect (x, y, width, height) on the X screen, once shown."""
        w = wait_for(lambda: self.find_window(name), "the window " + repr(TITLES[name]), timeout)
        return self.on_screen(w)

    def on_screen(self, w):
        """A canvas rect in X screen pixels: the canvas has one pixel per
        device pixel, and so has the X screen."""
        return (self.origin[0] + w["x"], self.origin[1] + w["y"], w["width"], w["height"])

    def gone_window(self, name, timeout=20):
        wait_for(lambda: self.find_window(name) is None, "the window %r to close" % TITLES[name], timeout)

    def canvas_size(self):
        return tuple(self.devtools.evaluate("[screen_size = document.getElementById('screen'), "
                                            "screen_size.width, screen_size.height].slice(1)"))

    def exit_status(self):
        return self.devtools.evaluate("window.wheezleExitStatus === undefined ? null : window.wheezleExitStatus")

    def wait_exit(self, timeout=20):
        return wait_for(lambda: (self.exit_status(),) if self.exit_status() is not None else None,
                        "the program to end", timeout)[0]

    # ---- sound ----

    def samples(self):
        return self.recorder.samples()

    def tones(self):
        return desktop.tones(self.samples())

    def wait_tones(self, count, timeout=20):
        """Waits until count tones have been recorded and followed by silence."""
        def ready():
            samples = self.samples()
            found = desktop.tones(samples)
            if len(found) < count:
                return None
            last_loud = np.flatnonzero(samples != 0)[-1]
            return found if len(samples) - last_loud > RATE // 20 else None
        return wait_for(ready, "%d tones" % count, timeout)

    # ---- the end ----

    def stop_browser(self):
        """Ends the browser and the page's server, for another start."""
        if self.devtools:
            self.devtools.close()
            self.devtools = None
        for proc in (self.browser, self.server):
            if proc and proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.browser = self.server = None
        shutil.rmtree(os.path.join(self.tmp, "profile"), ignore_errors=True)

    def close(self):
        self.stop_browser()
        if self.recorder:
            self.recorder.close()
        super().close()


def expect_tones(found, expected, what, samples):
    """found: measured tones; expected [(frequency, length ms)], in order.
    Pitch within 0.5 Hz, length within one render quantum, and no click at
    either end: the first and last half millisecond stay below a sixth of
    the tone's peak, as a ramped tone does and a cut one does not."""
    lines = ["%7.2f Hz %7.2f ms" % (f, l) for f, l, _ in found]
    check(len(found) == len(expected),
          "%s: %d tones, expected %d:\n  %s" % (what, len(found), len(expected), "\n  ".join(lines)))
    edge = RATE // 2000
    for (f, l, start), (ef, el) in zip(found, expected):
        check(abs(f - ef) <= 0.5 and abs(l - el) <= QUANTUM_MS,
              "%s: heard %.2f Hz for %.2f ms, expected %d Hz for %d ms; all:\n  %s"
              % (what, f, l, ef, el, "\n  ".join(lines)))
        body = samples[start: start + int(round(l * RATE / 1000))]
        peak = np.abs(body).max()
        ends = max(np.abs(body[:edge]).max(), np.abs(body[-edge:]).max())
        check(ends < peak / 6, "%s: the %d Hz tone clicks: %.0f at an end, peak %.0f" % (what, ef, ends, peak))
    print("%s: heard, in order:\n  %s" % (what, "\n  ".join(lines)))


def run(test, page_dir, name, shots_dir):
    """Runs test(page) in a fresh desktop; the exit status for ctest."""
    page = None
    try:
        page = Page(page_dir, name, shots_dir)
        test(page)
        print("%s: passed" % name)
        return 0
    except Failure as failure:
        print("%s: FAILED: %s" % (name, failure))
        if page is not None and page.browser is not None:
            try:
                print("screenshot at failure: " + page.screenshot("failure"))
            except Exception:
                pass
        return 1
    finally:
        if page is not None:
            page.close()
