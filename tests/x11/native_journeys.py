#!/usr/bin/python3
"""The journeys (tests/journeys) played on the native build in an Xvfb of
their own, as a person plays it.

    native_journeys.py WHEEZLE SCREENSHOT_DIR [--results DIR] [--scale 2] [JOURNEY...]

Each journey gets a fresh run of the program.  Tones are captured from
SDL's disk audio driver and measured; windows are the X windows the host
shows, one per top-level window and one for an open popup menu; the focus
is read off the screen, as the push button that shows the dotted focus
rectangle.  With --scale 2 the program runs at pixel scale 2 (results as
native-2x), and only the journeys that take a picture are played unless
others are named.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

from tests.journeys import pictures
from tests.journeys import runner
from tests.journeys.gestures import Gestures
from tests.journeys.runner import forget_screenshots
from tests.desktop import screen_reading
from tests.desktop import wheezle_tables as tables
from tests.desktop.dialog_geometry import DialogOnScreen
from tests.x11.native_program import NativeProgram
from tests.desktop.xdesktop import Failure, XDesktop, crop, wait_for


class NativeBuild(Gestures):
    name = "native"
    title = "the native build in Xvfb"

    def __init__(self, program_path, desk, tmp, screenshots, extra_env=None, results=None, scale=1):
        self.program_path = program_path
        self.scale = scale
        self.extra_env = dict(extra_env or {}, WHEEZLE_SCALE=str(scale))
        self.results = results
        if scale != 1:
            # Their screenshots in a folder of their own, beside those at scale 1.
            screenshots = os.path.join(screenshots, "%dx" % scale)
            self.name = runner.build_name(NativeBuild.name, scale)
            self.title = "%s at scale %d" % (NativeBuild.title, scale)
        self.desk = desk
        self.pointer = desk
        self.tmp = tmp
        self.screenshots = screenshots
        self.program = None
        self.journey = None

    # ---- the program ----

    def start(self, journey):
        self.journey = journey
        if journey:
            forget_screenshots(self.screenshots, journey.name)
            if self.results:
                pictures.forget(self.results, self.name, journey.name)
        self.program = NativeProgram(self.program_path, self.desk, self.tmp, self.program_env(journey))
        # A person starts once the icon is there and drawn.  (A double-click
        # within moments of its window appearing is at times taken for a
        # single click: about one start in five here.)
        self.wait_shown("icon")
        self.desk.still()

    def program_env(self, journey):
        """The program's environment: the tick probe only where the journey
        asks a timer to tick."""
        if not runner.wants_tick_probe(journey):
            return self.extra_env
        return dict(self.extra_env, WHEEZLE_TICK_PROBE=str(runner.TICK_PROBE_MS))

    def stop(self):
        if self.program:
            self.program.close()
            self.program = None
            # The next run must not find this one's windows on their way out.
            wait_for(lambda: not self.desk.shown_windows(), "the program's windows to go")

    def failure_details(self):
        return "the program's stderr:\n" + self.program.stderr() if self.program else ""

    def exit_status(self):
        return self.program.wait_exit()

    # ---- where things are ----

    def window_rect(self, name):
        rect = self.desk.window_named(tables.CAPTIONS[name])
        if rect is None:
            raise Failure("no window %r is shown" % tables.CAPTIONS[name])
        return rect

    def dialog(self, name):
        return DialogOnScreen.from_window(self.window_rect(name), tables.TEMPLATES[name].size,
                                          self.program.base_units)

    # ---- a person's gestures ----

    def popup_menu(self):
        """The open popup menu's rect, None for none: the host shows one as
        an X window with no name."""
        named = set(tables.CAPTIONS.values())
        menus = [rect for _, name, rect in self.desk.shown_windows() if name not in named]
        return menus[-1] if menus else None

    def menu_shown(self):
        return self.popup_menu() is not None

    def click_menu(self, text, from_bottom):
        menu = wait_for(self.popup_menu, "the popup menu")
        lines = screen_reading.text_lines(crop(self.desk.still(), menu))
        if len(lines) < from_bottom:
            raise Failure("the menu shows %d lines of text, no %r" % (len(lines), text))
        top, bottom = lines[-from_bottom]
        self.desk.click(menu[0] + menu[2] // 2, menu[1] + (top + bottom) // 2)

    def press(self, keys):
        self.desk.key(*keys)

    def screenshot(self, label):
        screen = self.desk.screenshot(os.path.join(self.screenshots, "journey-%s-%s.png" % (self.journey.name, label)))
        if self.results and label != "failure":
            windows = [rect for _, _, rect in self.desk.shown_windows()]
            pictures.write(self.results, self.name, self.journey.name, label, pictures.of_windows(screen, windows))

    # ---- what follows ----

    def wait_shown(self, window):
        caption = tables.CAPTIONS[window]
        wait_for(lambda: self.desk.window_named(caption), "the window %r" % caption)

    def wait_gone(self, window):
        caption = tables.CAPTIONS[window]
        wait_for(lambda: self.desk.window_named(caption) is None, "the window %r to close" % caption)

    def focus(self, dialog):
        """The push button that shows the focus rectangle, None for none."""
        on_screen = self.dialog(dialog)
        pixels = self.desk.still()
        showing = [c.id for c in tables.TEMPLATES[dialog].controls
                   if c.style == tables.PUSH_BUTTON
                   and screen_reading.shows_focus(crop(pixels, on_screen.rect(c.rect)), self.scale)]
        if len(showing) > 1:
            raise Failure("the %s shows the focus on %s at once" % (dialog, showing))
        return showing[0] if showing else None

    def tones(self, count):
        def enough():
            found = self.program.sound.finished_tones()
            return found if len(found) >= count else None
        return wait_for(enough, "%d tones" % count)

    def heard(self):
        return self.program.sound.finished_tones()

    def timer_ticks(self, dialog, seconds):
        """The tick probe's timer on the program's thread, counted by the
        lines it writes on stderr."""
        before = len(self.program.host_lines("probe: tick "))
        time.sleep(seconds)
        after = len(self.program.host_lines("probe: tick "))
        return after - before, int(seconds * 1000 / runner.TICK_PROBE_MS)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("screenshots")
    parser.add_argument("--results")
    parser.add_argument("--scale", type=int, default=1, choices=(1, 2))
    parser.add_argument("journeys", nargs="*", help="only these journeys")
    args = parser.parse_intermixed_args()
    only = args.journeys or (runner.with_screenshots() if args.scale != 1 else [])
    tmp = tempfile.mkdtemp(prefix="wheezle-journeys-")
    try:
        with XDesktop() as desk:
            build = NativeBuild(args.program, desk, tmp, args.screenshots, results=args.results, scale=args.scale)
            return runner.run(build, args.results, only)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
