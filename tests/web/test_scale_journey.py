"""The page on a screen of devicePixelRatio 2: everything twice as large
and drawn in device pixels, so crisp; the keyboard still opens above the
icon and plays.


Chromium runs with a device scale factor of 2; the canvas then has two
device pixels per CSS pixel, the layer's scale is 2: the icon is 152 x 112,
the keyboard opens at left 12 with its bottom a frame's width (6) above
the canvas's, and a click
on its key "A" (found from the template, at the native host's base units
for scale 2: the dialog font's em of 21 pixels) plays 440 Hz for 250 ms.
"""
import time

from tests.web import browser

from tests.x11 import layout


def test_the_page_at_a_device_pixel_ratio_of_2(page):
    page.start(scale=2)
    assert page.ratio == 2, "devicePixelRatio %s, not 2" % page.ratio
    icon = page.wait_window("icon")
    width, height = page.canvas_size()
    assert icon[2:] == (152, 112), "the icon is %dx%d, not twice 76x56" % icon[2:]
    page.click(icon[0] + icon[2] // 2, icon[1] + 32, repeat=2)
    window = page.wait_window("keyboard")
    assert window[0] == 12 and window[1] + window[3] == height - 6, (
        "the keyboard opened at %s, not just above the icon" % (window,))
    keyboard = layout.Dialog(window, layout.KEYBOARD_DLU, 12, 24)
    assert keyboard.client[2:] == (480, 300), ("the keyboard's client area is %dx%d, not twice 240x150"
            % keyboard.client[2:])
    time.sleep(0.3)
    page.screenshot("keyboard")
    page.click(*keyboard.key(106))
    browser.expect_tones(page.wait_tones(1), [(440, 250)], "scale 2", page.samples())
