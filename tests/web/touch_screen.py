"""The page in Chromium as a phone shows it: DevTools' device emulation
(a viewport in CSS pixels, a device scale, a mobile browser) with touch
input, and a finger instead of the mouse.

A TouchScreen stands where the X desktop stands for the mouse runner: the
same click(x, y, button, repeat), click_twice(first, second, apart_ms) and
drag(start, end) as tests/desktop/xdesktop.py, in the page's canvas pixels
(which are the emulated device's pixels), played as taps, long presses and
a moving finger through Input.dispatchTouchEvent; and still() and
screenshot(path) as the browser composes the emulated screen
(Page.captureScreenshot), since the X screen shows it only scaled down.
Keys still come from the X keyboard: a phone's visitor with a keyboard.
"""
import base64
import os
import subprocess
import time

import numpy as np

from tests.x11.desktop import check
from tests.desktop.xdesktop import XDesktop, path

# A phone: an iPhone 12's or 13's or 14's viewport and scale.
PHONE = (390, 844, 3)
# Held this long, a finger is the right button (touch.js holds 600 ms).
LONG_PRESS_S = 0.9
# A finger that moves no further than this (CSS pixels) taps, as touch.js has it.
SLOP_PX = 10
# Between the two taps of a double tap, as a thumb taps.
DOUBLE_TAP_GAP_S = 0.12


def emulate(devtools, width, height, scale):
    """The page's viewport width x height CSS pixels at that device scale,
    a mobile browser with touch; loaded anew by the caller."""
    devtools.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True, screenWidth=width, screenHeight=height,
                  screenOrientation={"type": "portraitPrimary" if height >= width else "landscapePrimary",
                                     "angle": 0 if height >= width else 90})
    devtools.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    devtools.call("Emulation.setEmitTouchEventsForMouse", enabled=False)


class TouchScreen:
    def __init__(self, page, scale):
        self.page = page
        self.scale = scale

    # ---- a finger ----

    def _touch(self, kind, point=None):
        points = [] if point is None else [{"x": point[0] / self.scale, "y": point[1] / self.scale,
                                            "radiusX": 4, "radiusY": 4, "force": 1, "id": 0}]
        self.page.devtools.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y, hold_s=0.05):
        self._touch("touchStart", (x, y))
        time.sleep(hold_s)
        self._touch("touchEnd")

    def click(self, x, y, button=1, repeat=1):
        """A tap for the left button, repeat taps in a row (a double tap),
        a long press for the right."""
        if button == 3:
            self.tap(x, y, LONG_PRESS_S)
            return
        check(button == 1, "a finger has no button %d" % button)
        for i in range(repeat):
            if i:
                time.sleep(DOUBLE_TAP_GAP_S)
            self.tap(x, y)

    def click_twice(self, first, second, apart_ms):
        """Two taps, the second touching down apart_ms after the first,
        after a pause longer than any double-click time."""
        time.sleep(0.8)
        started = time.monotonic()
        self.tap(*first)
        time.sleep(max(0.0, apart_ms / 1000.0 - (time.monotonic() - started)))
        self.tap(*second)

    def drag(self, start, end, steps=8, via=None):
        self._touch("touchStart", start)
        for point in path(start, end, steps, via):
            time.sleep(0.03)  # the pace of a hand
            self._touch("touchMove", point)
        self._touch("touchEnd")

    def mouse_down(self, point):
        # The page makes a finger held still the right button (touch.js),
        # as a touch screen does: the left one is pressed only by a tap or
        # a finger that moves.
        check(False, "a finger held still is the right button; it cannot hold the left one down")

    def mouse_up(self):
        self._touch("touchEnd")

    def key(self, *names):
        self.page.desk.key(*names)

    def hold_key(self, name, ms):
        self.page.desk.hold_key(name, ms)

    # ---- what the screen shows ----

    def grab(self):
        data = base64.b64decode(self.page.devtools.call("Page.captureScreenshot", format="png")["data"])
        size = subprocess.run(["identify", "-format", "%w %h", "png:-"], input=data, capture_output=True,
                              check=True, timeout=60).stdout.split()
        width, height = int(size[0]), int(size[1])
        raw = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=data, capture_output=True,
                             check=True, timeout=60).stdout
        return np.frombuffer(raw, dtype=np.uint8).reshape(height, width, 3)

    # Once two grabs in a row agree, as on the X desktop.
    still = XDesktop.still

    def screenshot(self, path):
        pixels = self.still()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["convert", "-size", "%dx%d" % (pixels.shape[1], pixels.shape[0]), "-depth", "8", "rgb:-",
                        path], input=pixels.tobytes(), check=True, timeout=60)
        print("screenshot:", path, flush=True)
        return pixels
