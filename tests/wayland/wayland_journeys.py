#!/usr/bin/python3
"""The journeys (tests/journeys) played on the native build on Wayland:
Debian's weston nested on an Xvfb of the run's own, driven with xdotool
there, as a person plays it.

    wayland_journeys.py WHEEZLE SCREENSHOT_DIR [--results DIR] [JOURNEY...]

The program shows one window there, its desktop, so its windows are
found as a person finds them, by looking (sight.py); a window seen once
and now hidden under another is taken to be there still, as a person
takes it, until it is seen gone.  Each journey gets a fresh run of the
program; tones are captured from SDL's disk audio driver and measured;
screenshots are weston's own (weston-screenshooter).
"""
import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

from tests.journeys import pictures
from tests.journeys import runner
from tests.desktop import wheezle_tables as tables
from tests.x11.native_journeys import NativeBuild
from tests.x11.native_program import NativeProgram
from tests.journeys.runner import forget_screenshots
from tests.wayland.sight import DESKTOP, Sight
from tests.desktop.weston import WestonDesktop
from tests.desktop.xdesktop import Failure, wait_for


# The program's icon as its source in res/ draws it, for finding it on the
# screen.
with open(os.path.join(HERE, "..", "..", "res", "wheezle.pixels")) as source:
    ICON_PICTURE = [line.rstrip("\n") for line in source if line.strip() and not line.startswith("#")]


def _inside(point, rect):
    return rect[0] <= point[0] < rect[0] + rect[2] and rect[1] <= point[1] < rect[1] + rect[3]


class WaylandBuild(NativeBuild):
    name = "wayland"
    title = "the native build on Wayland (weston)"

    def __init__(self, program_path, desk, tmp, screenshots, results=None):
        super().__init__(program_path, desk, tmp, screenshots, results=results)
        self.sight = None
        self.known = {}  # name: rect, as last seen
        self.button_held = False  # press-mouse came, release-mouse not yet

    def start(self, journey):
        self.journey = journey
        self.known = {}
        self.button_held = False
        if journey:
            forget_screenshots(self.screenshots, journey.name)
            if self.results:
                pictures.forget(self.results, self.name, journey.name)
        self.program = NativeProgram(self.program_path, self.desk, self.tmp, self.program_env(journey))
        self.sight = Sight(self.scale, self.program.font["height"], self.program.base_units)
        self.desk.xdotool("mousemove", self.desk.size[0] // 2, self.desk.size[1] // 2)
        self.wait_shown("icon")

    def stop(self):
        if self.program:
            self.program.close()
            self.program = None
            # The next run must not find this one's desktop on its way out.
            wait_for(lambda: not self._desktop_shown(self.desk.grab()), "the program's desktop to go")

    @staticmethod
    def _desktop_shown(pixels):
        return (pixels == DESKTOP).all(axis=2).mean() > 0.05

    # ---- where things are, by looking ----

    def seen(self):
        """{name: rect} of the windows there now: those seen, and those
        seen before that another seen window covers."""
        pixels = self.desk.still()
        if not self._desktop_shown(pixels):
            self.known = {}
            return {}
        found = self.sight.dialogs(pixels)
        menus = self.sight.menus(pixels, found)
        icon = self.sight.icon(pixels, list(found.values()) + menus, ICON_PICTURE)
        if not icon:
            # Moved from the bottom: anywhere on the screen, but for the
            # pointer weston draws (on the icon itself after a drag).
            icon = self.sight.icon(pixels, list(found.values()) + menus + [self._pointer_box()], ICON_PICTURE,
                                   anywhere=True)
        if icon:
            found["icon"] = icon
        # Where a window seen before has its caption's end (a dialog) or its
        # picture (the icon), another one is shown now: it is hidden, not
        # gone.  A hidden window may hide another in turn.
        changed = True
        while changed:
            changed = False
            covering = list(found.values()) + menus
            for name, rect in self.known.items():
                if name in found:
                    continue
                mark = (rect[0] + rect[2] // 2, rect[1] + 20) if name == "icon" else \
                    (rect[0] + rect[2] - self.sight.border - 1, rect[1] + self.sight.border + 1)
                if any(_inside(mark, other) for other in covering):
                    found[name] = rect
                    changed = True
        self.known = dict(found)
        # Controls of a hidden dialog are no menu either.
        self.menus_seen = self.sight.menus(pixels, {n: r for n, r in found.items() if n != "icon"})
        return found

    def _pointer_box(self):
        """Where weston's pointer may be drawn: a box from its hot spot."""
        where = dict(line.split("=", 1) for line in self.desk.xdotool("getmouselocation", "--shell").split())
        return (int(where["X"]) - 2, int(where["Y"]) - 2, 16 * self.scale + 4, 24 * self.scale + 4)

    def window_rect(self, name):
        rect = self.seen().get(name)
        if rect is None:
            raise Failure("no window %r is shown" % tables.CAPTIONS[name])
        return rect

    def wait_shown(self, window):
        wait_for(lambda: window in self.seen(), "the window %r" % tables.CAPTIONS[window])

    def wait_gone(self, window):
        wait_for(lambda: window not in self.seen(), "the window %r to close" % tables.CAPTIONS[window])

    # ---- a person's gestures ----

    def popup_menu(self):
        self.seen()
        return self.menus_seen[-1] if self.menus_seen else None

    def press_mouse(self, dialog, point):
        super().press_mouse(dialog, point)
        self.button_held = True

    def release_mouse(self):
        super().release_mouse()
        self.button_held = False

    def screenshot(self, label):
        # weston draws the pointer into its output, where the X server's
        # own pictures leave it out: out of the way, in the top right
        # corner, where the program shows nothing.  A pointer that holds a
        # button down stays, since moving it would change what it holds;
        # the picture then shows it, and is not the program's alone.
        held = self.button_held
        if not held:
            self.desk.xdotool("mousemove", self.desk.size[0] - 1, 0)
        screen = self.desk.screenshot(os.path.join(self.screenshots, "journey-%s-%s.png" % (self.journey.name, label)))
        if self.results and label != "failure" and held:
            pictures.excuse(self.results, self.name, self.journey.name, label,
                            "weston draws the pointer, which holds a button down there, into the picture")
        elif self.results and label != "failure":
            windows = list(self.seen().values()) + self.menus_seen
            pictures.write(self.results, self.name, self.journey.name, label, pictures.of_windows(screen, windows))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("screenshots")
    parser.add_argument("--results")
    parser.add_argument("journeys", nargs="*", help="only these journeys")
    args = parser.parse_intermixed_args()
    tmp = tempfile.mkdtemp(prefix="wheezle-wayland-journeys-")
    try:
        with WestonDesktop() as desk:
            build = WaylandBuild(args.program, desk, tmp, args.screenshots, results=args.results)
            return runner.run(build, args.results, args.journeys)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
