"""What Wheezle must show and play, for every test that drives a build:
captions, the keys (identifier, label, pitch), the dialog templates'
controls in dialog units, the system menu's texts, the note-length rules.

Written out from the design's tables rather than read from res/ or src/,
so that the tests hold the program to the design instead of to itself.
"""
import re
from typing import NamedTuple

# ---- windows, by the names the journeys use ----

CAPTIONS = {
    "icon": "Wheezle",
    "keyboard": "Zib Button Accordion",
    "help": "Zib Button Accordion Help",
    "about": "About Wheezle",
}
KEYBOARD_CAPTION = CAPTIONS["keyboard"]
HELP_CAPTION = CAPTIONS["help"]
ABOUT_CAPTION = CAPTIONS["about"]
MAIN_CLASS = "Wheezle"

DIALOG_STYLE = 0x90C800C0  # WS_POPUP|WS_VISIBLE|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT
PUSH_BUTTON = 0x50010000  # WS_CHILD|WS_VISIBLE|WS_TABSTOP|BS_PUSHBUTTON
SCROLL_BAR = 0x50000000  # WS_CHILD|WS_VISIBLE|SBS_HORZ
STATIC_TEXT = 0x50020000  # WS_CHILD|WS_VISIBLE|WS_GROUP|SS_LEFT
STATIC_ICON = 0x50000003  # WS_CHILD|WS_VISIBLE|SS_ICON
ICON_SIZE = 32  # an SS_ICON static of size 0 x 0 takes its icon's size

# ---- identifiers ----

IDM_HELP, IDM_ABOUT = 888, 999
IDC_DURATION = 125
HELP_DONE = 101
ABOUT_OK = (105, 106)
NO_ID = 0xFFFF  # -1 in a template's 16-bit identifier

# ---- sound ----

DURATION_AT_START = 250
DURATION_RANGE = (50, 500)
ABOUT_TONE = (55, 500)
# Measured tones must match within these: pitch in hertz, length in ms.
PITCH_TOLERANCE = 0.5
LENGTH_TOLERANCE = 1.0

# The keyboard, row by row: (identifier, label, frequency in hertz).
KEY_ROWS = [
    [(101, "C", 262), (105, "D", 293), (109, "E", 329), (113, "F", 348)],
    [(102, "G", 391), (106, "A", 440), (110, "B-", 465), (114, "B", 493)],
    [(103, "c", 522), (107, "d", 586), (111, "e", 657), (115, "f", 696)],
    [(104, "g", 780), (108, "a", 880), (112, "b-", 932), (116, "b", 988)],
    [(117, "C", 1045), (119, "D", 1173), (121, "E", 1314), (123, "F", 1392)],
    [(118, "G", 1561), (120, "A", 1760), (122, "B-", 1864), (124, "B", 1974)],
]
# The grid steps unevenly, so some neighbours overlap by a unit.
KEY_COLUMNS_X = [0, 39, 79, 118]
KEY_ROWS_Y = [0, 14, 27, 41, 54, 68]
KEY_SIZE = (40, 14)

FREQUENCY = {key: hz for row in KEY_ROWS for key, _, hz in row}
LABEL = {key: label for row in KEY_ROWS for key, label, _ in row}


class Text(NamedTuple):
    """A text the design leaves to the program's author, checked only for
    what the design does ask of it."""
    what: str
    pattern: str

    def matches(self, text):
        return re.search(self.pattern, text) is not None


class Control(NamedTuple):
    id: int
    window_class: str
    text: object  # a str, or a Text
    style: int
    rect: tuple  # x, y, width, height in dialog units

    def centre(self):
        """The middle of the control, in dialog units (halves dropped)."""
        x, y, w, h = self.rect
        return (x + w // 2, y + h // 2)


class Template(NamedTuple):
    position: tuple  # x, y in dialog units, from the owner's client origin
    size: tuple  # client width and height in dialog units
    controls: list  # in template order

    def control(self, ident):
        for c in self.controls:
            if c.id == ident:
                return c
        raise KeyError("no control %d" % ident)


def _keyboard_controls():
    controls = []
    for row, y in zip(KEY_ROWS, KEY_ROWS_Y):
        for (key, label, _), x in zip(row, KEY_COLUMNS_X):
            controls.append(Control(key, "Button", label, PUSH_BUTTON, (x, y) + KEY_SIZE))
    controls.append(Control(IDC_DURATION, "ScrollBar", "", SCROLL_BAR, (7, 87, 137, 10)))
    return controls


KEYBOARD = _keyboard_controls()
# Tab order is the template's order of the keys; the bar is no tab stop.
TAB_ORDER = [c.id for c in KEYBOARD if c.style == PUSH_BUTTON]

# In template order: the button, drawn at the bottom, stands fifth.
HELP = [
    Control(NO_ID, "Static", "    Notes start at the top and go higher down", STATIC_TEXT, (0, 0, 160, 8)),
    Control(NO_ID, "Static", "    the window. Use the mouse or the return", STATIC_TEXT, (0, 10, 160, 8)),
    Control(NO_ID, "Static", "     key in conjuction with TAB and arrows", STATIC_TEXT, (0, 20, 160, 8)),
    Control(NO_ID, "Static", "   to get around. Close the Wheezle icon to exit.", STATIC_TEXT, (0, 31, 160, 8)),
    Control(HELP_DONE, "Button", Text("a one-line caption", r"^[^\n]+$"), PUSH_BUTTON, (0, 81, 160, 14)),
    Control(NO_ID, "Static", "     Slide bar makes notes longer or shorter.", STATIC_TEXT, (0, 42, 160, 8)),
    Control(NO_ID, "Static", "Wheezle", STATIC_ICON, (61, 54, 0, 0)),
]

# The contact lines are the author's, but must stay clearly fictional.
ABOUT = [
    Control(NO_ID, "Static", "Zibicon", STATIC_ICON, (64, 8, 0, 0)),
    Control(NO_ID, "Static", "Zib Freeware Button Accordion", STATIC_TEXT, (23, 45, 103, 8)),
    Control(NO_ID, "Static", Text("two e-mail addresses at example domains",
                                  r"@example\.(com|org|net)\b.*@example\.(com|org|net)\b"),
            STATIC_TEXT, (0, 78, 160, 8)),
    Control(NO_ID, "Static", Text("a contact line with a 555-01xx number", r"\b555-01\d\d\b"),
            STATIC_TEXT, (0, 86, 154, 12)),
    Control(ABOUT_OK[0], "Button", "ok", PUSH_BUTTON, (6, 11, 40, 14)),
    Control(ABOUT_OK[1], "Button", "ok", PUSH_BUTTON, (106, 11, 40, 14)),
    Control(NO_ID, "Static", Text("the maker's name", r"\S"), STATIC_TEXT, (51, 55, 46, 9)),
    Control(NO_ID, "Static", Text("the maker's postal address", r"\S"), STATIC_TEXT, (16, 67, 117, 8)),
]

TEMPLATES = {
    "keyboard": Template((6, 18), (160, 100), KEYBOARD),
    "help": Template((6, 18), (160, 100), HELP),
    "about": Template((51, 30), (160, 100), ABOUT),
}
DIALOG_SIZE = (160, 100)  # dialog units, all three dialogs

# ---- menus ----

# What the keyboard adds to its system menu, in order, after the system's
# own items; shown without the '&'.
SYSTEM_MENU_ADDITIONS = [(IDM_HELP, "&Help"), (IDM_ABOUT, "&About")]


def shown_text(menu_text):
    return menu_text.replace("&", "")


# ---- the icon ----

# A person double-clicks the icon on its picture: across its middle and
# this far down (or half-way down a shorter icon, such as a minimised
# title bar).
ICON_CLICK_DEPTH = 16


def icon_click_point(rect):
    """Where on the icon (x, y, width, height on the screen) to click."""
    x, y, w, h = rect
    return (x + w // 2, y + min(ICON_CLICK_DEPTH, h // 2))
