"""The page on small screens, held either way, with a finger
(touch_screen.py): the desktop fills the viewport, the icon lies on it at
the bottom left, a double tap opens the keyboard on the screen, and a
dialog larger than the screen keeps its top-left corner on it, as the
platform keeps it.  A phone turned while the page is open keeps its
windows on the new screen.

"""
import os


from tests.web import touch_screen
from tests.desktop import wheezle_tables as tables
from tests.x11.desktop import wait_for
from tests.web.web_touch_journeys import load_anew, unzoomed_and_filled

# (what, viewport width, height in CSS pixels, device scale, turned to):
# the smallest screen the page is made for, both ways; a phone both ways;
# one smaller than a dialog; a phone turned while the keyboard is open.
SCREENS = [
    ("small, upright", 320, 480, 2, None),
    ("small, lying", 480, 320, 2, None),
    ("phone, upright", 390, 844, 3, None),
    ("phone, lying", 844, 390, 3, None),
    ("smaller than a dialog", 200, 150, 2, None),
    ("phone turned", 390, 844, 3, (844, 390)),
]


def on_screen(rect, screen):
    x, y, w, h = rect
    return x >= 0 and y >= 0 and x + w <= screen[0] and y + h <= screen[1]


def check_windows(page, what, screen):
    icon = page.find_window("icon")
    keyboard = page.find_window("keyboard")
    assert icon and keyboard, "%s: the icon and the keyboard are not both shown: %s" % (what, page.windows())
    icon_rect = page.on_screen(icon)
    assert icon_rect[0] == 0 and icon_rect[1] + icon_rect[3] == screen[1], (
        "%s: the icon is at %s, not at the bottom left of %s" % (what, icon_rect, screen))
    rect = page.on_screen(keyboard)
    if rect[2] <= screen[0] and rect[3] <= screen[1]:
        assert on_screen(rect, screen), "%s: the keyboard %s is not all on the screen %s" % (what, rect, screen)
    else:
        assert rect[0] >= 0 and rect[1] >= 0 and rect[0] < screen[0] and rect[1] < screen[1], (
            "%s: the keyboard %s, larger than the screen %s, has its top-left off it" % (what, rect, screen))


def test_small_screens_either_way(page):
    shots = os.path.join(page.shots_dir, "small-screens")
    page.start(wait=False)
    for what, width, height, scale, turned in SCREENS:
        touch_screen.emulate(page.devtools, width, height, scale)
        load_anew(page)
        page.origin, page.ratio = (0, 0), scale
        finger = touch_screen.TouchScreen(page, scale)
        unzoomed_and_filled(page, width, height, scale)
        finger.click(*tables.icon_click_point(page.wait_window("icon")), repeat=2)
        page.wait_window("keyboard")
        unzoomed_and_filled(page, width, height, scale)
        check_windows(page, what, (width * scale, height * scale))
        if turned:
            width, height = turned
            touch_screen.emulate(page.devtools, width, height, scale)
            wait_for(lambda: tuple(page.canvas_size()) == (width * scale, height * scale), "the canvas to turn")
            unzoomed_and_filled(page, width, height, scale)
            check_windows(page, what, (width * scale, height * scale))
        finger.screenshot(os.path.join(shots, "%s.png" % what.replace(" ", "-").replace(",", "")))
        print("%s: %d x %d at scale %d: %s" % (what, width, height, scale,
                                               [(w["title"], w["x"], w["y"], w["width"], w["height"])
                                                for w in page.windows()]), flush=True)
