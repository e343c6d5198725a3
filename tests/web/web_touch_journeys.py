#!/usr/bin/python3
"""The journeys (tests/journeys) played on the web page with a finger, at a
phone's size: Chromium emulating a 390 x 844 viewport at device scale 3,
a mobile browser with touch (touch_screen.py).  Every click is a tap, a
double-click a double tap, a right click a long press, a drag a moving
finger; keys come from the keyboard as in web_journeys.py.

    web_touch_journeys.py PAGE_DIR SCREENSHOT_DIR [JOURNEY...]

Past what the journeys check, at each start and after each double tap:
the page is not zoomed (a double tap zooms a page that does not forbid
it) and the canvas fills the viewport at one pixel per device pixel.
"""
import argparse
import os
import sys


from tests.web import browser
from tests.journeys import runner
from tests.desktop import screen_reading
from tests.web import touch_screen
from tests.x11.desktop import Failure, check, wait_for
from tests.desktop.xdesktop import crop
from tests.web.web_journeys import WebBuild

# The dialog font at a phone's scale 3: its average width, and its ascent
# and descent together (29 + 6), as tools/make_dialog_font.py cuts it.
browser.BASE_UNITS_AT_SCALE.setdefault(3, (19, 35))


def load_anew(page):
    page.devtools.call("Page.navigate", url=page.url)
    wait_for(lambda: page.devtools.evaluate(
        "document.readyState === 'complete' && window.wheezleExitStatus === undefined && "
        "!!window.wheezleWindows && window.wheezleWindows().length > 0"), "the page anew")


def unzoomed_and_filled(page, width, height, scale):
    """The page at its own zoom, the canvas the whole viewport in device pixels."""
    zoom = page.devtools.evaluate("window.visualViewport.scale")
    check(zoom == 1, "the page was zoomed to %s" % zoom)
    canvas = page.canvas_size()
    check(tuple(canvas) == (width * scale, height * scale),
          "the canvas is %s, the viewport %d x %d at scale %d" % (canvas, width, height, scale))


class TouchBuild(WebBuild):
    name = "web-touch"
    title = "the web page with a finger at a phone's size"

    def __init__(self, page, screenshots, device=touch_screen.PHONE):
        self.width, self.height, scale = device
        super().__init__(page, os.path.join(screenshots, "touch"), None, 1)
        self.scale = scale
        self.desk = self.pointer = touch_screen.TouchScreen(page, scale)

    def start(self, journey):
        if self.page.browser is None:
            self.page.start(wait=False)
            self.page.devtools.call("Accessibility.enable")
            touch_screen.emulate(self.page.devtools, self.width, self.height, self.scale)
        super().start(journey)
        # The emulated screen has its canvas at its top-left, in its pixels.
        self.page.origin = (0, 0)
        self.page.ratio = self.scale
        unzoomed_and_filled(self.page, self.width, self.height, self.scale)

    def cannot_play(self, journey):
        """Why a finger cannot make one of the journey's gestures, or None."""
        for step in journey.steps:
            if step.button == 2:
                return "a finger has no middle button: %s" % step.describe()
            if step.kind == "press-mouse":
                return "a finger held still is the right button: %s" % step.describe()
            if step.kind == "drag-icon" and max(map(abs, step.off)) <= touch_screen.SLOP_PX * self.scale:
                return "a finger moved so little taps rather than drags: %s" % step.describe()
        return None

    def click_menu(self, text, from_bottom):
        """As web_journeys.py does, but an item's underlined mnemonic,
        which at scale 3 stands clear of its letters, is of the item's line."""
        menu = wait_for(lambda: ([self.page.on_screen(w) for w in self.page.windows() if not w["title"]]
                                 or [None])[-1], "the popup menu")
        lines = []
        for top, bottom in screen_reading.text_lines(crop(self.desk.still(), menu)):
            if lines and top - lines[-1][1] < browser.BASE_UNITS_AT_SCALE[self.scale][1] // 4:
                lines[-1] = (lines[-1][0], bottom)
            else:
                lines.append((top, bottom))
        if len(lines) < from_bottom:
            raise Failure("the menu shows %d lines of text, no %r" % (len(lines), text))
        top, bottom = lines[-from_bottom]
        self.pointer.click(menu[0] + menu[2] // 2, menu[1] + (top + bottom) // 2)

    # A double tap never zooms the page, as the canvas keeps every gesture.
    def double_click_icon(self):
        super().double_click_icon()
        unzoomed_and_filled(self.page, self.width, self.height, self.scale)

    # The journeys give the offset at scale 1; the double-click rectangle
    # grows with the pixel scale.
    def click_icon_twice(self, apart, off):
        super().click_icon_twice(apart, (off[0] * self.scale, off[1] * self.scale))
        unzoomed_and_filled(self.page, self.width, self.height, self.scale)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page")
    parser.add_argument("screenshots")
    parser.add_argument("journeys", nargs="*", help="only these journeys")
    args = parser.parse_args()
    page = browser.Page(os.path.abspath(args.page), "web-touch-journeys", args.screenshots)
    try:
        return runner.run(TouchBuild(page, args.screenshots), None, args.journeys)
    except Failure as failure:
        print("web-touch-journeys: FAILED: %s" % failure)
        return 1
    finally:
        page.close()


if __name__ == "__main__":
    sys.exit(main())
