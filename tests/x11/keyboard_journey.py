#!/usr/bin/python3
"""The icon, the keyboard and the note length, used as a person would.

usage: keyboard_journey.py WHEEZLE SCREENSHOT_DIR

The icon appears with its caption; a double-click opens the keyboard;
clicks on keys of the top, a middle and the bottom row sound their pitches,
also when the clicks come faster than the notes; TAB moves along the keys
and Space and Return play the focused one; dragging the thumb to the left
end makes the next note 50 ms long, a click in the trough lengthens it by
a page (50 ms); Alt+F4 closes the keyboard, the icon's system menu closes
the program with exit status 0.  Every tone is measured in the captured
sound: pitch within 0.5 Hz, length within 1 ms, in the order played.
"""
import sys
import time

import numpy as np

import desktop
import layout
from desktop import check


def icon_shows_its_caption(d, shot, icon):
    """The icon's picture on top, its caption as dark ink centred under it."""
    x, y, w, h = icon
    picture = d.pixels(shot, (x, y, w, min(h, 36)))
    colours = {tuple(p) for row in picture for p in row}
    check(len(colours) >= 4, "the icon's picture has only %d colours" % len(colours))
    below = d.pixels(shot, (x, y + 34, w, h - 34)).astype(int)
    background = np.median(below.reshape(-1, 3), axis=0)
    ink = np.abs(below - background).sum(axis=2) > 200
    columns = np.flatnonzero(ink.any(axis=0))
    check(len(columns) > 0, "no caption under the icon")
    left, right = columns[0], columns[-1]
    check(right - left >= 20, "the caption is only %d pixels wide" % (right - left + 1))
    centre = (left + right) / 2.0
    check(abs(centre - (w - 1) / 2.0) <= 3, "the caption is not centred under the icon")


def journey(d):
    d.start()
    icon = d.window("Wheezle")
    shot = d.screenshot("icon")
    icon_shows_its_caption(d, shot, icon)

    # Restoring the icon plays the keyboard instead.
    d.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    keyboard = layout.Dialog(d.window("Zib Button Accordion"), layout.KEYBOARD_DLU,
                             d.info["average_width"], d.info["height"])
    time.sleep(0.3)
    d.screenshot("keyboard")

    expected = []
    # One click at a time, top, middle and bottom rows.
    for key in (109, 108, 124):
        d.click(*keyboard.key(key))
        expected.append((layout.FREQUENCY[key], 250))
        d.wait_tones(len(expected))
    # Clicks faster than the notes wait their turn, in order.
    for key in (101, 114, 120):
        d.click(*keyboard.key(key))
        expected.append((layout.FREQUENCY[key], 250))
    d.wait_tones(len(expected))

    # The focus is on the last key clicked; TAB moves on in template order.
    after = layout.TAB_ORDER[(layout.TAB_ORDER.index(120) + 1) % len(layout.TAB_ORDER)]
    d.key("Tab", "space")
    expected.append((layout.FREQUENCY[after], 250))
    d.wait_tones(len(expected))
    after2 = layout.TAB_ORDER[(layout.TAB_ORDER.index(after) + 1) % len(layout.TAB_ORDER)]
    d.key("Tab", "Return")
    expected.append((layout.FREQUENCY[after2], 250))
    d.wait_tones(len(expected))

    # The thumb stands at 250 of 50..500; dragged past the left end it
    # gives the shortest note.
    bar = keyboard.rect(*layout.DURATION_BAR)
    thumb = layout.thumb_centre(bar, 250, 50, 500)
    d.drag(thumb[0], thumb[1], bar[0] - 40, thumb[1])
    time.sleep(0.2)
    d.screenshot("keyboard-short")
    d.click(*keyboard.key(106))
    expected.append((440, 50))
    d.wait_tones(len(expected))
    # A click in the trough right of the thumb adds a page.
    d.click(bar[0] + bar[2] * 3 // 4, bar[1] + bar[3] // 2)
    time.sleep(0.2)
    d.click(*keyboard.key(106))
    expected.append((440, 100))
    desktop.expect_tones(d.wait_tones(len(expected)), expected, "keyboard journey")

    d.key("alt+F4")
    d.gone("Zib Button Accordion")
    # The icon stays; its system menu closes the program.
    d.window("Wheezle")
    d.click(icon[0] + icon[2] // 2, icon[1] + 16, button=3)
    time.sleep(0.3)
    d.screenshot("icon-menu")
    d.key("c")
    status = d.wait_exit()
    check(status == 0, "exit status %d after closing the icon" % status)
    desktop.expect_tones(d.tones(), expected, "keyboard journey, at the end")


if __name__ == "__main__":
    sys.exit(desktop.run(journey, sys.argv[1], "keyboard", sys.argv[2]))
