#!/usr/bin/python3
"""Help and About from the keyboard's system menu in the web page: the same
journey as the native build's (tests/x11).

usage: web_menus_journey.py PAGE_DIR SCREENSHOT_DIR

A click on the system-menu box of the keyboard's caption opens its menu,
with Help and About added; H opens Help, whose button closes it; Alt+Space
and A open About, which greets with a low tone (55 Hz, 500 ms), and does
so again at its second opening from the menu by the mouse; either "ok"
closes it; the menu's Close ends the keyboard; the icon's menu ends the
program with status 0.  (A page has no window manager: the native
journey's close request on the icon is the icon's menu here.)
"""
import sys
import time

from tests.web import browser
from tests.web.browser import check

from tests.x11 import layout


def journey(p):
    p.start()
    icon = p.wait_window("icon")
    p.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    keyboard = layout.Dialog(p.wait_window("keyboard"), layout.KEYBOARD_DLU, *browser.BASE_UNITS)

    p.click(*keyboard.system_menu_box())
    time.sleep(0.4)
    p.screenshot("keyboard-menu")
    p.key("h")
    helper = layout.Dialog(p.wait_window("help"), layout.HELP_DLU, *browser.BASE_UNITS)
    time.sleep(0.3)
    p.screenshot("help")
    p.click(*helper.point(*layout.HELP_DONE))
    p.gone_window("help")

    p.key("alt+space")
    time.sleep(0.3)
    p.key("a")
    about = layout.Dialog(p.wait_window("about"), layout.ABOUT_DLU, *browser.BASE_UNITS)
    browser.expect_tones(p.wait_tones(1), [(55, 500)], "About's greeting", p.samples())
    p.screenshot("about")
    p.click(*about.point(*layout.ABOUT_LEFT_OK))
    p.gone_window("about")

    # Again, the menu's item by the mouse this time: the greeting again.
    p.click(*keyboard.system_menu_box())
    menu = [w for w in p.windows() if not w["title"]]
    check(menu, "no menu opened from the system-menu box")
    x, y, w, h = p.on_screen(menu[-1])
    time.sleep(0.3)
    p.screenshot("keyboard-menu-mouse")
    p.click(x + w // 2, y + h - 8)  # About, the last item
    about = layout.Dialog(p.wait_window("about"), layout.ABOUT_DLU, *browser.BASE_UNITS)
    browser.expect_tones(p.wait_tones(2), [(55, 500)] * 2, "About's greeting, twice", p.samples())
    p.click(*about.point(*layout.ABOUT_LEFT_OK))
    p.gone_window("about")

    p.click(*keyboard.system_menu_box())
    time.sleep(0.3)
    p.key("c")
    p.gone_window("keyboard")

    p.click(icon[0] + icon[2] // 2, icon[1] + 16, button=3)
    time.sleep(0.3)
    p.key("c")
    status = p.wait_exit()
    check(status == 0, "exit status %d after closing the icon" % status)
    browser.expect_tones(p.tones(), [(55, 500)] * 2, "menus journey, at the end", p.samples())


if __name__ == "__main__":
    sys.exit(browser.run(journey, sys.argv[1], "web-menus", sys.argv[2]))
