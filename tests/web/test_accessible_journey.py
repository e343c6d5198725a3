#!/usr/bin/python3
"""The page as a screen reader reads it: the browser's own accessibility
tree (DevTools' Accessibility.getFullAXTree) and its focus, while a person
plays with the keyboard alone.

usage: web_accessible_journey.py PAGE_DIR SCREENSHOT_DIR

Opening the keyboard puts the focus on a button named "C" inside a dialog
named "Zib Button Accordion", whose children are the keys by name and the
scroll bar at 250 within 50 to 500; each Tab moves the focus to the next
key by name; Space on the focused element plays it, and a click on a key's
element (a screen reader's press) sounds that key; Help reads line by line,
About is a dialog with its "ok" focused; the mirror adds nothing a sighted
player sees.  The expected tree is the one the Windows build is held to
under Wine (tests/desktop/accessible_tree.py).
"""
import sys
import time

from tests.web import browser
from tests.web.browser import check
from tests.web.browser import wait_for

from tests.desktop import accessible_tree as reader
from tests.x11 import layout
from tests.desktop import wheezle_tables as want

# The browser's roles for the tree's.
ARIA_ROLE = {
    "dialog": "dialog",
    "push button": "button",
    "scroll bar": "scrollbar",
    "static text": "paragraph",
    "graphic": "image",
}


class AXTree:
    """One reading of the page's accessibility tree."""

    def __init__(self, nodes):
        self.nodes = {n["nodeId"]: n for n in nodes if not n.get("ignored")}
        self.all = {n["nodeId"]: n for n in nodes}

    @staticmethod
    def role(node):
        return node.get("role", {}).get("value")

    def name(self, node):
        """The node's name; a paragraph's is the text it reads."""
        if self.role(node) == "paragraph":
            return "".join(self.name(c) for c in map(self.all.get, node.get("childIds", []))
                           if c is not None and self.role(c) in ("StaticText", "InlineTextBox"))
        return node.get("name", {}).get("value", "")

    @staticmethod
    def prop(node, name):
        for p in node.get("properties", []):
            if p["name"] == name:
                return p["value"].get("value")
        return None

    def focused(self):
        """The focused element (the document is marked focused too)."""
        found = [n for n in self.nodes.values() if self.prop(n, "focused") and self.role(n) != "RootWebArea"]
        return found[0] if found else None

    def ancestors(self, node):
        out = []
        while node.get("parentId") in self.all:
            node = self.all[node["parentId"]]
            if not node.get("ignored"):
                out.append(node)
        return out

    def find(self, role, name):
        for n in self.nodes.values():
            if self.role(n) == role and self.name(n) == name:
                return n
        return None

    def children(self, node):
        """The unignored children, looking through ignored ones."""
        out = []
        for child in node.get("childIds", []):
            c = self.all.get(child)
            if c is None:
                continue
            if c.get("ignored") or self.role(c) in ("generic", "none"):
                out += self.children(c)
            else:
                out.append(c)
        return out


def read_tree(p):
    return AXTree(p.devtools.call("Accessibility.getFullAXTree")["nodes"])


def focus_of(p):
    """(role, name, the dialog's name) of the focused node, or None."""
    tree = read_tree(p)
    node = tree.focused()
    if node is None:
        return None
    dialogs = [tree.name(a) for a in tree.ancestors(node) if tree.role(a) == "dialog"]
    return (tree.role(node), tree.name(node), dialogs[0] if dialogs else None)


def focus_matches(found, expected):
    """expected: (role, name, dialog), the name a str or a Text."""
    if found is None:
        return False
    role, name, dialog = expected
    named = name.matches(found[1]) if isinstance(name, want.Text) else found[1] == name
    return found[0] == role and named and found[2] == dialog


def wait_focus(p, expected, what):
    try:
        return wait_for(lambda: focus_matches(focus_of(p), expected) or None, what, timeout=10)
    except browser.Failure:
        check(False, "%s: the focus is on %s, not %s" % (what, focus_of(p), expected))


def check_dialog(p, tree_name):
    """The dialog's children against the expected tree, in order."""
    expected = reader.TREES[tree_name]
    tree = read_tree(p)
    dialog = tree.find("dialog", expected.name)
    check(dialog is not None, "no dialog named %r in the page's tree" % expected.name)
    children = tree.children(dialog)
    seen = [(tree.role(c), tree.name(c)) for c in children]
    check(len(children) == len(expected.children),
          "%s: %d children, expected %d: %s" % (tree_name, len(children), len(expected.children), seen))
    for (role, name), node in zip(seen, expected.children):
        check(role == ARIA_ROLE[node.role], "%s: %r is a %s, not a %s" % (tree_name, name, role, node.role))
        check(node.name_matches(name) or (node.role == "scroll bar" and name == ""),
              "%s: a %s named %r, expected %r" % (tree_name, node.role, name, node.name))
    return tree, dialog, children


def journey(p):
    p.start()
    p.devtools.call("Accessibility.enable")
    icon = p.wait_window("icon")
    p.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    window = p.wait_window("keyboard")
    time.sleep(0.3)
    shot = p.screenshot("accessible-keyboard")

    wait_focus(p, ("button", "C", want.KEYBOARD_CAPTION), "on opening")
    tree, dialog, children = check_dialog(p, "keyboard")
    bar = children[-1]
    value = (int(bar["value"]["value"]), tree.prop(bar, "valuemin"), tree.prop(bar, "valuemax"))
    check(value == reader.BAR_VALUE, "the scroll bar reports %s, not %s" % (value, reader.BAR_VALUE))

    # The mirror is unseen: the screen is the same to the pixel without it.
    p.devtools.evaluate("document.getElementById('access').style.display = 'none', 0")
    time.sleep(0.2)
    bare = p.screenshot("accessible-keyboard-bare")
    p.devtools.evaluate("document.getElementById('access').style.display = '', 0")
    # Hidden, the mirror lost the page's focus; a click on the caption
    # brings it back to the focused key's element.
    p.click(window[0] + window[2] // 2, window[1] + 10)
    difference = (p.pixels(shot, window).astype(int) != p.pixels(bare, window).astype(int)).any(axis=2).sum()
    check(difference == 0, "the mirror shows: %d pixels of the keyboard differ without it" % difference)
    wait_focus(p, ("button", "C", want.KEYBOARD_CAPTION), "with the mirror back")

    for index, name in enumerate(reader.TAB_NAMES, 1):
        p.key("Tab")
        wait_focus(p, ("button", name, want.KEYBOARD_CAPTION), "after Tab number %d" % index)
    p.key("shift+Tab")
    wait_focus(p, ("button", want.LABEL[want.TAB_ORDER[-1]], want.KEYBOARD_CAPTION), "after Shift+Tab")
    p.key("Tab")
    wait_focus(p, ("button", "C", want.KEYBOARD_CAPTION), "after Tab round again")

    # A key on the mirror is a key, a click on its element a click.
    expected = [(layout.FREQUENCY[want.TAB_ORDER[0]], 250)]
    p.key("space")
    p.wait_tones(len(expected))
    p.devtools.evaluate("Array.from(document.querySelectorAll('#access [role=button]'))"
                        ".find(e => e.textContent === 'E').click(), 0")
    expected.append((layout.FREQUENCY[109], 250))
    browser.expect_tones(p.wait_tones(len(expected)), expected, "Space and a press on the mirror", p.samples())
    wait_focus(p, ("button", "E", want.KEYBOARD_CAPTION), "after the press on E")

    # Help, from the system menu by keys: each line its own paragraph.
    p.key("alt+space")
    time.sleep(0.3)
    p.key("h")
    p.wait_window("help")
    wait_focus(p, ("button", want.HELP[4].text, want.HELP_CAPTION), "Help opened")
    tree, dialog, children = check_dialog(p, "help")
    lines = [tree.name(c) for c in children if tree.role(c) == "paragraph"]
    check(lines == [c.text for c in want.HELP if c.style == want.STATIC_TEXT],
          "Help does not read line by line: %s" % lines)
    p.key("space")
    p.gone_window("help")
    wait_focus(p, ("button", "E", want.KEYBOARD_CAPTION), "back on the keyboard after Help")

    p.key("alt+space")
    time.sleep(0.3)
    p.key("a")
    p.wait_window("about")
    wait_focus(p, ("button", "ok", want.ABOUT_CAPTION), "About opened")
    check_dialog(p, "about")
    expected.append(want.ABOUT_TONE)
    p.key("space")
    p.gone_window("about")
    wait_focus(p, ("button", "E", want.KEYBOARD_CAPTION), "back on the keyboard after About")
    browser.expect_tones(p.wait_tones(len(expected)), expected, "the journey", p.samples())


if __name__ == "__main__":
    sys.exit(browser.run(journey, sys.argv[1], "web-accessible", sys.argv[2]))
