"""Where the program's windows are on a desktop that is one picture (the
program on Wayland shows one window, its desktop, with every window of its
own inside), found as a person finds them: by looking.

- A dialog is found by its caption bar (the active or the inactive caption
  colour, as tall as a caption, a long run that ends at the bar's right
  edge) and named by its client area: the template whose push buttons all
  show their raised edges there (light at the top left, black at the
  bottom right) where its template puts them.
- A popup menu is a raised rectangle (light top and left edges, black
  corner at the bottom right) taller and wider than any push button, which
  is no dialog's frame.
- The icon is its cell at the bottom of the desktop: the picture, centred
  in the cell with its caption under it, found as the ink on the desktop
  colour that lies in no dialog and no menu.

Geometry follows the layer's frames: a dialog's frame is 3 pixels a scale
thick, its caption bar the font's height and 4 pixels a scale, the caption
inset 5; an icon's cell is 76 pixels a scale wide, the picture 32 a scale
square, 4 below the cell's top.
"""
import numpy as np

from tests.desktop import wheezle_tables as tables
from tests.desktop.dialog_geometry import mul_div

ACTIVE_CAPTION = (0, 0, 128)
INACTIVE_CAPTION = (128, 128, 128)
DESKTOP = (0, 128, 128)
LIGHT = (223, 223, 223)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
SHADOW = (128, 128, 128)


def _is(pixels, colour):
    return np.all(pixels == np.array(colour, dtype=np.uint8), axis=-1)


class Sight:
    def __init__(self, scale, font_height, base_units):
        self.scale = scale
        self.font_height = font_height
        self.base_units = base_units
        self.border = 3 * scale
        self.bar = font_height + 4 * scale
        self.caption = font_height + 5 * scale

    # ---- dialogs ----

    def client_size(self, name):
        w, h = tables.TEMPLATES[name].size
        return mul_div(w, self.base_units[0], 4), mul_div(h, self.base_units[1], 8)

    def caption_bars(self, pixels):
        """(right edge x, top y) of each caption bar, its right edge seen."""
        bars = []
        long_run = 2 * self.bar
        for colour in (ACTIVE_CAPTION, INACTIVE_CAPTION):
            mask = _is(pixels, colour)
            # Runs of the colour at least long_run long ending at x.
            run = np.zeros(mask.shape, dtype=np.int32)
            run[:, 0] = mask[:, 0]
            for x in range(1, mask.shape[1]):
                run[:, x] = np.where(mask[:, x], run[:, x - 1] + 1, 0)
            ends = (run >= long_run)
            ends[:, :-1] &= ~mask[:, 1:]
            for x in np.nonzero(ends.any(axis=0))[0]:
                column = ends[:, x]
                y = 0
                while y < len(column):
                    if not column[y]:
                        y += 1
                        continue
                    top = y
                    while y < len(column) and column[y]:
                        y += 1
                    if y - top == self.bar:
                        bars.append((int(x) + 1, top))
        return bars

    def dialog_rect(self, name, bar):
        cw, ch = self.client_size(name)
        right, top = bar
        return (right - cw - self.border, top - self.border, cw + 2 * self.border,
                ch + self.caption + 2 * self.border)

    def buttons_shown(self, pixels, name, rect):
        """The share of the template's push buttons that show their raised
        edges where the template puts them in a dialog at rect."""
        x0, y0 = rect[0] + self.border, rect[1] + self.border + self.caption
        buttons = [c for c in tables.TEMPLATES[name].controls if c.style == tables.PUSH_BUTTON]
        height, width = pixels.shape[:2]
        shown = 0
        for c in buttons:
            x, y, w, h = c.rect
            left, top = x0 + mul_div(x, self.base_units[0], 4), y0 + mul_div(y, self.base_units[1], 8)
            right = left + mul_div(w, self.base_units[0], 4) - 1
            bottom = top + mul_div(h, self.base_units[1], 8) - 1
            if not (0 <= left and right < width and 0 <= top and bottom < height):
                continue
            corner = tuple(int(v) for v in pixels[top, left])
            if corner in (LIGHT, BLACK) and tuple(int(v) for v in pixels[bottom, right]) == BLACK \
                    and tuple(int(v) for v in pixels[top + self.scale, right - self.scale]) != BLACK:
                shown += 1
        return shown / len(buttons) if buttons else 0.0

    def dialogs(self, pixels):
        """{name: rect} of the dialogs seen."""
        scored = []
        for bar in self.caption_bars(pixels):
            for name in ("keyboard", "help", "about"):
                rect = self.dialog_rect(name, bar)
                scored.append((self.buttons_shown(pixels, name, rect), name, rect))
        found = {}
        for score, name, rect in sorted(scored, reverse=True):
            if score < 0.5 or name in found or rect in found.values():
                continue
            found[name] = rect
        return found

    # ---- menus ----

    def raised_rects(self, pixels, least):
        """Raised rectangles at least `least` pixels wide and tall whose top
        left corner is seen."""
        light = _is(pixels, LIGHT)
        black = _is(pixels, BLACK)
        white = _is(pixels, WHITE)
        height, width = light.shape
        # How far the light colour runs right of and down from each pixel.
        right = np.zeros(light.shape, dtype=np.int32)
        down = np.zeros(light.shape, dtype=np.int32)
        right[:, -1] = light[:, -1]
        for x in range(width - 2, -1, -1):
            right[:, x] = np.where(light[:, x], right[:, x + 1] + 1, 0)
        down[-1, :] = light[-1, :]
        for y in range(height - 2, -1, -1):
            down[y, :] = np.where(light[y, :], down[y + 1, :] + 1, 0)
        s = self.scale
        found = []
        for y, x in zip(*np.nonzero((right >= least) & (down >= least))):
            w, h = int(right[y, x]), int(down[y, x])
            # The light edge ends in the black one at the bottom right;
            # inside it the white one runs unbroken along the top (two
            # frames side by side break it where the second begins).
            if x + w < width and y + h < height and black[y + h, x + w] and black[y, x + w] \
                    and white[y + s, x + s:x + w - s].all():
                found.append((int(x), int(y), w + 1, h + 1))
        # The same rectangles from their bottom right corner, for those whose
        # top left is hidden (the pointer stands where a menu opened).
        shadow = _is(pixels, SHADOW)
        left = np.zeros(black.shape, dtype=np.int32)
        up = np.zeros(black.shape, dtype=np.int32)
        left[:, 0] = black[:, 0]
        for x in range(1, width):
            left[:, x] = np.where(black[:, x], left[:, x - 1] + 1, 0)
        up[0, :] = black[0, :]
        for y in range(1, height):
            up[y, :] = np.where(black[y, :], up[y - 1, :] + 1, 0)
        for y, x in zip(*np.nonzero((left >= least) & (up >= least))):
            w, h = int(left[y, x]), int(up[y, x])
            # Inside the black edge, the shadow one runs unbroken along the
            # bottom, and the light one ends where the black one begins.
            left_edge = x - w + 1
            if shadow[y - s, left_edge + s:x - s + 1].all() and light[y - 1, left_edge] and \
                    not (x + 1 < width and black[y, x + 1]) and not (y + 1 < height and black[y + 1, x]):
                rect = (int(left_edge), int(y) - h + 1, w, h)
                if rect not in found:
                    found.append(rect)
        return found

    def menus(self, pixels, dialogs):
        """Raised rectangles that are no group of controls within a
        dialog."""
        def inside(r, d):
            return d[0] <= r[0] and d[1] <= r[1] and r[0] + r[2] <= d[0] + d[2] and r[1] + r[3] <= d[1] + d[3]

        least = 3 * self.font_height
        return [r for r in self.raised_rects(pixels, least) if not any(inside(r, d) for d in dialogs.values())]

    # ---- the icon ----

    def icon(self, pixels, covered, picture, anywhere=False):
        """The icon's cell, where its picture (rows of the program's icon
        source, '.' transparent) is seen whole on the desktop colour outside
        the covered rects, in the bottom cell's height of the screen (or,
        anywhere, on the whole screen: an icon moved from its place); None
        where it is not seen whole."""
        s = self.scale
        cell_w = 76 * s
        cell_h = (4 + 32 + 3 + 2 + 3) * s + self.font_height
        opaque = [(y, x) for y, row in enumerate(picture) for x, c in enumerate(row) if c != "."]
        first_row = min(y for y, _ in opaque)
        first_col, last_col = min(x for _, x in opaque), max(x for _, x in opaque)
        height = pixels.shape[0]
        ink = ~_is(pixels, DESKTOP)
        for x, y, w, h in covered:
            ink[max(y, 0):max(y + h, 0), max(x, 0):max(x + w, 0)] = False
        if not anywhere:
            ink[:height - cell_h - 8 * s, :] = False
        ys, xs = np.nonzero(ink)
        if len(ys) == 0:
            return None
        top = int(ys.min())
        columns = np.nonzero(ink[top:top + (32 - first_row) * s, :].any(axis=0))[0]
        left, right = int(columns.min()), int(columns.max()) + 1
        if right - left != (last_col - first_col + 1) * s:
            return None  # partly hidden, or not the icon
        picture_left, picture_top = left - first_col * s, top - first_row * s
        return (picture_left - (cell_w - 32 * s) // 2, picture_top - 4 * s, cell_w, cell_h)
