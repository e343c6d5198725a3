"""Dialog units on the screen: where a point given in a dialog's units lies
in screen pixels, from the dialog's client origin and its font's base
units, as the dialog manager maps a template (MulDiv(x, base x, 4),
MulDiv(y, base y, 8)).
"""
from typing import NamedTuple


def mul_div(a, b, c):
    """MulDiv: a * b / c rounded half away from zero."""
    product = a * b
    sign = -1 if (product < 0) != (c < 0) else 1
    return sign * ((abs(product) + abs(c) // 2) // abs(c))


class Rect(NamedTuple):
    x: int
    y: int
    width: int
    height: int

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    def centre(self):
        return (self.x + self.width // 2, self.y + self.height // 2)


class DialogOnScreen:
    """One shown dialog: its window and client rectangles on the screen and
    the base units of its font."""

    def __init__(self, window, client, base_units):
        self.window = Rect(*window)
        self.client = Rect(*client)
        self.base_units = base_units

    @classmethod
    def from_window(cls, window, size_dlu, base_units):
        """For a build that shows only the window's outer rectangle: the
        client area has the template's size and sits at the bottom, inside
        a frame as thick on every side; the caption bar is above it."""
        x, y, w, h = window
        cw = mul_div(size_dlu[0], base_units[0], 4)
        ch = mul_div(size_dlu[1], base_units[1], 8)
        border = (w - cw) // 2
        return cls(window, (x + border, y + h - border - ch, cw, ch), base_units)

    def to_pixels(self, dx, dy):
        return mul_div(dx, self.base_units[0], 4), mul_div(dy, self.base_units[1], 8)

    def point(self, dx, dy):
        """A point given in dialog units from the client origin, on the screen."""
        px, py = self.to_pixels(dx, dy)
        return (self.client.x + px, self.client.y + py)

    def rect(self, dlu_rect):
        x, y, w, h = dlu_rect
        px, py = self.point(x, y)
        pw, ph = self.to_pixels(w, h)
        return Rect(px, py, pw, ph)

    def caption_point(self):
        """The middle of the caption bar, clear of its boxes."""
        return (self.window.x + self.window.width // 2, (self.window.y + self.client.y) // 2)

    def frame(self):
        """The frame's thickness at the sides."""
        return self.client.x - self.window.x
