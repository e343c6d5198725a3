"""The page as a screen reader reads it: the browser's own accessibility
tree (DevTools' Accessibility.getFullAXTree) and its focus, while a person
plays with the keyboard alone.


Opening the keyboard puts the focus on a button named "C" inside a dialog
named "Zib Button Accordion", whose children are the keys by name and the
scroll bar at 250 within 50 to 500; each Tab moves the focus to the next
key by name; Space on the focused element plays it, and a click on a key's
element (a screen reader's press) sounds that key; Help reads line by line,
About is a dialog with its "ok" focused; the mirror adds nothing a sighted
player sees.  The expected tree is the one the Windows build is held to
under Wine (tests/desktop/accessible_tree.py).
"""
import time

from tests.web import browser
from tests.web.browser import wait_for

from tests.desktop import accessible_tree as reader
from tests.web.page_tree import ARIA_ROLE, focus_matches, focus_of, read_tree
from tests.x11 import layout
from tests.desktop import wheezle_tables as want

def wait_focus(p, expected, what):
    try:
        return wait_for(lambda: focus_matches(focus_of(p), expected) or None, what, timeout=10)
    except browser.Failure:
        assert False, "%s: the focus is on %s, not %s" % (what, focus_of(p), expected)


def check_dialog(p, tree_name):
    """The dialog's children against the expected tree, in order."""
    expected = reader.TREES[tree_name]
    tree = read_tree(p)
    dialog = tree.find("dialog", expected.name)
    assert dialog is not None, "no dialog named %r in the page's tree" % expected.name
    children = tree.children(dialog)
    seen = [(tree.role(c), tree.name(c)) for c in children]
    assert len(children) == len(expected.children), (
        "%s: %d children, expected %d: %s" % (tree_name, len(children), len(expected.children), seen))
    for (role, name), node in zip(seen, expected.children):
        assert role == ARIA_ROLE[node.role], "%s: %r is a %s, not a %s" % (tree_name, name, role, node.role)
        assert node.name_matches(name) or (node.role == "scroll bar" and name == ""), (
            "%s: a %s named %r, expected %r" % (tree_name, node.role, name, node.name))
    return tree, dialog, children


def test_what_a_screen_reader_reads(page):
    page.start()
    page.devtools.call("Accessibility.enable")
    icon = page.wait_window("icon")
    page.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    window = page.wait_window("keyboard")
    time.sleep(0.3)
    shot = page.screenshot("accessible-keyboard")

    wait_focus(page, ("button", "C", want.KEYBOARD_CAPTION), "on opening")
    tree, dialog, children = check_dialog(page, "keyboard")
    bar = children[-1]
    value = (int(bar["value"]["value"]), tree.prop(bar, "valuemin"), tree.prop(bar, "valuemax"))
    assert value == reader.BAR_VALUE, "the scroll bar reports %s, not %s" % (value, reader.BAR_VALUE)

    # The mirror is unseen: the screen is the same to the pixel without it.
    page.devtools.evaluate("document.getElementById('access').style.display = 'none', 0")
    time.sleep(0.2)
    bare = page.screenshot("accessible-keyboard-bare")
    page.devtools.evaluate("document.getElementById('access').style.display = '', 0")
    # Hidden, the mirror lost the page's focus; a click on the caption
    # brings it back to the focused key's element.
    page.click(window[0] + window[2] // 2, window[1] + 10)
    difference = (page.pixels(shot, window).astype(int) != page.pixels(bare, window).astype(int)).any(axis=2).sum()
    assert difference == 0, "the mirror shows: %d pixels of the keyboard differ without it" % difference
    wait_focus(page, ("button", "C", want.KEYBOARD_CAPTION), "with the mirror back")

    for index, name in enumerate(reader.TAB_NAMES, 1):
        page.key("Tab")
        wait_focus(page, ("button", name, want.KEYBOARD_CAPTION), "after Tab number %d" % index)
    page.key("shift+Tab")
    wait_focus(page, ("button", want.LABEL[want.TAB_ORDER[-1]], want.KEYBOARD_CAPTION), "after Shift+Tab")
    page.key("Tab")
    wait_focus(page, ("button", "C", want.KEYBOARD_CAPTION), "after Tab round again")

    # A key on the mirror is a key, a click on its element a click.
    expected = [(layout.FREQUENCY[want.TAB_ORDER[0]], 250)]
    page.key("space")
    page.wait_tones(len(expected))
    page.devtools.evaluate("Array.from(document.querySelectorAll('#access [role=button]'))"
                        ".find(e => e.textContent === 'E').click(), 0")
    expected.append((layout.FREQUENCY[109], 250))
    browser.expect_tones(page.wait_tones(len(expected)), expected, "Space and a press on the mirror", page.samples())
    wait_focus(page, ("button", "E", want.KEYBOARD_CAPTION), "after the press on E")

    # Help, from the system menu by keys: each line its own paragraph.
    page.key("alt+space")
    time.sleep(0.3)
    page.key("h")
    page.wait_window("help")
    wait_focus(page, ("button", want.HELP[4].text, want.HELP_CAPTION), "Help opened")
    tree, dialog, children = check_dialog(page, "help")
    lines = [tree.name(c) for c in children if tree.role(c) == "paragraph"]
    assert lines == [c.text for c in want.HELP if c.style == want.STATIC_TEXT], (
        "Help does not read line by line: %s" % lines)
    page.key("space")
    page.gone_window("help")
    wait_focus(page, ("button", "E", want.KEYBOARD_CAPTION), "back on the keyboard after Help")

    page.key("alt+space")
    time.sleep(0.3)
    page.key("a")
    page.wait_window("about")
    wait_focus(page, ("button", "ok", want.ABOUT_CAPTION), "About opened")
    check_dialog(page, "about")
    expected.append(want.ABOUT_TONE)
    page.key("space")
    page.gone_window("about")
    wait_focus(page, ("button", "E", want.KEYBOARD_CAPTION), "back on the keyboard after About")
    browser.expect_tones(page.wait_tones(len(expected)), expected, "the journey", page.samples())
