"""Wheezle's real Windows build, run under Wine as a user runs it.

One Wine session (X server, prefix, virtual desktop) serves every check:
a fresh prefix takes a while to make.  The checks run in the order given
in this file, each leaving the program as it found it, an icon with no
dialog open; the first opening of the keyboard sees the note length the
process starts with.  These are what only Wine lets a test see: the calls
in the relay trace, the templates mapped by the platform's MapDialogRect,
messages no gesture makes.  What a person does and hears is in the
journeys (tests/journeys), which wine_journeys.py plays on this build.

    python3 -m pytest tests/wine/test_program_under_wine.py --exe wheezle.exe --driver wheezle_driver.exe
"""
import pytest

from tests.desktop import accessible_tree as reader
from tests.desktop import wheezle_tables as want
from tests.wine.wine_session import number

SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_MINIMIZE = 1, 3, 6
SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE = 0xF010, 0xF020, 0xF030
SC_CLOSE, SC_RESTORE = 0xF060, 0xF120
IDOK, IDCANCEL = 1, 2
VK_ESCAPE = 0x1B
SB_CTL = 2
(SB_LINELEFT, SB_LINERIGHT, SB_PAGELEFT, SB_PAGERIGHT, SB_THUMBPOSITION,
 SB_THUMBTRACK, SB_LEFT, SB_RIGHT, SB_ENDSCROLL) = range(9)
MF_SEPARATOR = 0x800

# Bits the system itself adds to a dialog built from such a template.
ADDED_DIALOG_STYLE = 0x04000000 | 0x4           # WS_CLIPSIBLINGS, DS_3DLOOK
ADDED_DIALOG_EXSTYLE = 0x10000 | 0x100 | 0x1    # CONTROLPARENT, WINDOWEDGE, DLGMODALFRAME
ADDED_CONTROL_EXSTYLE = 0x4                     # WS_EX_NOPARENTNOTIFY

session = None   # the one Wine session, for the whole file


@pytest.fixture(scope="module", autouse=True)
def one_session(wine_session):
    global session
    session = wine_session
    yield
    session = None


def wparam(low, high=0):
    return (high << 16) | low


def named(calls, function):
    return [c.args for c in calls if c.function == function]


def brief(calls):
    """The calls as (function, arguments), leaving out the arguments that
    are addresses inside the program (a dialog procedure, a string)."""
    out = []
    for c in calls:
        if c.function == "user32.DialogBoxParamA":
            out.append((c.function, c.args[:3] + c.args[4:]))   # not the procedure
        elif c.function == "user32.AppendMenuA":
            out.append((c.function, c.args[:3]))                # not the text's address
        else:
            out.append((c.function, c.args))
    return out


def centre(record):
    return ((number(record, "sleft") + number(record, "sright")) // 2,
            (number(record, "stop") + number(record, "sbottom")) // 2)


def window_rect(record):
    left, top = number(record, "sleft"), number(record, "stop")
    return (left, top, number(record, "sright") - left, number(record, "sbottom") - top)


@pytest.mark.parametrize("show", [SW_SHOWNORMAL, SW_SHOWMAXIMIZED], ids=["SW_SHOWNORMAL", "SW_SHOWMAXIMIZED"])
def test_minimised_whatever_show_command(show):
    """However it is started, the program shows itself as an icon, and
    closing the icon ends it with status 0."""
    program = session.start_program(show)
    try:
        main = program.attach()
        check_starts_as_icon(program, main)
        session.post("main", "WM_SYSCOMMAND", SC_CLOSE)
        assert program.wait() == 0
    finally:
        program.end()   # the next run must not find this one


def check_starts_as_icon(program, main):
    assert main["class"] == "Wheezle"
    assert main["text"] == "Wheezle"
    assert number(main, "iconic") == 1
    assert number(main, "zoomed") == 0
    calls = program.wait_for_calls(0, lambda c: c.function == "user32.ShowWindow")
    assert brief(calls) == [("user32.ShowWindow", (number(main, "hwnd"), SW_MINIMIZE))]


class TestJourneys:
    """One run of the program, started as `wine wheezle.exe` starts it, for
    every test of the class in turn."""

    @pytest.fixture(scope="class", autouse=True)
    def one_run(self, request):
        cls = request.cls
        cls.program = session.start_program()
        try:
            cls.main = cls.program.attach()
            cls.main_hwnd = number(cls.main, "hwnd")
            cls.instance = number(cls.main, "instance")
            session.find_desktop()
            yield
        finally:
            cls.program.end()

    @pytest.fixture(autouse=True)
    def no_dialog_left(self):
        yield
        # A failed check must not leave a dialog open for the next journey.
        for record in session.top_level():
            if record["kind"] == "top" and record["class"] == "#32770":
                session.post(record["text"], "WM_SYSCOMMAND", SC_CLOSE)

    # --- helpers -----------------------------------------------------

    def open_keyboard(self, how=SC_RESTORE):
        """Opens the keyboard dialog by a double-click on the icon or by the
        system command given; returns its record and the calls its opening
        made."""
        mark = self.program.mark()
        if how == "double-click":
            session.click(*want.icon_click_point(window_rect(session.window("main"))), repeat=2)
        else:
            session.post("main", "WM_SYSCOMMAND", how)
        dialog = session.window(want.KEYBOARD_CAPTION)
        calls = self.program.wait_for_calls(mark, lambda c: c.function == "user32.AppendMenuA", 2)
        return dialog, calls

    def close_dialog(self, caption, dialog, how="post"):
        mark = self.program.mark()
        if how == "alt+F4":
            session.keys("alt+F4")
        else:
            session.post(caption, "WM_SYSCOMMAND", SC_CLOSE)
        session.gone(caption)
        calls = self.program.wait_for_calls(mark, lambda c: c.function == "user32.EndDialog")
        assert named(calls, "user32.EndDialog") == [(number(dialog, "hwnd"), 1)]

    def assert_icon_alone(self):
        main = session.window("main")
        assert (number(main, "iconic"), number(main, "zoomed"), number(main, "enabled")) == (1, 0, 1), (
            "the main window is an enabled icon again")
        assert [r["class"] for r in session.top_level() if r["kind"] == "top"] == ["Wheezle"], "no dialog is left open"

    def open_dialogs(self):
        return [r["text"] for r in session.top_level()
                if r["kind"] == "top" and r["class"] == "#32770"]

    def duration_shown(self):
        """The keyboard's scroll bar: its thumb position and its record."""
        bar = session.probe(want.KEYBOARD_CAPTION, "scrollbar %d" % want.IDC_DURATION)[0]
        return number(bar, "pos"), bar

    def check_dialog(self, caption, controls, owner):
        """The open dialog against its template: caption, frame, and each
        control's identifier, class, text, style, place and size, the
        template's dialog units mapped by the dialog's own MapDialogRect."""
        dialog, children = session.dialog(caption)
        assert dialog["text"] == caption
        style = number(dialog, "style")
        assert style & want.DIALOG_STYLE == want.DIALOG_STYLE
        assert style & ~(want.DIALOG_STYLE | ADDED_DIALOG_STYLE) == 0, hex(style)
        assert number(dialog, "exstyle") & ~ADDED_DIALOG_EXSTYLE == 0
        assert number(dialog, "owner") == owner

        maps = session.probe(caption, "map 0 0 %d %d" % want.DIALOG_SIZE,
                             *["map %d %d %d %d" % c.rect for c in controls])
        assert all(number(m, "ok") for m in maps), "MapDialogRect works on the dialog"
        size, maps = maps[0], maps[1:]
        client = (number(dialog, "clientwidth"), number(dialog, "clientheight"))
        assert client == (number(size, "pw"), number(size, "ph"))

        assert len(children) == len(controls), [c["text"] for c in children]
        for index, (child, control, mapped) in enumerate(zip(children, controls, maps), 1):
            assert number(child, "id") & 0xFFFF == control.id
            assert child["class"].casefold() == control.window_class.casefold()
            if isinstance(control.text, want.Text):
                assert control.text.matches(child["text"]), "%r is not %s" % (child["text"], control.text.what)
            else:
                assert child["text"] == control.text
            assert number(child, "style") == control.style
            assert number(child, "exstyle") & ~ADDED_CONTROL_EXSTYLE == 0
            left, top = number(child, "left"), number(child, "top")
            got = (left, top, number(child, "right") - left, number(child, "bottom") - top)
            place = (number(mapped, "px"), number(mapped, "py"))
            if control.rect[2:] == (0, 0):
                assert got == place + (want.ICON_SIZE, want.ICON_SIZE)
            else:
                assert got == place + (number(mapped, "pw"), number(mapped, "ph"))
        return dialog, children

    # --- journeys ----------------------------------------------------

    def test_starts_as_an_icon(self):
        check_starts_as_icon(self.program, self.main)

    def test_restore_and_maximise_open_the_keyboard(self):
        cases = [
            ("double-click on the icon", "double-click", "alt+F4"),
            ("SC_RESTORE with low bits", SC_RESTORE | 0x2, "post"),
            ("SC_MAXIMIZE", SC_MAXIMIZE, "post"),
            ("SC_MAXIMIZE with low bits", SC_MAXIMIZE | 0xF, "post"),
        ]
        for number_of_opening, (name, how, close) in enumerate(cases):
            dialog, calls = self.open_keyboard(how)
            dlg = number(dialog, "hwnd")
            bar = number(session.dialog(want.KEYBOARD_CAPTION)[1][-1], "hwnd")
            menu = calls[-1].args[0]
            # No journey before this one has touched the note length.
            assert brief(calls) == ([
                ("user32.DialogBoxParamA", (self.instance, 100, self.main_hwnd, 0)),
                ("user32.SetScrollRange", (bar, SB_CTL) + want.DURATION_RANGE + (0,)),
                ("user32.SetScrollPos", (bar, SB_CTL, want.DURATION_AT_START, 1)),
                ("user32.GetSystemMenu", (dlg, 0)),
                ("user32.AppendMenuA", (menu, 0, want.IDM_HELP)),
                ("user32.AppendMenuA", (menu, 0, want.IDM_ABOUT)),
            ])
            assert number(dialog, "owner") == self.main_hwnd
            main = session.window("main")
            assert (number(main, "iconic"), number(main, "enabled")) == (1, 0), (
                "the icon stays an icon, disabled while the keyboard runs")
            if number_of_opening == 0:
                session.screenshot("keyboard")
            self.close_dialog(want.KEYBOARD_CAPTION, dialog, close)
            self.assert_icon_alone()

    def test_other_system_commands_go_to_the_default_handling(self):
        mark = self.program.mark()
        session.send("main", ("WM_SYSCOMMAND", SC_MINIMIZE, 0))
        self.assert_icon_alone()

        # The default handling of SC_MOVE is the system's move loop.
        session.post("main", "WM_SYSCOMMAND", SC_MOVE)
        moving = session.run_driver("thread", "main")[0]
        for _ in range(50):
            if number(moving, "movesize"):
                break
            moving = session.run_driver("thread", "main")[0]
        assert number(moving, "movesize") == 1, "SC_MOVE starts the system's move loop"
        assert number(moving, "movesizewindow") == self.main_hwnd
        # Escape ends the move; on an icon that was not moved the system
        # then opens the icon's menu, a moment later, which Escape closes in
        # turn.  Settled means neither for a few looks in a row.
        settled = 0
        for _ in range(100):
            state = session.run_driver("thread", "main")[0]
            if number(state, "movesize") or number(state, "menumode"):
                settled = 0
                session.post("main", "WM_KEYDOWN", VK_ESCAPE)
            else:
                settled += 1
                if settled == 3:
                    break
        assert settled == 3, "the move and the icon's menu ended"
        assert named(self.program.calls_since(mark), "user32.DialogBoxParamA") == []
        self.assert_icon_alone()

    def test_keyboard_dialog_matches_its_template(self):
        dialog, _ = self.open_keyboard()
        self.check_dialog(want.KEYBOARD_CAPTION, want.KEYBOARD, self.main_hwnd)
        self.close_dialog(want.KEYBOARD_CAPTION, dialog)

    def test_commands_other_than_a_keys_click_sound_nothing(self):
        dialog, _ = self.open_keyboard()
        _, children = session.dialog(want.KEYBOARD_CAPTION)
        duration, _ = self.duration_shown()
        keys = {number(c, "id"): c for c in children}

        # IDOK and IDCANCEL (Return and Escape), and a key's identifier with
        # a notification code, sound nothing and close nothing.
        mark = self.program.mark()
        session.send(want.KEYBOARD_CAPTION,
                     ("WM_COMMAND", IDOK, 0), ("WM_COMMAND", IDCANCEL, 0),
                     ("WM_COMMAND", wparam(106, 1), "#106"),
                     ("WM_COMMAND", wparam(124, 0x8000), "#124"))
        session.keys("Escape")
        session.click(*centre(keys[101]))
        calls = self.program.wait_for_calls(mark, lambda c: c.function == "kernel32.Beep")
        assert brief(calls) == [("kernel32.Beep", (want.FREQUENCY[101], duration))]
        assert self.open_dialogs() == [want.KEYBOARD_CAPTION]
        self.close_dialog(want.KEYBOARD_CAPTION, dialog)

    def test_scroll_actions_set_the_note_length(self):
        dialog, _ = self.open_keyboard()
        bar = number(session.dialog(want.KEYBOARD_CAPTION)[1][-1], "hwnd")

        # Each action, then a key to hear the length it left: (code, thumb
        # position, the length after it, or None where the bar must stay).
        actions = [
            (SB_LEFT, 0, 50), (SB_LINELEFT, 0, 50), (SB_LINERIGHT, 0, 55),
            (SB_PAGERIGHT, 0, 105), (SB_PAGELEFT, 0, 55), (SB_PAGELEFT, 0, 50),
            (SB_RIGHT, 0, 500), (SB_LINERIGHT, 0, 500), (SB_PAGELEFT, 0, 450),
            (SB_THUMBTRACK, 137, 137), (SB_THUMBPOSITION, 333, 333),
            (SB_ENDSCROLL, 0, None), (SB_LINERIGHT, 77, 338), (SB_LINELEFT, 0, 333),
        ]
        messages, heard, length = [], [], None
        for code, position, after in actions:
            messages += [("WM_HSCROLL", wparam(code, position), "#%d" % want.IDC_DURATION),
                         ("WM_COMMAND", 101, 0)]
            if after is not None:
                heard.append(("user32.SetScrollPos", (bar, SB_CTL, after, 1)))
                length = after
            heard.append(("kernel32.Beep", (want.FREQUENCY[101], length)))
        mark = self.program.mark()
        session.send(want.KEYBOARD_CAPTION, *messages)
        assert brief(self.program.calls_since(mark)) == heard
        assert self.duration_shown()[0] == 333

        # The same with the mouse: an arrow, the trough, the thumb.  Each
        # gesture ends with SB_ENDSCROLL, which must not move the bar again.
        _, children = session.dialog(want.KEYBOARD_CAPTION)
        key = centre(children[0])
        _, info = self.duration_shown()
        assert (number(info, "min"), number(info, "max")) == want.DURATION_RANGE
        middle = (number(info, "top") + number(info, "bottom")) // 2
        left, right = number(info, "left"), number(info, "right")
        arrow = number(info, "arrow")
        gestures = [
            ("right arrow", (right - arrow // 2, middle), 338),
            ("left arrow", (left + arrow // 2, middle), 333),
            ("trough right of the thumb", (right - arrow - 3, middle), 383),
            ("trough left of the thumb", (left + arrow + 3, middle), 333),
        ]
        for name, point, after in gestures:
            mark = self.program.mark()
            session.click(*point)
            session.click(*key)
            calls = self.program.wait_for_calls(mark, lambda c: c.function == "kernel32.Beep")
            assert brief(calls) == ([
                ("user32.SetScrollPos", (bar, SB_CTL, after, 1)),
                ("kernel32.Beep", (want.FREQUENCY[101], after))])

        # Dragging the thumb: every step of the drag moves the bar and the
        # length to the thumb, the release included.
        _, info = self.duration_shown()
        thumb = (left + (number(info, "thumbleft") + number(info, "thumbright")) // 2, middle)
        mark = self.program.mark()
        session.drag(thumb, (thumb[0] + 60, middle))
        session.click(*key)
        calls = self.program.wait_for_calls(mark, lambda c: c.function == "kernel32.Beep")
        positions = [c.args[2] for c in calls if c.function == "user32.SetScrollPos"]
        dragged, moved = self.duration_shown()
        assert number(moved, "thumbleft") > number(info, "thumbleft"), "the thumb stays where it was dropped"
        assert len(positions) >= 2, "thumb tracking and the release"
        assert positions == sorted(positions), "a drag to the right only lengthens"
        assert 333 < dragged <= 500, dragged
        assert positions[-1] == dragged
        assert named(calls, "kernel32.Beep") == [(want.FREQUENCY[101], dragged)]

        # Reopened, the dialog shows the length where it was left.
        self.close_dialog(want.KEYBOARD_CAPTION, dialog)
        dialog, calls = self.open_keyboard()
        assert named(calls, "user32.SetScrollPos")[0][2:] == (dragged, 1)
        assert self.duration_shown()[0] == dragged
        self.close_dialog(want.KEYBOARD_CAPTION, dialog)

    def test_help_and_about(self):
        keyboard, _ = self.open_keyboard()
        kbd = number(keyboard, "hwnd")
        # A length that is neither About's nor the starting one.
        session.send(want.KEYBOARD_CAPTION,
                     ("WM_HSCROLL", wparam(SB_THUMBPOSITION, 123), "#%d" % want.IDC_DURATION))

        menu = session.probe(want.KEYBOARD_CAPTION, "menu")[1:]
        assert [(number(i, "id"), i["text"], number(i, "state")) for i in menu[-2:]] == [
            (want.IDM_HELP, "&Help", 0), (want.IDM_ABOUT, "&About", 0)]
        assert not number(menu[-3], "state") & MF_SEPARATOR, "no separator before them"
        assert [number(i, "id") for i in menu].count(want.IDM_HELP) == 1, (
            "a new menu for every opening, the commands added once")

        mark = self.program.mark()
        session.keys("alt+space", "End", "Up", "Return")      # the menu's last but one
        help_dialog, help_controls = self.check_dialog(want.HELP_CAPTION, want.HELP, kbd)
        session.screenshot("help")
        assert number(session.window(want.KEYBOARD_CAPTION), "enabled") == 0
        self.assert_stays_open(want.HELP_CAPTION)
        session.click(*centre(help_controls[4]))
        session.gone(want.HELP_CAPTION)
        session.post(want.KEYBOARD_CAPTION, "WM_SYSCOMMAND", want.IDM_HELP)
        second = session.window(want.HELP_CAPTION)
        self.close_dialog(want.HELP_CAPTION, second, "alt+F4")
        calls = brief(self.program.calls_since(mark))
        assert calls == ([
            ("user32.DialogBoxParamA", (self.instance, 500, kbd, 0)),
            ("user32.EndDialog", (number(help_dialog, "hwnd"), 1)),
            ("user32.DialogBoxParamA", (self.instance, 500, kbd, 0)),
            ("user32.EndDialog", (number(second, "hwnd"), 1)),
        ])

        openings = [
            (lambda: session.keys("alt+space", "End", "Return"), "left ok"),
            (lambda: session.post(want.KEYBOARD_CAPTION, "WM_SYSCOMMAND", want.IDM_ABOUT), "right ok"),
            (lambda: session.post(want.KEYBOARD_CAPTION, "WM_SYSCOMMAND", want.IDM_ABOUT), "Close"),
        ]
        for index, (open_about, close) in enumerate(openings):
            mark = self.program.mark()
            open_about()
            about = session.window(want.ABOUT_CAPTION)
            calls = self.program.wait_for_calls(mark, lambda c: c.function == "kernel32.Beep")
            assert brief(calls) == ([("user32.DialogBoxParamA", (self.instance, 300, kbd, 0)),
                              ("kernel32.Beep", want.ABOUT_TONE)]), "a greeting at every opening"
            if index == 0:
                _, about_controls = self.check_dialog(want.ABOUT_CAPTION, want.ABOUT, kbd)
                session.screenshot("about")
                self.assert_stays_open(want.ABOUT_CAPTION)
            if close == "Close":
                self.close_dialog(want.ABOUT_CAPTION, about)
            else:
                session.click(*centre(about_controls[4 if close == "left ok" else 5]))
                session.gone(want.ABOUT_CAPTION)
            assert self.open_dialogs() == [want.KEYBOARD_CAPTION]
            assert number(session.window(want.KEYBOARD_CAPTION), "enabled") == 1

        # The commands are compared whole: masked as the system's own are,
        # 888 and 999 become 880 and 992, which open nothing.
        mark = self.program.mark()
        session.send(want.KEYBOARD_CAPTION, ("WM_SYSCOMMAND", want.IDM_HELP & 0xFFF0, 0),
                     ("WM_SYSCOMMAND", want.IDM_ABOUT & 0xFFF0, 0))
        assert named(self.program.calls_since(mark), "user32.DialogBoxParamA") == []
        assert self.open_dialogs() == [want.KEYBOARD_CAPTION]
        self.close_dialog(want.KEYBOARD_CAPTION, keyboard)

    def check_accessible(self, dialog, tree):
        """The dialog as MSAA shows it against the expected tree: names in
        order, the focus, which objects are focusable, roles (Wine's or the
        documented ones)."""
        seen = session.accessible(tree.name)
        assert seen["client"]["name"] == tree.name
        assert number(seen["client"], "role") in (reader.MSAA_ROLE["dialog"], reader.MSAA_CLIENT)
        assert len(seen["children"]) == len(tree.children), seen["children"]
        for index, (got, node) in enumerate(zip(seen["children"], tree.children), 1):
            assert number(got, "id") & 0xFFFF == node.id
            assert node.name_matches(got["name"]), got["name"]
            # Wine: every control's role is ROLE_SYSTEM_CLIENT.
            assert number(got, "role") in (reader.MSAA_ROLE[node.role], reader.MSAA_CLIENT)
            state = number(got, "state")
            if node.focusable:
                assert state & reader.STATE_FOCUSABLE, hex(state)
            assert bool(state & reader.STATE_FOCUSED) == (node.id == tree.focus_on_opening), hex(state)
        assert number(seen["focus"], "id") == tree.focus_on_opening
        assert number(seen["focus"], "state") & reader.STATE_FOCUSED == reader.STATE_FOCUSED
        return seen

    def test_what_a_screen_reader_reads(self):
        keyboard, _ = self.open_keyboard()
        self.check_accessible("keyboard", reader.TREES["keyboard"])
        events = session.focus_events(want.KEYBOARD_CAPTION, len(reader.TAB_NAMES),
                                      lambda: session.keys(*["Tab"] * len(reader.TAB_NAMES)))
        assert [e["name"] for e in events] == reader.TAB_NAMES
        assert [number(e, "ctrlid") for e in events] == want.TAB_ORDER[1:] + want.TAB_ORDER[:1]
        assert all(number(e, "state") & reader.STATE_FOCUSED for e in events), events
        session.post(want.KEYBOARD_CAPTION, "WM_SYSCOMMAND", want.IDM_HELP)
        session.window(want.HELP_CAPTION)
        seen = self.check_accessible("help", reader.TREES["help"])
        lines = [c["name"] for c, node in zip(seen["children"], reader.TREES["help"].children)
                 if node.role == "static text"]
        assert lines == ([c.text for c in want.HELP if c.style == want.STATIC_TEXT]), "Help reads line by line"
        help_dialog = session.window(want.HELP_CAPTION)
        self.close_dialog(want.HELP_CAPTION, help_dialog)
        session.post(want.KEYBOARD_CAPTION, "WM_SYSCOMMAND", want.IDM_ABOUT)
        about = session.window(want.ABOUT_CAPTION)
        self.check_accessible("about", reader.TREES["about"])
        self.close_dialog(want.ABOUT_CAPTION, about)
        self.close_dialog(want.KEYBOARD_CAPTION, keyboard)

    def assert_stays_open(self, caption):
        """IDOK and IDCANCEL are not how Help or About end."""
        mark = self.program.mark()
        session.send(caption, ("WM_COMMAND", IDOK, 0), ("WM_COMMAND", IDCANCEL, 0))
        assert caption in self.open_dialogs()
        assert named(self.program.calls_since(mark), "user32.EndDialog") == []

    def test_close_on_the_icon_ends_the_program(self):
        session.post("main", "WM_SYSCOMMAND", SC_CLOSE)
        assert self.program.wait() == 0
        assert ([r for r in session.top_level() if r["kind"] == "top"]) == []
