#!/usr/bin/python3
"""The journeys (tests/journeys) played on the Windows build under Wine,
the reference every other build is held to.

    wine_journeys.py --exe wheezle.exe --driver wheezle_driver.exe
                     --screenshots DIR [--results DIR] [JOURNEY...]

One Wine session serves every journey; each journey gets a fresh run of
the program.  Tones are the program's Beep calls in Wine's relay trace;
windows, places and the focus are read by the test driver.
"""
import argparse
import signal
import sys
import time

from tests.desktop import accessible_tree
from tests.journeys import runner
from tests.journeys.gestures import Gestures
from tests.journeys.runner import forget_screenshots
from tests.desktop import screen_reading
from tests.desktop import wheezle_tables as tables
from tests.desktop.dialog_geometry import DialogOnScreen
from tests.wine.wine_session import WineSession, number
from tests.desktop.xdesktop import Failure, crop, wait_for

MENU_CLASS = "#32768"  # the system's class of popup menus


def rect_of(record):
    left, top = number(record, "sleft"), number(record, "stop")
    return (left, top, number(record, "sright") - left, number(record, "sbottom") - top)


class WineBuild(Gestures):
    name = "wine"
    title = "the Windows build under Wine"

    def __init__(self, session):
        self.session = session
        self.pointer = session
        self.program = None
        self.journey = None
        self.base_units = None

    # ---- the program ----

    def start(self, journey):
        self.journey = journey
        forget_screenshots(self.session.screenshots, journey.name)
        self.program = self.session.start_program()
        self.program.attach()
        self.session.find_desktop()

    def stop(self):
        if self.program:
            self.program.end()
            self.program = None
            # The next run must not find this one's window on its way out.
            self.session.gone("main")

    def exit_status(self):
        return self.program.wait()

    # ---- where things are ----

    def target(self, window):
        return "main" if window == "icon" else tables.CAPTIONS[window]

    def dialog(self, name):
        record = self.session.window(tables.CAPTIONS[name])
        if self.base_units is None:
            # The dialog font's base units: what MapDialogRect makes of 4 x 8.
            mapped = self.session.probe(tables.CAPTIONS[name], "map 0 0 4 8")[0]
            self.base_units = (number(mapped, "pw"), number(mapped, "ph"))
        client = (number(record, "clientx"), number(record, "clienty"),
                  number(record, "clientwidth"), number(record, "clientheight"))
        return DialogOnScreen(rect_of(record), client, self.base_units)

    def window_rect(self, name):
        return rect_of(self.session.window(self.target(name)))

    # ---- a person's gestures ----

    def popup(self):
        """The open popup menu's record, None for none."""
        menus = [r for r in self.session.top_level() if r["kind"] == "top" and r["class"] == MENU_CLASS]
        return menus[0] if menus else None

    def menu_shown(self):
        return self.popup() is not None

    def click_menu(self, text, from_bottom):
        menu = rect_of(wait_for(self.popup, "the popup menu"))
        lines = screen_reading.text_lines(crop(self.session.desk.still(), menu))
        if len(lines) < from_bottom:
            raise Failure("the menu shows %d lines of text, no %r" % (len(lines), text))
        top, bottom = lines[-from_bottom]
        self.session.click(menu[0] + menu[2] // 2, menu[1] + (top + bottom) // 2)

    def press(self, keys):
        self.session.keys(*keys)

    def screenshot(self, label):
        self.session.screenshot("journey-%s-%s" % (self.journey.name, label))

    # ---- what follows ----

    def wait_shown(self, window):
        self.session.window(self.target(window))
        if window == "keyboard":
            self.drop_wines_about_item()

    def drop_wines_about_item(self):
        """Wine's system menus end with its own "About Wine", after a
        separator; Windows has no such item, and its A would take the
        keyboard's About.  Each opening of the keyboard builds its menu
        anew, so this is done at each."""
        caption = tables.KEYBOARD_CAPTION
        items = self.session.probe(caption, "menu")[1:]
        for position, item in reversed(list(enumerate(items))):
            if "Wine" in item["text"]:
                doomed = [position]
                if position > 0 and number(items[position - 1], "state") & 0x800:  # MF_SEPARATOR
                    doomed.append(position - 1)
                for p in doomed:
                    self.session.probe(caption, "unmenu %d" % p)

    def wait_gone(self, window):
        self.session.gone(self.target(window))

    def focus(self, dialog):
        state = self.session.run_driver("thread", "main")[0]
        if number(state, "focus") == 0 or state["focustop"] != tables.CAPTIONS[dialog]:
            return None
        return number(state, "focusid")

    def focus_read_aloud(self, dialog):
        """The focus as MSAA tells it: get_accFocus of the dialog's client
        object.  Wine answers ROLE_SYSTEM_CLIENT for every control, which
        is no role of the control's own (None)."""
        seen = self.session.accessible(self.target(dialog))
        focus = seen.get("focus")
        if focus is None:
            return None
        roles = {code: role for role, code in accessible_tree.MSAA_ROLE.items()}
        return (roles.get(number(focus, "role")), focus["name"])

    def tones(self, count):
        def enough():
            beeps = self.program.beeps()
            return beeps if len(beeps) >= count else None
        return wait_for(enough, "%d Beep calls" % count)

    def heard(self):
        return self.program.beeps()

    def timer_ticks(self, dialog, seconds):
        """The probe's own timer, on the program's thread."""
        caption = tables.CAPTIONS[dialog]
        before = self.session.probe(caption, "ticks")[0]
        time.sleep(seconds)
        after = self.session.probe(caption, "ticks")[0]
        return (number(after, "count") - number(before, "count"),
                int(seconds * 1000 / number(after, "ms")))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--results")
    parser.add_argument("journeys", nargs="*", help="only these journeys")
    args = parser.parse_args()

    def stop(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, stop)
    with WineSession(args.exe, args.driver, args.screenshots) as session:
        return runner.run(WineBuild(session), args.results, args.journeys)


if __name__ == "__main__":
    sys.exit(main())
