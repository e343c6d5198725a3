"""Help and About from the keyboard's system menu in the web page: the same
journey as the native build's (tests/x11).


A click on the system-menu box of the keyboard's caption opens its menu,
with Help and About added; H opens Help, whose button closes it; Alt+Space
and A open About, which greets with a low tone (55 Hz, 500 ms), and does
so again at its second opening from the menu by the mouse; either "ok"
closes it; the menu's Close ends the keyboard; the icon's menu ends the
program with status 0.  (A page has no window manager: the native
journey's close request on the icon is the icon's menu here.)
"""
import time

from tests.web import browser

from tests.x11 import layout


def test_help_and_about_from_the_keyboards_system_menu(page):
    page.start()
    icon = page.wait_window("icon")
    page.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    keyboard = layout.Dialog(page.wait_window("keyboard"), layout.KEYBOARD_DLU, *browser.BASE_UNITS)

    page.click(*keyboard.system_menu_box())
    time.sleep(0.4)
    page.screenshot("keyboard-menu")
    page.key("h")
    helper = layout.Dialog(page.wait_window("help"), layout.HELP_DLU, *browser.BASE_UNITS)
    time.sleep(0.3)
    page.screenshot("help")
    page.click(*helper.point(*layout.HELP_DONE))
    page.gone_window("help")

    page.key("alt+space")
    time.sleep(0.3)
    page.key("a")
    about = layout.Dialog(page.wait_window("about"), layout.ABOUT_DLU, *browser.BASE_UNITS)
    browser.expect_tones(page.wait_tones(1), [(55, 500)], "About's greeting", page.samples())
    page.screenshot("about")
    page.click(*about.point(*layout.ABOUT_LEFT_OK))
    page.gone_window("about")

    # Again, the menu's item by the mouse this time: the greeting again.
    page.click(*keyboard.system_menu_box())
    menu = [w for w in page.windows() if not w["title"]]
    assert menu, "no menu opened from the system-menu box"
    x, y, w, h = page.on_screen(menu[-1])
    time.sleep(0.3)
    page.screenshot("keyboard-menu-mouse")
    page.click(x + w // 2, y + h - 8)  # About, the last item
    about = layout.Dialog(page.wait_window("about"), layout.ABOUT_DLU, *browser.BASE_UNITS)
    browser.expect_tones(page.wait_tones(2), [(55, 500)] * 2, "About's greeting, twice", page.samples())
    page.click(*about.point(*layout.ABOUT_LEFT_OK))
    page.gone_window("about")

    page.click(*keyboard.system_menu_box())
    time.sleep(0.3)
    page.key("c")
    page.gone_window("keyboard")

    page.click(icon[0] + icon[2] // 2, icon[1] + 16, button=3)
    time.sleep(0.3)
    page.key("c")
    status = page.wait_exit()
    assert status == 0, "exit status %d after closing the icon" % status
    browser.expect_tones(page.tones(), [(55, 500)] * 2, "menus journey, at the end", page.samples())
