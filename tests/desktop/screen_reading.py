"""What a person reads off the screen, from its pixels: the lines of text
in an open popup menu, which push button shows the dotted focus
rectangle, and whether the icon shows its picture and caption.  Each
works on any build's pictures: they look for ink, not for a particular
look.
"""
import numpy as np

from tests.desktop.xdesktop import crop

# Ink differs from the row's own background by at least this much
# (luminance, 0..255): dark text on a light menu, light text on a lit item.
INK_CONTRAST = 90
# A dotted line alternates at least this many pixels in a row.
DOTTED_RUN = 12


def luminance(pixels):
    return pixels[..., :3].astype(np.int32) @ np.array([299, 587, 114]) // 1000


def text_lines(pixels):
    """The lines of text in a menu's pixels (its frame included), top to
    bottom, as (top, bottom) row ranges within them.  A separator, which
    crosses the menu whole, is no text."""
    lum = luminance(pixels[3:-3, 3:-3])
    lines, start = [], None
    for row_index, row in enumerate(lum):
        values, counts = np.unique(row, return_counts=True)
        background = values[np.argmax(counts)]
        ink = np.count_nonzero(np.abs(row - background) >= INK_CONTRAST)
        is_text = 0 < ink < 0.6 * len(row)
        if is_text and start is None:
            start = row_index
        elif not is_text and start is not None:
            lines.append((start, row_index))
            start = None
    if start is not None:
        lines.append((start, len(lum)))
    # Mnemonic underlines can stand a row apart from their letters: lines of
    # one or two rows are not lines of text.
    return [(top + 3, bottom + 3) for top, bottom in lines if bottom - top >= 3]


def longest_dotted_run(pixels):
    """The longest run of pixels, along any row or column, whose brightness
    goes up and down by turns, as a dotted focus rectangle's does."""
    lum = luminance(pixels)
    best = 0
    for lines in (lum, lum.T):
        for line in lines:
            steps = np.diff(line)
            big = np.abs(steps) >= 60
            turning = big[:-1] & big[1:] & (np.sign(steps[:-1]) != np.sign(steps[1:]))
            run = 0
            for t in turning:
                run = run + 1 if t else 0
                best = max(best, run + 2)
    return best


def shows_focus(pixels, scale=1):
    """Whether a push button's pixels (its rect) show a dotted focus
    rectangle inside.  At pixel scale 2 its dots are 2 pixels long: every
    second pixel is looked at."""
    return longest_dotted_run(pixels[2 * scale:-2 * scale:scale, 2 * scale:-2 * scale:scale]) >= DOTTED_RUN


def icon_shows_its_caption(pixels, icon):
    """The icon's picture on top, its caption as dark ink centred under it."""
    x, y, w, h = icon
    picture = crop(pixels, (x, y, w, min(h, 36)))
    colours = {tuple(p) for row in picture for p in row}
    assert len(colours) >= 4, "the icon's picture has only %d colours" % len(colours)
    below = crop(pixels, (x, y + 34, w, h - 34)).astype(int)
    background = np.median(below.reshape(-1, 3), axis=0)
    ink = np.abs(below - background).sum(axis=2) > 200
    columns = np.flatnonzero(ink.any(axis=0))
    assert len(columns) > 0, "no caption under the icon"
    left, right = columns[0], columns[-1]
    assert right - left >= 20, "the caption is only %d pixels wide" % (right - left + 1)
    centre = (left + right) / 2.0
    assert abs(centre - (w - 1) / 2.0) <= 3, "the caption is not centred under the icon"
