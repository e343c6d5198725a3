"""What only the native build shows, beside the journeys every build
plays (native_journeys.py):

  - the icon: its picture on top, its caption as dark ink centred under it;
  - the system-menu box at the left of the keyboard's caption opens the
    system menu (the reference's dialogs show no such box, so no journey
    has it), and Escape closes the menu again;
  - the window manager's close request (WM_DELETE_WINDOW) closes the
    keyboard, and on the icon ends the program with exit status 0.
"""
import os

from tests.desktop import wheezle_tables as tables
from tests.desktop.screen_reading import icon_shows_its_caption
from tests.desktop.xdesktop import wait_for


def popup_menus(build):
    named = set(tables.CAPTIONS.values())
    return [rect for _, name, rect in build.desk.shown_windows() if name not in named]


def test_what_only_the_native_build_shows(native_build, shots):
    build = native_build()
    build.start(None)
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
    assert status == 0, "exit status %d after the close request on the icon" % status
    assert not build.heard(), "tones no one asked for: %s" % build.heard()
