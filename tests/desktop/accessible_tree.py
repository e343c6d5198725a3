"""What a screen reader must find in Wheezle's dialogs: each dialog and its
controls with their roles, names and states, the scroll bar's value, and
where the focus stands on opening.  Every build is held to it: the Windows
build under Wine through MSAA, the page through the browser's tree.

Roles and states are as Windows documents them for the standard controls.
Wine exposes less, and the reference test says where (WINE_LESS): every
control's client object answers ROLE_SYSTEM_CLIENT instead of its own role,
no push button is marked as the default one, static controls are marked
focusable rather than read-only, and the scroll bar has no value.
"""
from typing import NamedTuple

from tests.desktop import wheezle_tables as want

# The roles by the names the tests use, with MSAA's numbers.
MSAA_ROLE = {
    "dialog": 18,        # ROLE_SYSTEM_DIALOG
    "push button": 43,   # ROLE_SYSTEM_PUSHBUTTON
    "scroll bar": 3,     # ROLE_SYSTEM_SCROLLBAR
    "static text": 41,   # ROLE_SYSTEM_STATICTEXT
    "graphic": 40,       # ROLE_SYSTEM_GRAPHIC
}
MSAA_CLIENT = 10         # ROLE_SYSTEM_CLIENT, what Wine answers for all of them

# MSAA's state bits the tests read.
STATE_FOCUSED = 0x4
STATE_DEFAULT = 0x100
STATE_FOCUSABLE = 0x100000

ROLE_OF_STYLE = {
    want.PUSH_BUTTON: "push button",
    want.SCROLL_BAR: "scroll bar",
    want.STATIC_TEXT: "static text",
    want.STATIC_ICON: "graphic",
}


class Node(NamedTuple):
    id: int
    role: str
    name: object      # a str, or a wheezle_tables.Text
    focusable: bool

    def name_matches(self, name):
        if isinstance(self.name, want.Text):
            return self.name.matches(name)
        return name == self.name


class Tree(NamedTuple):
    name: str             # the dialog's, its caption
    children: list        # Nodes, in the window manager's order (the template's)
    focus_on_opening: int  # the control identifier


def _children(controls):
    # A control's name is its text without the mnemonic ampersand; only
    # push buttons take the focus (the bar is no tab stop, but a click
    # gives it the focus, so it is focusable too).
    return [Node(c.id, ROLE_OF_STYLE[c.style],
                 c.text.replace("&", "") if isinstance(c.text, str) else c.text,
                 c.style in (want.PUSH_BUTTON, want.SCROLL_BAR))
            for c in controls]


TREES = {
    "keyboard": Tree(want.KEYBOARD_CAPTION, _children(want.KEYBOARD), want.TAB_ORDER[0]),
    "help": Tree(want.HELP_CAPTION, _children(want.HELP), want.HELP_DONE),
    "about": Tree(want.ABOUT_CAPTION, _children(want.ABOUT), want.ABOUT_OK[0]),
}

# The scroll bar's value and range, as the program sets them on opening.
BAR_VALUE = (want.DURATION_AT_START,) + want.DURATION_RANGE

# The names each Tab gives the focus, from the first key on: the keys in
# tab order, then round to the first again.
TAB_NAMES = [want.LABEL[key] for key in want.TAB_ORDER[1:]] + [want.LABEL[want.TAB_ORDER[0]]]
