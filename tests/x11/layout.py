"""Where things are on the screen, in the shape that the scripts beside the
tests use it (bench/, docs/take_screenshot.py,
tests/package/installed_check.py): the keyboard's keys and the dialogs'
controls from tests/desktop/wheezle_tables.py, placed on the screen by
tests/desktop/dialog_geometry.py from the dialog font's base units.
"""

from tests.desktop import wheezle_tables as tables
from tests.desktop.dialog_geometry import DialogOnScreen, mul_div

KEYBOARD_DLU = tables.TEMPLATES["keyboard"].size
HELP_DLU = tables.TEMPLATES["help"].size
ABOUT_DLU = tables.TEMPLATES["about"].size

# id: (label, x, y, cx, cy) in dialog units, as the template has them.
KEYS = {c.id: (c.text,) + c.rect for c in tables.KEYBOARD if c.id in tables.FREQUENCY}
TAB_ORDER = tables.TAB_ORDER
FREQUENCY = tables.FREQUENCY

DURATION_BAR = tables.TEMPLATES["keyboard"].control(tables.IDC_DURATION).rect
HELP_DONE = tables.TEMPLATES["help"].control(tables.HELP_DONE).rect
ABOUT_LEFT_OK = tables.TEMPLATES["about"].control(tables.ABOUT_OK[0]).rect


class Dialog:
    """A dialog on the screen from its window's rectangle: the client area
    has the template's size at the bottom of a frame as thick on every
    side, the caption bar above it."""

    def __init__(self, window, size_dlu, average_width, height):
        self.on_screen = DialogOnScreen.from_window(window, size_dlu, (average_width, height))
        self.window = window
        self.client = tuple(self.on_screen.client)
        self.border = self.on_screen.frame()
        self.caption_height = self.client[1] - window[1] - self.border

    def to_pixels(self, dx, dy):
        return self.on_screen.to_pixels(dx, dy)

    def rect(self, x, y, cx, cy):
        """A control's rect on the screen."""
        return tuple(self.on_screen.rect((x, y, cx, cy)))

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
