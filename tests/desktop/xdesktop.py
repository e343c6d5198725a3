"""An X desktop of a test's own, for the native program and for Wine alike.

    with XDesktop() as desk:          # an Xvfb on a free display
        desk.env                      # DISPLAY set, WAYLAND_DISPLAY unset
        desk.click(x, y, repeat=2)    # xdotool, in screen pixels
        desk.key("alt+space", "h")
        desk.shown_windows()          # X top-level windows: id, name, rect
        desk.screenshot(path)         # the whole screen, once it is still

Waiting: wait_for(predicate, what, timeout) polls until the predicate
gives a true value and returns it, or raises Failure naming what it
waited for.  Tests wait for the thing they need (a window, a tone, a
trace line), never for a fixed time; the bounds are generous because the
machine is shared.

Everything started here is ended by its pid in close(), also after a
failure.  The X server picks its own free display (-displayfd).
"""
import os
import re
import signal
import subprocess
import time

import numpy as np

# Bounds for waits, not expected durations.
WAIT_SECONDS = 20.0
POLL_SECONDS = 0.03

SCREEN = (1024, 768)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(predicate, what, timeout=WAIT_SECONDS, interval=POLL_SECONDS):
    """Polls predicate until it returns a true value; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("waited %.0f s in vain for %s" % (timeout, what))
        time.sleep(interval)


def end_process(proc, grace=5):
    """Ends one process we started, by its pid: politely, then for sure."""
    if proc is None or proc.poll() is not None:
        return
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def start_xvfb(size=SCREEN, extra_args=()):
    """An Xvfb on a display it picks itself; (its process, ":N")."""
    read_end, write_end = os.pipe()
    proc = None
    try:
        proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % tuple(size),
             "-nolisten", "tcp", "-noreset"] + list(extra_args),
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        write_end = None
        number = b""
        deadline = time.monotonic() + WAIT_SECONDS
        while not number.endswith(b"\n"):
            check(time.monotonic() < deadline, "Xvfb did not report its display")
            chunk = os.read(read_end, 16)
            check(chunk, "Xvfb exited before reporting its display")
            number += chunk
    except BaseException:
        end_process(proc)
        raise
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)
    return proc, ":" + number.decode().strip()


def path(start, end, steps, via=None):
    """The points a drag moves through after its start: steps to end, or
    steps to via and as many on to end."""
    legs = [(start, end)] if via is None else [(start, via), (via, end)]
    return [(a[0] + (b[0] - a[0]) * i // steps, a[1] + (b[1] - a[1]) * i // steps)
            for a, b in legs for i in range(1, steps + 1)]


class XDesktop:
    """An Xvfb screen, and a person's mouse and keyboard on it."""

    def __init__(self, size=SCREEN, extra_args=()):
        """extra_args: more of Xvfb's options (-dpi 192, -br ...)."""
        self.size = size
        self.extra_args = tuple(extra_args)
        self.xvfb = None
        self.display = None
        self.env = None
        self._start_xvfb()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _start_xvfb(self):
        self.xvfb, self.display = start_xvfb(self.size, self.extra_args)
        self.env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        self.env["DISPLAY"] = self.display

    def close(self):
        end_process(self.xvfb)
        self.xvfb = None

    # ---- the mouse and the keyboard ----

    def xdotool(self, *args):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env,
                                capture_output=True, text=True, timeout=60)
        return result.stdout.strip()

    # No --sync on the moves: xdotool's wait for the pointer to arrive never
    # ends when it is there already, and the server takes the move and the
    # button in the order sent anyway.
    def click(self, x, y, button=1, repeat=1):
        self.xdotool("mousemove", x, y, "click", "--repeat", repeat, "--delay", 100, button)

    def click_twice(self, first, second, apart_ms):
        """Two left clicks, at first and then at second, the second
        apart_ms after the first.  They start after a pause longer than any
        double-click time, so that no click before pairs with them."""
        time.sleep(0.8)
        self.xdotool("mousemove", first[0], first[1], "click", 1, "sleep", apart_ms / 1000.0,
                     "mousemove", second[0], second[1], "click", 1)

    def drag(self, start, end, steps=8, via=None):
        """Presses the left button at start, moves to end (by way of via,
        if given) in steps at a hand's pace, lets go there."""
        self.xdotool("mousemove", start[0], start[1], "mousedown", 1)
        for point in path(start, end, steps, via):
            time.sleep(0.03)  # the pace of a hand, not a wait for anything
            self.xdotool("mousemove", point[0], point[1])
        self.xdotool("mouseup", 1)

    def mouse_down(self, point):
        """The left button pressed at point and held down."""
        self.xdotool("mousemove", point[0], point[1], "mousedown", 1)

    def mouse_up(self):
        self.xdotool("mouseup", 1)

    def hold_key(self, name, ms):
        """One key held down ms, the server's own repeat going on meanwhile,
        then let go."""
        self.xdotool("keydown", name, "sleep", ms / 1000.0, "keyup", name)

    def key(self, *names):
        """xdotool key names: space, Return, Tab, shift+Tab, alt+F4, h ..."""
        self.xdotool("key", "--delay", 60, *names)

    # ---- windows ----

    def shown_windows(self):
        """The shown top-level X windows: [(id, name, (x, y, width, height))]."""
        found = []
        for wid in self.xdotool("search", "--onlyvisible", "--maxdepth", 1, "--name", "").split():
            shape = self.xdotool("getwindowgeometry", "--shell", wid)
            fields = dict(line.split("=", 1) for line in shape.splitlines() if "=" in line)
            if "WIDTH" not in fields:
                continue  # gone meanwhile
            rect = (int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"]))
            if rect == (0, 0) + self.size:
                continue  # the root, or a screen-sized window of no one's
            found.append((int(wid), self.xdotool("getwindowname", wid), rect))
        return found

    def window_named(self, name):
        """The rect of the shown window of that name, or None."""
        ids = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % re.escape(name))
        if not ids:
            return None
        shape = self.xdotool("getwindowgeometry", "--shell", ids.split()[-1])
        fields = dict(line.split("=", 1) for line in shape.splitlines() if "=" in line)
        if "WIDTH" not in fields:
            return None
        return (int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"]))

    def window_id(self, name):
        ids = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % re.escape(name))
        return int(ids.split()[-1]) if ids else None

    def close_request(self, name):
        """What a window manager's close button does: WM_DELETE_WINDOW."""
        from Xlib import X, display, protocol
        wid = self.window_id(name)
        check(wid, "no window %r to close" % name)
        d = display.Display(self.display)
        try:
            window = d.create_resource_object("window", wid)
            protocols = d.intern_atom("WM_PROTOCOLS")
            delete = d.intern_atom("WM_DELETE_WINDOW")
            event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                                 data=(32, [delete, X.CurrentTime, 0, 0, 0]))
            errors = []
            window.send_event(event, event_mask=X.NoEventMask, onerror=lambda e, *a: errors.append(e))
            d.sync()
        finally:
            d.close()
        check(not errors, "the close request to window %#x failed: %s" % (wid, errors))

    # ---- pictures ----

    def grab(self):
        """The screen now, as an array of rows of RGB pixels."""
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.env,
                             capture_output=True, check=True, timeout=60).stdout
        return np.frombuffer(raw, dtype=np.uint8).reshape(self.size[1], self.size[0], 3)

    def still(self):
        """The screen once two grabs in a row agree: painting has finished."""
        last = [self.grab()]

        def settled():
            now = self.grab()
            same = np.array_equal(now, last[0])
            last[0] = now
            return same

        wait_for(settled, "the screen to stop changing")
        return last[0]

    def screenshot(self, path):
        """Writes the still screen to path (PNG); returns the pixels."""
        pixels = self.still()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["convert", "-size", "%dx%d" % self.size, "-depth", "8", "rgb:-", path],
                       input=pixels.tobytes(), check=True, timeout=60)
        print("screenshot:", path, flush=True)
        return pixels


def crop(pixels, rect):
    """The part rect (x, y, width, height) of a screen's pixels."""
    x, y, w, h = rect
    return pixels[max(y, 0):y + h, max(x, 0):x + w]
