"""Where things are on the screen: the keyboard dialog's template (from
res/WHEEZLE.rc) turned into screen points the way the dialog manager
places controls, from the dialog font's base units, and the pitch each
key should sound."""

KEYBOARD_DLU = (160, 100)
HELP_DLU = (160, 100)
ABOUT_DLU = (160, 100)

# id: (label, x, y, cx, cy) in dialog units, as the template has them.
KEYS = {
    101: ("C", 0, 0, 40, 14), 105: ("D", 39, 0, 40, 14), 109: ("E", 79, 0, 40, 14), 113: ("F", 118, 0, 40, 14),
    102: ("G", 0, 14, 40, 14), 106: ("A", 39, 14, 40, 14), 110: ("B-", 79, 14, 40, 14), 114: ("B", 118, 14, 40, 14),
    103: ("c", 0, 27, 40, 14), 107: ("d", 39, 27, 40, 14), 111: ("e", 79, 27, 40, 14), 115: ("f", 118, 27, 40, 14),
    104: ("g", 0, 41, 40, 14), 108: ("a", 39, 41, 40, 14), 112: ("b-", 79, 41, 40, 14), 116: ("b", 118, 41, 40, 14),
    117: ("C", 0, 54, 40, 14), 119: ("D", 39, 54, 40, 14), 121: ("E", 79, 54, 40, 14), 123: ("F", 118, 54, 40, 14),
    118: ("G", 0, 68, 40, 14), 120: ("A", 39, 68, 40, 14), 122: ("B-", 79, 68, 40, 14), 124: ("B", 118, 68, 40, 14),
}
# Tab order is the template's order of the keys.
TAB_ORDER = [101, 105, 109, 113, 102, 106, 110, 114, 103, 107, 111, 115,
             104, 108, 112, 116, 117, 119, 121, 123, 118, 120, 122, 124]

FREQUENCY = {
    101: 262, 102: 391, 103: 522, 104: 780, 105: 293, 106: 440, 107: 586, 108: 880,
    109: 329, 110: 465, 111: 657, 112: 932, 113: 348, 114: 493, 115: 696, 116: 988,
    117: 1045, 118: 1561, 119: 1173, 120: 1760, 121: 1314, 122: 1864, 123: 1392, 124: 1974,
}

DURATION_BAR = (7, 87, 137, 10)
HELP_DONE = (0, 81, 160, 14)
ABOUT_LEFT_OK = (6, 11, 40, 14)


def mul_div(a, b, c):
    """MulDiv for the positive values used here: a * b / c, rounded."""
    return (a * b + c // 2) // c


class Dialog:
    """A dialog on the screen: its window rect, and its client area derived
    from the template's size in dialog units.  The frame is as thick on
    every side, the caption bar sits on top inside it."""

    def __init__(self, window, size_dlu, average_width, height):
        self.bx, self.by = average_width, height
        x, y, w, h = window
        cw, ch = self.to_pixels(size_dlu[0], size_dlu[1])
        border = (w - cw) // 2
        self.client = (x + border, y + h - border - ch, cw, ch)
        self.window = window
        self.caption_height = h - 2 * border - ch
        self.border = border

    def to_pixels(self, dx, dy):
        return mul_div(dx, self.bx, 4), mul_div(dy, self.by, 8)

    def rect(self, x, y, cx, cy):
        """A control's rect on the screen."""
        px, py = self.to_pixels(x, y)
        pw, ph = self.to_pixels(cx, cy)
        return (self.client[0] + px, self.client[1] + py, pw, ph)

    def point(self, x, y, cx, cy, fx=0.5, fy=0.5):
        """A point inside a control, at fractions of its size."""
        rx, ry, rw, rh = self.rect(x, y, cx, cy)
        return (rx + int(rw * fx), ry + int(rh * fy))

    def key(self, ident):
        return self.point(*KEYS[ident][1:])

    def system_menu_box(self):
        """The box at the caption's left."""
        x, y, w, h = self.window
        return (x + self.border + self.caption_height // 2, y + self.border + self.caption_height // 2)


def thumb_centre(bar, position, minimum, maximum):
    """The centre of a horizontal scroll bar's thumb on the screen: square
    arrow buttons at both ends, a square thumb between them whose left edge
    travels the rest of the track in proportion to the position."""
    x, y, w, h = bar
    arrow = min(h, w // 2)
    track = w - 2 * arrow
    thumb = min(h, track)
    travel = track - thumb
    left = arrow + mul_div(position - minimum, travel, maximum - minimum)
    return (x + left + thumb // 2, y + h // 2)
