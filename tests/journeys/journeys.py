"""Journeys: what a person does with Wheezle and what must follow, written
once as data (the *.journeys files beside this one) and run against every
build.  This module reads them; runner.py plays them on a build;
journeys_to_cpp.py turns them into a table for the headless host's
runner.

The format, one step a line ('#' starts a comment):

    journey NAME: what it shows, in a sentence
        STEP
        ...

Windows are named icon, keyboard, help, about (captions in
tests/desktop/wheezle_tables.py); controls by their identifiers; points
in dialog units from the dialog's client origin.

  Steps a person takes
    double-click icon
    click icon twice apart MS off DX DY
                                     two clicks on the icon, the second MS
                                     ms after the first and DX, DY screen
                                     pixels off it, after a pause longer
                                     than a double-click
    right-click icon | right-click DIALOG caption
    click icon | middle-click icon | double-right-click icon
    | double-middle-click icon        the other buttons, single and double
    drag icon by DX DY               press on the icon, move DX, DY screen
                                     pixels at a hand's pace, let go
    click DIALOG ID                  the control's middle
    double-click DIALOG ID | right-click DIALOG ID | middle-click DIALOG ID
                                     the other clicks, at the control's middle
    click DIALOG at X Y              a point of the dialog
    drag DIALOG from X Y to X Y      left button, at a hand's pace
    drag DIALOG from X Y via X Y to X Y
                                     the same, by way of a point between
    press-mouse DIALOG ID            the left button pressed on the
                                     control's middle and held down
    press-mouse DIALOG at X Y        the same at a point of the dialog
    release-mouse                    the held button let go where it is
    click menu TEXT                  an item of the open popup menu, as shown
                                     (the keyboard's own additions: Help, About)
    press KEY...                     xdotool names: space Return Escape Tab
                                     shift+Tab alt+space alt+F4 F10 h a c ...
    hold KEY MS                      the key held down MS ms, long enough
                                     for the keyboard's own repeat, then
                                     let go
    wait MS                          nothing done for MS ms (a button or a
                                     key held goes on being held)
    screenshot LABEL                 a picture, where the build can take one
  What must follow
    expect window NAME | expect no window NAME
    expect placed DIALOG left X bottom Y     the window's outer edges, pixels
    expect focus DIALOG ID           where the build lets it be seen
    expect tone HZ MS | expect tone key ID MS
                                     the next tone heard, in order; every
                                     tone a journey makes must be expected
    expect exit STATUS               the program has ended so
    expect menu | expect no menu     a popup menu is shown, or none
    expect icon moved DX DY          the icon stands DX, DY pixels from
                                     where it was before the journey's
                                     first `drag icon`
    expect ticking DIALOG            a timer of a window on the dialog's
                                     thread goes on ticking for a second:
                                     under Wine the driver's probe,
                                     headless a window of the runner's,
                                     natively and on the page the layer's
                                     tick probe, which their runners start
                                     the program with for such a journey
                                     (WHEEZLE_TICK_PROBE, ?tick-probe=)
"""
import glob
import os
import re
from typing import NamedTuple, Optional

HERE = os.path.dirname(os.path.abspath(__file__))

from tests.desktop import wheezle_tables as tables

WINDOWS = ("icon", "keyboard", "help", "about")
DIALOGS = ("keyboard", "help", "about")


class FormatError(Exception):
    pass


class Step(NamedTuple):
    kind: str  # the step's verb: double-click, click, expect-tone, ...
    where: str  # file:line
    source: str  # the step as written
    window: Optional[str] = None  # icon, keyboard, help, about
    control: Optional[int] = None
    point: Optional[tuple] = None  # dialog units
    to: Optional[tuple] = None  # dialog units, for a drag
    via: Optional[tuple] = None  # dialog units, a drag's point between
    keys: tuple = ()
    text: Optional[str] = None  # a menu item as shown, a screenshot's label
    from_bottom: Optional[int] = None  # the menu item's place, 1 = the last
    frequency: Optional[int] = None
    length: Optional[int] = None
    status: Optional[int] = None
    left: Optional[int] = None
    bottom: Optional[int] = None
    apart: Optional[int] = None  # ms between two clicks
    button: Optional[int] = None  # 1 left, 2 middle, 3 right
    count: Optional[int] = None  # clicks in quick succession
    off: Optional[tuple] = None  # pixels the second click is off the first

    def describe(self):
        return "%s `%s`" % (self.where, self.source)


class Journey(NamedTuple):
    name: str
    summary: str
    where: str
    steps: list


def _at_control(w, where):
    """The dialog, the control and its middle (dialog units) that
    `STEP DIALOG ID` names."""
    dialog = _window(w[1], where, DIALOGS)
    ident = _control(dialog, w[2], where)
    return dialog, ident, tables.TEMPLATES[dialog].control(ident).centre()


def _number(word, step):
    if not re.fullmatch(r"-?\d+", word):
        raise FormatError("%s: %r is no number" % (step, word))
    return int(word)


def _window(word, step, allowed=WINDOWS):
    if word not in allowed:
        raise FormatError("%s: %r is none of %s" % (step, word, ", ".join(allowed)))
    return word


def _control(dialog, word, step):
    ident = _number(word, step)
    try:
        tables.TEMPLATES[dialog].control(ident)
    except KeyError:
        raise FormatError("%s: the %s has no control %d" % (step, dialog, ident))
    return ident


# The icon's clicks beyond the two the first journeys needed: (button, count).
ICON_CLICKS = {"click": (1, 1), "middle-click": (2, 1), "double-right-click": (3, 2),
               "double-middle-click": (2, 2)}


# A control's clicks beyond the left button's single one: (button, count).
CONTROL_CLICKS = {"double-click": (1, 2), "right-click": (3, 1), "middle-click": (2, 1)}


def parse_step(words, where, source):
    """One step from its words."""
    make = lambda kind, **fields: Step(kind, where, source, **fields)  # noqa: E731
    w = words
    if w == ["double-click", "icon"]:
        return make("double-click", window="icon")
    if len(w) == 8 and w[:3] == ["click", "icon", "twice"] and w[3] == "apart" and w[5] == "off":
        apart = _number(w[4], where)
        if apart < 0:
            raise FormatError("%s: clicks cannot come %d ms apart" % (where, apart))
        return make("click-twice", window="icon", apart=apart, off=(_number(w[6], where), _number(w[7], where)))
    if w == ["right-click", "icon"]:
        return make("right-click", window="icon")
    if len(w) == 2 and w[1] == "icon" and w[0] in ICON_CLICKS:
        button, count = ICON_CLICKS[w[0]]
        return make("click-icon", window="icon", button=button, count=count)
    if len(w) == 5 and w[:3] == ["drag", "icon", "by"]:
        return make("drag-icon", window="icon", off=(_number(w[3], where), _number(w[4], where)))
    if len(w) == 3 and w[0] == "right-click" and w[2] == "caption":
        return make("right-click", window=_window(w[1], where, DIALOGS))
    if len(w) >= 3 and w[:2] == ["click", "menu"]:
        text = " ".join(w[2:])
        shown = [tables.shown_text(t) for _, t in tables.SYSTEM_MENU_ADDITIONS]
        if text not in shown:
            raise FormatError("%s: by the mouse only the keyboard's own items, %s" % (where, shown))
        return make("click-menu", text=text, from_bottom=len(shown) - shown.index(text))
    if len(w) == 3 and w[0] in CONTROL_CLICKS and w[1] in DIALOGS:
        dialog, ident, point = _at_control(w, where)
        button, count = CONTROL_CLICKS[w[0]]
        return make("click-control", window=dialog, control=ident, button=button, count=count, point=point)
    if len(w) == 3 and w[0] in ("click", "press-mouse"):
        dialog, ident, point = _at_control(w, where)
        return make(w[0], window=dialog, control=ident, point=point)
    if len(w) == 5 and w[0] in ("click", "press-mouse") and w[2] == "at":
        return make(w[0], window=_window(w[1], where, DIALOGS), point=(_number(w[3], where), _number(w[4], where)))
    if len(w) == 8 and w[0] == "drag" and w[2] == "from" and w[5] == "to":
        return make("drag", window=_window(w[1], where, DIALOGS),
                    point=(_number(w[3], where), _number(w[4], where)),
                    to=(_number(w[6], where), _number(w[7], where)))
    if len(w) == 11 and w[0] == "drag" and w[2] == "from" and w[5] == "via" and w[8] == "to":
        return make("drag", window=_window(w[1], where, DIALOGS),
                    point=(_number(w[3], where), _number(w[4], where)),
                    via=(_number(w[6], where), _number(w[7], where)),
                    to=(_number(w[9], where), _number(w[10], where)))
    if len(w) == 2 and w[0] == "wait":
        length = _number(w[1], where)
        if length <= 0:
            raise FormatError("%s: no wait of %d ms" % (where, length))
        return make("wait", length=length)
    if w == ["release-mouse"]:
        return make("release-mouse")
    if len(w) == 3 and w[0] == "hold":
        key_code(w[1], where)
        length = _number(w[2], where)
        if length <= 0:
            raise FormatError("%s: a key cannot be held %d ms" % (where, length))
        return make("hold", keys=(w[1],), length=length)
    if len(w) >= 2 and w[0] == "press":
        for key in w[1:]:
            key_code(key, where)  # every name must be known to every build
        return make("press", keys=tuple(w[1:]))
    if len(w) == 2 and w[0] == "screenshot":
        return make("screenshot", text=w[1])
    if len(w) == 3 and w[:2] == ["expect", "window"]:
        return make("expect-window", window=_window(w[2], where))
    if len(w) == 4 and w[:3] == ["expect", "no", "window"]:
        return make("expect-no-window", window=_window(w[3], where))
    if len(w) == 7 and w[:2] == ["expect", "placed"] and w[3] == "left" and w[5] == "bottom":
        return make("expect-placed", window=_window(w[2], where, DIALOGS),
                    left=_number(w[4], where), bottom=_number(w[6], where))
    if len(w) == 4 and w[:2] == ["expect", "focus"]:
        dialog = _window(w[2], where, DIALOGS)
        return make("expect-focus", window=dialog, control=_control(dialog, w[3], where))
    if len(w) == 4 and w[:2] == ["expect", "tone"]:
        return make("expect-tone", frequency=_number(w[2], where), length=_number(w[3], where))
    if len(w) == 5 and w[:3] == ["expect", "tone", "key"]:
        ident = _number(w[3], where)
        if ident not in tables.FREQUENCY:
            raise FormatError("%s: %d is no key" % (where, ident))
        return make("expect-tone", control=ident, frequency=tables.FREQUENCY[ident],
                    length=_number(w[4], where))
    if len(w) == 3 and w[:2] == ["expect", "ticking"]:
        return make("expect-ticking", window=_window(w[2], where, DIALOGS))
    if w == ["expect", "menu"]:
        return make("expect-menu")
    if w == ["expect", "no", "menu"]:
        return make("expect-no-menu")
    if len(w) == 5 and w[:3] == ["expect", "icon", "moved"]:
        return make("expect-icon-moved", window="icon", off=(_number(w[3], where), _number(w[4], where)))
    if len(w) == 3 and w[:2] == ["expect", "exit"]:
        return make("expect-exit", status=_number(w[2], where))
    raise FormatError("%s: no such step: %s" % (where, source))


def parse(text, filename):
    journeys = []
    for number, raw in enumerate(text.splitlines(), 1):
        where = "%s:%d" % (filename, number)
        line = raw.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        if not line[0].isspace():
            match = re.fullmatch(r"journey ([a-z0-9-]+): (.+)", line)
            if not match:
                raise FormatError("%s: expected `journey NAME: summary`, found %r" % (where, line))
            journeys.append(Journey(match[1], match[2], where, []))
            continue
        if not journeys:
            raise FormatError("%s: a step before the first journey" % where)
        journeys[-1].steps.append(parse_step(line.split(), where, line.strip()))
    for journey in journeys:
        if not journey.steps:
            raise FormatError("%s: journey %s has no steps" % (journey.where, journey.name))
    for journey in journeys:
        _check_held_button(journey)
    return journeys


def _check_held_button(journey):
    """A button pressed is let go within its journey, and pressed once at a
    time: every build's mouse must end the journey as it began."""
    held = None
    for step in journey.steps:
        if step.kind == "press-mouse":
            if held:
                raise FormatError("%s: the button is held down already, since %s" % (step.where, held.where))
            held = step
        elif step.kind == "release-mouse":
            if not held:
                raise FormatError("%s: no button is held down" % step.where)
            held = None
        elif held and step.kind in ("drag", "drag-icon", "click", "click-control", "click-icon", "click-twice",
                                    "double-click", "right-click", "click-menu"):
            raise FormatError("%s: the mouse is busy holding its button since %s" % (step.where, held.where))
    if held:
        raise FormatError("%s: the button pressed here is never let go" % held.where)


def load(directory=HERE):
    """Every journey of the directory's *.journeys files, in file order."""
    journeys = []
    for path in sorted(glob.glob(os.path.join(directory, "*.journeys"))):
        with open(path) as f:
            journeys += parse(f.read(), os.path.basename(path))
    names = [j.name for j in journeys]
    for name in names:
        if names.count(name) > 1:
            raise FormatError("journey %s is written twice" % name)
    return journeys


# ---- keys: the xdotool names the files use, as Win32 virtual keys ----

MODIFIERS = {"shift": 1, "ctrl": 2, "alt": 4}  # host::Modifier's bits
VIRTUAL_KEYS = {"space": 0x20, "Return": 0x0D, "Escape": 0x1B, "Tab": 0x09,
                "Up": 0x26, "Down": 0x28, "Left": 0x25, "Right": 0x27,
                "Home": 0x24, "End": 0x23, "Page_Up": 0x21, "Page_Down": 0x22, "F4": 0x73, "F10": 0x79}


def key_code(name, where="?"):
    """(virtual key, modifier bits) of an xdotool key name."""
    *mods, key = name.split("+")
    bits = 0
    for mod in mods:
        if mod not in MODIFIERS:
            raise FormatError("%s: unknown modifier %r" % (where, mod))
        bits |= MODIFIERS[mod]
    if key in VIRTUAL_KEYS:
        return VIRTUAL_KEYS[key], bits
    if re.fullmatch(r"[a-z0-9]", key):
        return ord(key.upper()), bits
    raise FormatError("%s: unknown key %r" % (where, key))
