"""The native program as a screen reader reads it on the AT-SPI bus
(pyatspi), while a person plays with the keyboard alone.

    dbus-run-session -- python3 -m pytest tests/x11/test_accessible.py --wheezle build/native/wheezle

Run inside a private session bus: the accessibility bus and its registry
are started on it by D-Bus activation, as Debian starts them.  Opening the
keyboard puts the focus on a push button named "C" inside a dialog named
"Zib Button Accordion", whose children are the keys by name and the scroll
bar at 250 within 50 to 500; each Tab moves the focus to the next key by
name, heard as focus events; a screen reader's grab_focus moves the
program's focus; a key's "press" action sounds it; Help reads line by line
through AtkText, About is a dialog with its "ok" focused.  The expected
trees are the ones the Windows build is held to under Wine
(tests/desktop/accessible_tree.py).  Without a bus, or with one that does
not answer, the program plays as before and says nothing of it.
"""
import os
import re
import sys
import time

import pyatspi
import pytest
from gi.repository import GLib

from tests.desktop import accessible_tree as reader
from tests.x11 import layout
from tests.desktop import wheezle_tables as want
from tests.x11.native_program import NativeProgram
from tests.desktop.xdesktop import Failure, wait_for

# AT-SPI's role names for the tree's.
ATSPI_ROLE = {
    "dialog": "dialog",
    "push button": "push button",
    "scroll bar": "scroll bar",
    "static text": "label",
    "graphic": "image",
}


class Reader:
    """A screen reader's view: the program's application on the bus, and
    the focus events it sends."""

    def __init__(self, pid):
        self.focus_events = []
        pyatspi.Registry.registerEventListener(self._heard, "object:state-changed:focused")
        self.app = wait_for(lambda: self._application(pid), "the program on the accessibility bus")

    def _heard(self, event):
        if event.detail1 == 1:
            try:
                self.focus_events.append(event.source.name)
            except GLib.GError:
                pass  # gone again before it was read: a window closing

    @staticmethod
    def _application(pid):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    def serve(self, predicate):
        """The predicate, after the events that came in were heard."""
        def served():
            context = GLib.MainContext.default()
            while context.iteration(False):
                pass
            return predicate()
        return served

    def dialog(self, name):
        return wait_for(self.serve(lambda: next((w for w in self.app if w is not None and w.name == name
                                                  and w.getRoleName() == "dialog"), None)),
                        "a dialog named %r on the bus" % name)

    def focused(self):
        """(role, name, the dialog's name) of the focused object, or None."""
        for window in self.app:
            for node in [window] + list(window):
                if node.getState().contains(pyatspi.STATE_FOCUSED):
                    return (node.getRoleName(), node.name, window.name)
        return None

    def wait_focus(self, expected, what):
        """expected: (role, name, dialog), the name a str or a Text; the
        focus must be there and its focus event heard."""
        def there():
            found = self.focused()
            if found is None:
                return None
            role, name, dialog = expected
            named = name.matches(found[1]) if isinstance(name, want.Text) else found[1] == name
            heard = self.focus_events and (name.matches(self.focus_events[-1]) if isinstance(name, want.Text)
                                           else self.focus_events[-1] == name)
            return found if found[0] == role and named and found[2] == dialog and heard else None
        try:
            return wait_for(self.serve(there), what, timeout=10)
        except Failure:
            raise Failure("%s: the focus is on %s (last heard on %r), not %s"
                          % (what, self.focused(), self.focus_events[-1:], expected))


def check_dialog(dialog, tree_name):
    """The dialog's children against the expected tree, in order."""
    expected = reader.TREES[tree_name]
    children = list(dialog)
    seen = [(c.getRoleName(), c.name) for c in children]
    assert len(children) == len(expected.children), (
        "%s: %d children, expected %d: %s" % (tree_name, len(children), len(expected.children), seen))
    for child, (role, name), node in zip(children, seen, expected.children):
        assert role == ATSPI_ROLE[node.role], "%s: %r is a %s, not a %s" % (tree_name, name, role, node.role)
        assert node.name_matches(name) or (node.role == "scroll bar" and name == ""), (
            "%s: a %s named %r, expected %r" % (tree_name, node.role, name, node.name))
        focusable = child.getState().contains(pyatspi.STATE_FOCUSABLE)
        assert focusable == node.focusable, "%s: %r is %sfocusable" % (tree_name, name, "" if focusable else "not ")
    return children


def tones(program):
    """The tones the host reports heard, [(Hz, ms)]."""
    found = []
    for line in program.host_lines("host: tone"):
        match = re.match(r"host: tone (\d+) Hz (\d+) ms: heard", line)
        assert match, "a tone not heard: " + line
        found.append((int(match.group(1)), int(match.group(2))))
    return found


def wait_tones(program, expected, what):
    try:
        wait_for(lambda: len(tones(program)) >= len(expected) or None, what)
    except Failure:
        pass
    assert tones(program) == expected, "%s: tones %s, expected %s" % (what, tones(program), expected)


def open_keyboard(desk):
    icon = wait_for(lambda: desk.window_named(want.CAPTIONS["icon"]), "the icon")
    desk.still()
    desk.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    return wait_for(lambda: desk.window_named(want.CAPTIONS["keyboard"]), "the keyboard")


@pytest.fixture
def on_a_bus(xdesktop):
    """The test's desktop, inside a private session bus."""
    assert os.environ.get("DBUS_SESSION_BUS_ADDRESS"), "run inside dbus-run-session"
    yield xdesktop
    wait_for(lambda: not xdesktop.shown_windows(), "the program's windows to go")


def test_a_screen_reader_reads_the_program(on_a_bus, wheezle, shots, tmp_path):
    desk, tmp = on_a_bus, str(tmp_path)
    program = NativeProgram(wheezle, desk, tmp)
    try:
        screen = Reader(program.proc.pid)
        open_keyboard(desk)
        keyboard = screen.dialog(want.KEYBOARD_CAPTION)
        screen.wait_focus(("push button", "C", want.KEYBOARD_CAPTION), "on opening")
        desk.screenshot(os.path.join(shots, "accessible-keyboard.png"))
        keys = check_dialog(keyboard, "keyboard")
        value = keys[-1].queryValue()
        found = (int(value.currentValue), int(value.minimumValue), int(value.maximumValue))
        assert found == reader.BAR_VALUE, "the scroll bar reports %s, not %s" % (found, reader.BAR_VALUE)

        for index, name in enumerate(reader.TAB_NAMES, 1):
            desk.key("Tab")
            screen.wait_focus(("push button", name, want.KEYBOARD_CAPTION), "after Tab number %d" % index)

        # A screen reader moves the focus, then presses the key it is on.
        third = 2  # the third key in tab order, E
        assert keys[third].queryComponent().grabFocus(), "grab_focus refused on a key"
        key = want.KEYBOARD[third]
        screen.wait_focus(("push button", key.text, want.KEYBOARD_CAPTION), "after grab_focus")
        action = keys[third].queryAction()
        assert action.nActions == 1 and action.getName(0) == "press", (
            "a key's actions: %s" % [action.getName(i) for i in range(action.nActions)])
        expected = [(layout.FREQUENCY[key.id], reader.BAR_VALUE[0])]
        assert action.doAction(0), "the press action was refused"
        wait_tones(program, expected, "a press through the key's action")
        desk.key("space")
        expected.append((layout.FREQUENCY[key.id], reader.BAR_VALUE[0]))
        wait_tones(program, expected, "Space on the key the screen reader focused")

        # The system menu while it is open: a menu of items named without
        # the '&', the focus on its lit item, the keyboard still active.
        desk.key("alt+space")
        menu = wait_for(screen.serve(lambda: next((w for w in screen.app if w is not None
                                                    and w.getRoleName() == "menu"), None)), "the system menu")
        items = [c.name for c in menu if c.getRoleName() == "menu item"]
        assert items[-2:] == [want.shown_text(text) for _, text in want.SYSTEM_MENU_ADDITIONS], (
            "the system menu's items: %s" % items)
        screen.wait_focus(("menu item", items[0], ""), "the system menu opened")
        desk.key("Down")
        screen.wait_focus(("menu item", items[1], ""), "Down in the system menu")
        active = pyatspi.STATE_ACTIVE
        assert keyboard.getState().contains(active) and not menu.getState().contains(active), (
            "the menu took the keyboard's place as the active window")
        assert menu[menu.childCount - 1].queryAction().getName(0) == "click", "a menu item's action is not \"click\""

        # Help, from the system menu by keys: each line its own label.
        desk.key("h")
        help_dialog = screen.dialog(want.HELP_CAPTION)
        screen.wait_focus(("push button", want.HELP[4].text, want.HELP_CAPTION), "Help opened")
        lines = []
        for child in check_dialog(help_dialog, "help"):
            if child.getRoleName() == "label":
                text = child.queryText()
                line = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
                assert line[0] == text.getText(0, -1) and (line[1], line[2]) == (0, text.characterCount), (
                    "a label's line is %r, its text %r" % (line, text.getText(0, -1)))
                lines.append(line[0])
        assert lines == [c.text for c in want.HELP if c.style == want.STATIC_TEXT], (
            "Help does not read line by line: %s" % lines)
        desk.screenshot(os.path.join(shots, "accessible-help.png"))
        desk.key("space")
        wait_for(lambda: desk.window_named(want.CAPTIONS["help"]) is None, "Help to close")
        screen.wait_focus(("push button", key.text, want.KEYBOARD_CAPTION), "back on the keyboard after Help")

        desk.key("alt+space")
        time.sleep(0.3)
        desk.key("a")
        about = screen.dialog(want.ABOUT_CAPTION)
        screen.wait_focus(("push button", "ok", want.ABOUT_CAPTION), "About opened")
        check_dialog(about, "about")
        desk.key("space")
        expected.append(want.ABOUT_TONE)
        wait_tones(program, expected, "the journey")
        screen.wait_focus(("push button", key.text, want.KEYBOARD_CAPTION), "back on the keyboard after About")

        # Closed as a person closes it, the bridge let go of on the way out
        # (in the sanitized build, leaks would fail the exit).
        desk.close_request(want.CAPTIONS["keyboard"])
        wait_for(lambda: desk.window_named(want.CAPTIONS["keyboard"]) is None, "the keyboard to close")
        desk.close_request(want.CAPTIONS["icon"])
        status = program.wait_exit()
        assert status == 0, "the program exited with status %d" % status
    except Failure:
        sys.stderr.write("the program's stderr:\n" + program.stderr())
        raise
    finally:
        program.close()


# Where no screen reader can be reached: the bridge switched off (what the
# program says then is what it says anyway), no bus named at all, and a bus
# named that does not answer.
WITHOUT_BUS = [
    ("the bridge switched off", {"NO_AT_BRIDGE": "1"}),
    ("no bus", {"DBUS_SESSION_BUS_ADDRESS": None, "AT_SPI_BUS_ADDRESS": None, "XDG_RUNTIME_DIR": None}),
    ("a bus that does not answer", {"DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/bus",
                                    "AT_SPI_BUS_ADDRESS": None}),
]


def test_without_a_bus_it_plays_as_before(on_a_bus, wheezle, tmp_path):
    """Each plays as before, with one line at most beyond the first's."""
    desk, tmp = on_a_bus, str(tmp_path)
    anyway = None
    for what, env in WITHOUT_BUS:
        program = NativeProgram(wheezle, desk, tmp, env)
        try:
            open_keyboard(desk)
            desk.key("space")
            wait_tones(program, [(layout.FREQUENCY[want.TAB_ORDER[0]], reader.BAR_VALUE[0])], what)
            said = [re.sub(r"audio-\d+", "audio", line) for line in program.stderr().splitlines()
                    if not line.startswith("host:")]
        finally:
            program.close()
        if anyway is None:
            anyway = said
        more = [line for line in said if line not in anyway]
        assert len(more) <= 1, "%s: the program says %s" % (what, more)
        wait_for(lambda: not desk.shown_windows(), "the program's windows to go")
