#!/usr/bin/python3
"""What only the native build shows, beside the journeys every build
plays (native_journeys.py):

  - the icon: its picture on top, its caption as dark ink centred under it;
  - the system-menu box at the left of the keyboard's caption opens the
    system menu (the reference's dialogs show no such box, so no journey
    has it), and Escape closes the menu again;
  - the window manager's close request (WM_DELETE_WINDOW) closes the
    keyboard, and on the icon ends the program with exit status 0.

usage: native_only.py WHEEZLE SCREENSHOT_DIR
"""
import os
import shutil
import sys
import tempfile

import numpy as np

from tests.desktop import wheezle_tables as tables
from tests.x11.native_journeys import NativeBuild
from tests.desktop.xdesktop import Failure, XDesktop, check, crop, wait_for


def icon_shows_its_caption(pixels, icon):
    x, y, w, h = icon
    picture = crop(pixels, (x, y, w, min(h, 36)))
    colours = {tuple(p) for row in picture for p in row}
    check(len(colours) >= 4, "the icon's picture has only %d colours" % len(colours))
    below = crop(pixels, (x, y + 34, w, h - 34)).astype(int)
    background = np.median(below.reshape(-1, 3), axis=0)
    ink = np.abs(below - background).sum(axis=2) > 200
    columns = np.flatnonzero(ink.any(axis=0))
    check(len(columns) > 0, "no caption under the icon")
    left, right = columns[0], columns[-1]
    check(right - left >= 20, "the caption is only %d pixels wide" % (right - left + 1))
    centre = (left + right) / 2.0
    check(abs(centre - (w - 1) / 2.0) <= 3, "the caption is not centred under the icon")


def popup_menus(build):
    named = set(tables.CAPTIONS.values())
    return [rect for _, name, rect in build.desk.shown_windows() if name not in named]


def check_native_only(build, shots):
    desk = build.desk
    build.wait_shown("icon")
    icon = build.window_rect("icon")
    icon_shows_its_caption(desk.screenshot(os.path.join(shots, "native-icon.png")), icon)

    build.double_click_icon()
    build.wait_shown("keyboard")
    keyboard = build.dialog("keyboard")
    # The box is square, as tall as the caption bar, at its left end.
    side = keyboard.client.y - keyboard.window.y - keyboard.frame()
    desk.click(keyboard.client.x + side // 2, keyboard.window.y + keyboard.frame() + side // 2)
    wait_for(lambda: popup_menus(build), "the system menu from the box")
    desk.screenshot(os.path.join(shots, "native-keyboard-menu.png"))
    desk.key("Escape")
    wait_for(lambda: not popup_menus(build), "the menu to close on Escape")

    desk.close_request(tables.KEYBOARD_CAPTION)
    build.wait_gone("keyboard")
    desk.close_request(tables.CAPTIONS["icon"])
    status = build.exit_status()
    check(status == 0, "exit status %d after the close request on the icon" % status)
    check(not build.heard(), "tones no one asked for: %s" % build.heard())


def main(program, shots):
    tmp = tempfile.mkdtemp(prefix="wheezle-native-")
    try:
        with XDesktop() as desk:
            build = NativeBuild(program, desk, tmp, shots)
            try:
                build.start(None)
                check_native_only(build, shots)
                print("native only: passed")
                return 0
            except Failure as failure:
                print("native only: FAILED: %s" % failure)
                print(build.failure_details())
                desk.screenshot(os.path.join(shots, "native-only-failure.png"))
                return 1
            finally:
                build.stop()
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
