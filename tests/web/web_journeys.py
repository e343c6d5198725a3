#!/usr/bin/python3
"""The journeys (tests/journeys) played on the web page in Chromium, as a
person plays them.

    web_journeys.py PAGE_DIR SCREENSHOT_DIR [--results DIR] [--scale 2] [JOURNEY...]

One browser, X server and sound server serve every journey; each journey
gets a fresh program by loading the page anew.  Tones are recorded at the
sound server and measured (browser.py); windows are the surfaces the page
shows on its canvas, by their titles, a popup menu as one without; the
focus is read off the screen, as the push button that shows the dotted
focus rectangle, and what a screen reader is told of it from the browser's
accessibility tree.  With --scale 2 the browser's device scale factor is 2,
and so the layer's pixel scale (results as web-2x); only the journeys that
take a picture are played then unless others are named.
"""
import argparse
import json
import os
import sys
import time

from tests.web import browser
from tests.journeys import pictures
from tests.journeys import runner
from tests.journeys.gestures import Gestures
from tests.journeys.runner import forget_screenshots
from tests.desktop import screen_reading
from tests.desktop import wheezle_tables as tables
from tests.desktop.dialog_geometry import DialogOnScreen
from tests.desktop.xdesktop import Failure, crop, wait_for
from tests.x11 import captured_sound
from tests.web import page_tree


class WebBuild(Gestures):
    name = "web"
    title = "the web page in Chromium"

    def __init__(self, page, screenshots, results=None, scale=1):
        self.page = page
        self.scale = scale
        self.results = results
        if scale != 1:
            # Their screenshots in a folder of their own, beside those at scale 1.
            screenshots = os.path.join(screenshots, "%dx" % scale)
            self.name = runner.build_name(WebBuild.name, scale)
            self.title = "%s at scale %d" % (WebBuild.title, scale)
        self.desk = page.desk
        self.pointer = page.desk
        self.screenshots = screenshots
        self.journey = None
        self.first_sample = 0

    # ---- the program ----

    def start(self, journey):
        self.journey = journey
        if journey:
            forget_screenshots(self.screenshots, journey.name)
            if self.results:
                pictures.forget(self.results, self.name, journey.name)
        # The tick probe only where the journey asks a timer to tick.
        probe = runner.wants_tick_probe(self.journey)
        fresh = self.page.browser is None
        if fresh:
            self.page.start(scale=self.scale)
            self.page.devtools.call("Accessibility.enable")
        if not fresh or probe:
            url = self.page.url + ("?tick-probe=%d" % runner.TICK_PROBE_MS if probe else "")
            self.page.devtools.call("Page.navigate", url=url)
            wait_for(lambda: self.page.devtools.evaluate(
                "document.readyState === 'complete' && location.href === %s && "
                "window.wheezleExitStatus === undefined && "
                "!!window.wheezleWindows && window.wheezleWindows().length > 0" % json.dumps(url)), "the page anew")
        self.page.wait_window("icon")
        # This journey's tones are those recorded from now on.
        self.first_sample = len(self.page.samples())
        self.desk.still()

    def stop(self):
        pass

    def failure_details(self):
        return ""

    def exit_status(self):
        return self.page.wait_exit()

    # ---- where things are ----

    def window_rect(self, name):
        w = self.page.find_window(name)
        if w is None:
            raise Failure("no window %r is shown" % tables.CAPTIONS[name])
        return self.page.on_screen(w)

    def dialog(self, name):
        return DialogOnScreen.from_window(self.window_rect(name), tables.TEMPLATES[name].size,
                                          browser.BASE_UNITS_AT_SCALE[self.scale])

    # ---- a person's gestures ----

    def popup_menu(self):
        """The open popup menu's rect, None for none: the page lists one
        as a window with no title."""
        menus = [w for w in self.page.windows() if not w["title"]]
        return self.page.on_screen(menus[-1]) if menus else None

    def menu_shown(self):
        return self.popup_menu() is not None

    def click_menu(self, text, from_bottom):
        def popup():
            menus = [w for w in self.page.windows() if not w["title"]]
            return self.page.on_screen(menus[-1]) if menus else None
        menu = wait_for(popup, "the popup menu")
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
            windows = [self.page.on_screen(w) for w in self.page.windows()]
            pictures.write(self.results, self.name, self.journey.name, label, pictures.of_windows(screen, windows))

    # ---- what follows ----

    def wait_shown(self, window):
        self.page.wait_window(window)

    def wait_gone(self, window):
        self.page.gone_window(window)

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

    def focus_read_aloud(self, dialog):
        """The focused element of the browser's accessibility tree, if it
        lies in the dialog's."""
        found = page_tree.focus_of(self.page)
        if found is None or found[2] != tables.CAPTIONS[dialog]:
            return None
        roles = {aria: role for role, aria in page_tree.ARIA_ROLE.items()}
        return (roles.get(found[0], found[0]), found[1])

    def _finished(self):
        """This journey's tones that silence has followed."""
        samples = self.page.samples()[self.first_sample:]
        found = captured_sound.tones(samples)
        loud = samples.nonzero()[0]
        if found and len(samples) - loud[-1] <= browser.RATE // 20:
            found = found[:-1]
        return [(f, l) for f, l, _ in found]

    def tones(self, count):
        return wait_for(lambda: (lambda t: t if len(t) >= count else None)(self._finished()), "%d tones" % count)

    def heard(self):
        return self._finished()

    def timer_ticks(self, dialog, seconds):
        """The tick probe's timer on the program's thread, as the page
        counts its ticks."""
        count = lambda: self.page.devtools.evaluate("window.wheezleTicks || 0")  # noqa: E731
        before = count()
        time.sleep(seconds)
        return count() - before, int(seconds * 1000 / runner.TICK_PROBE_MS)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page")
    parser.add_argument("screenshots")
    parser.add_argument("--results")
    parser.add_argument("--scale", type=int, default=1, choices=(1, 2))
    parser.add_argument("journeys", nargs="*", help="only these journeys")
    args = parser.parse_intermixed_args()
    only = args.journeys or (runner.with_screenshots() if args.scale != 1 else [])
    page = browser.Page(os.path.abspath(args.page), "web-journeys", args.screenshots)
    try:
        return runner.run(WebBuild(page, args.screenshots, args.results, args.scale), args.results, only)
    finally:
        page.close()


if __name__ == "__main__":
    sys.exit(main())
