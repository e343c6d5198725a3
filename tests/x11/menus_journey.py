#!/usr/bin/python3
"""Help and About from the keyboard's system menu, and the window
manager's close.

usage: menus_journey.py WHEEZLE SCREENSHOT_DIR

A click on the system-menu box of the keyboard's caption opens its menu,
with Help and About added; H opens Help, whose button closes it; Alt+Space
and A open About, which greets with a low tone (55 Hz, 500 ms) and closes
with either "ok"; the menu's Close ends the keyboard; a close request from
the window manager (WM_DELETE_WINDOW) on the icon ends the program with
exit status 0.
"""
import sys
import time

import desktop
import layout
from desktop import check


def journey(d):
    d.start()
    icon = d.window("Wheezle")
    d.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    keyboard = layout.Dialog(d.window("Zib Button Accordion"), layout.KEYBOARD_DLU,
                             d.info["average_width"], d.info["height"])
    bw, bh = d.info["average_width"], d.info["height"]

    d.click(*keyboard.system_menu_box())
    time.sleep(0.4)
    d.screenshot("keyboard-menu")
    d.key("h")
    helper = layout.Dialog(d.window("Zib Button Accordion Help"), layout.HELP_DLU, bw, bh)
    time.sleep(0.3)
    d.screenshot("help")
    d.click(*helper.point(*layout.HELP_DONE))
    d.gone("Zib Button Accordion Help")

    d.key("alt+space")
    time.sleep(0.3)
    d.key("a")
    about = layout.Dialog(d.window("About Wheezle"), layout.ABOUT_DLU, bw, bh)
    desktop.expect_tones(d.wait_tones(1), [(55, 500)], "About's greeting")
    d.screenshot("about")
    d.click(*about.point(*layout.ABOUT_LEFT_OK))
    d.gone("About Wheezle")

    d.click(*keyboard.system_menu_box())
    time.sleep(0.3)
    d.key("c")
    d.gone("Zib Button Accordion")

    d.close_request("Wheezle")
    status = d.wait_exit()
    check(status == 0, "exit status %d after the close request" % status)
    desktop.expect_tones(d.tones(), [(55, 500)], "menus journey, at the end")


if __name__ == "__main__":
    sys.exit(desktop.run(journey, sys.argv[1], "menus", sys.argv[2]))
