"""The icon, the keyboard and the note length in the web page, used as a
person would: the same journey as the native build's (tests/x11).


The icon stands at the canvas's bottom left with its caption; a
double-click opens the keyboard just above it (left 6, its bottom 3 pixels
above the canvas's, as the platform places it); clicks on keys of the top, a middle
and the bottom row sound their pitches, also when the clicks come faster
than the notes; TAB moves along the keys (the browser's focus follows onto
the accessible mirror's key) and Space and Return play the focused one; dragging the thumb past
the left end makes the next note 50 ms long, a click in the trough adds a
page (50 ms); Alt+F4 closes the keyboard; the icon's menu closes the
program with status 0 and the page says so.  Every tone is measured in
the sound server's recording: pitch within 0.5 Hz, length within one
render quantum, no click at either end.  A click on a key starts its tone
before the key's repaint is put on the canvas, and the repaint follows
before anything else happens.
"""
import time

from tests.web import browser

from tests.x11 import layout
from tests.desktop.screen_reading import icon_shows_its_caption

# Records, in order, each release of a button, each tone's start() and each
# put of pixels on the canvas.
RECORD_ORDER = """
window.wheezleOrder = [];
window.addEventListener('pointerup', () => wheezleOrder.push('up'), true);
const start = AudioBufferSourceNode.prototype.start;
AudioBufferSourceNode.prototype.start = function(...args) {
    wheezleOrder.push('start');
    return start.apply(this, args);
};
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    wheezleOrder.push('pixels');
    return put.apply(this, args);
};
0
"""


def tone_before_repaint(page, keyboard, key):
    """A click on key: after its release the tone starts, then the key's
    repaint is put on the canvas, before anything else happens."""
    page.devtools.evaluate(RECORD_ORDER)
    page.click(*keyboard.key(key))
    browser.wait_for(lambda: (lambda o: o if "start" in o else None)(page.devtools.evaluate("window.wheezleOrder")),
                     "the tone's start")
    time.sleep(0.2)
    order = page.devtools.evaluate("window.wheezleOrder")
    after = order[order.index("up") + 1:] if "up" in order else []
    assert after[:2] == ["start", "pixels"], (
        "after the release: %s, not the tone's start and then the key's repaint (all: %s)" % (after, order))

def test_the_icon_the_keyboard_and_the_note_length(page):
    page.start()
    icon = page.wait_window("icon")
    width, height = page.canvas_size()
    assert icon[0] == 0 and icon[1] + icon[3] == height, "the icon is at %s, not at the bottom left" % (icon,)
    shot = page.screenshot("icon")
    icon_shows_its_caption(page.pixels(shot, (0, 0) + tuple(page.desk.size)), icon)

    page.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    window = page.wait_window("keyboard")
    # As the platform places it: its template position from the icon's
    # client origin, moved up to lie on the screen, its bottom a frame's
    # width (3) above the screen's.
    assert window[0] == 6 and window[1] + window[3] == height - 3, (
        "the keyboard opened at %s, not just above the icon" % (window,))
    keyboard = layout.Dialog(window, layout.KEYBOARD_DLU, *browser.BASE_UNITS)
    assert keyboard.client[2] == 240 and keyboard.client[3] == 150, (
        "the keyboard's client area is %dx%d, not 160x100 dialog units at 6x12" % keyboard.client[2:])
    time.sleep(0.3)
    page.screenshot("keyboard")

    tone_before_repaint(page, keyboard, 110)
    page.wait_tones(1)
    expected = [(layout.FREQUENCY[110], 250)]
    for key in (109, 108, 124):
        page.click(*keyboard.key(key))
        expected.append((layout.FREQUENCY[key], 250))
        page.wait_tones(len(expected))
    for key in (101, 114, 120):
        page.click(*keyboard.key(key))
        expected.append((layout.FREQUENCY[key], 250))
    page.wait_tones(len(expected))

    after = layout.TAB_ORDER[(layout.TAB_ORDER.index(120) + 1) % len(layout.TAB_ORDER)]
    page.key("Tab", "space")
    expected.append((layout.FREQUENCY[after], 250))
    page.wait_tones(len(expected))
    after2 = layout.TAB_ORDER[(layout.TAB_ORDER.index(after) + 1) % len(layout.TAB_ORDER)]
    page.key("Tab", "Return")
    expected.append((layout.FREQUENCY[after2], 250))
    page.wait_tones(len(expected))
    # The browser's focus follows the core's onto the accessible mirror's
    # element of the focused key, and never leaves the page's own.
    focused = page.devtools.evaluate("document.activeElement && document.activeElement.closest('#access') &&"
                                  " document.activeElement.textContent")
    assert focused == layout.KEYS[after2][0], ("TAB moved the browser's focus to %r, not to the key %r"
            % (focused, layout.KEYS[after2][0]))

    bar = keyboard.rect(*layout.DURATION_BAR)
    thumb = layout.thumb_centre(bar, 250, 50, 500)
    page.drag(thumb[0], thumb[1], bar[0] - 40, thumb[1])
    time.sleep(0.2)
    page.screenshot("keyboard-short")
    page.click(*keyboard.key(106))
    expected.append((440, 50))
    page.wait_tones(len(expected))
    page.click(bar[0] + bar[2] * 3 // 4, bar[1] + bar[3] // 2)
    time.sleep(0.2)
    page.click(*keyboard.key(106))
    expected.append((440, 100))
    browser.expect_tones(page.wait_tones(len(expected)), expected, "keyboard journey", page.samples())

    page.key("alt+F4")
    page.gone_window("keyboard")
    page.wait_window("icon")
    page.click(icon[0] + icon[2] // 2, icon[1] + 16, button=3)
    time.sleep(0.3)
    page.screenshot("icon-menu")
    page.key("c")
    status = page.wait_exit()
    assert status == 0, "exit status %d after closing the icon" % status
    time.sleep(0.3)
    shot = page.screenshot("ended")
    # The page says so in white on the desktop's colour, at its top left.
    words = page.pixels(shot, (page.origin[0] + 10, page.origin[1] + 10, 400, 30)).astype(int)
    assert (words.min(axis=2) > 200).sum() > 100, "the page does not say that the program has ended"
    browser.expect_tones(page.tones(), expected, "keyboard journey, at the end", page.samples())
