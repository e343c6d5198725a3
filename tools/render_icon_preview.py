#!/usr/bin/python3
"""Renders a pixel-art icon picture to a PNG for review.

The PNG shows the picture three ways side by side: enlarged 8 times on a
checkerboard (so that transparent pixels stand out), enlarged 8 times on
the silver of a dialog face, and at its real size on that silver, as a
dialog shows it.  The picture format and the colour letters are those of
pixels_to_ico.py, which this tool reads pictures with.
usage: render_icon_preview.py PICTURE.pixels OUT.png
"""
import os
import sys

sys.dont_write_bytecode = True          # leave no cache beside the tools
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels_to_ico import PALETTE, SIZE, TRANSPARENT, read_picture  # noqa: E402
from png import encode_png  # noqa: E402

COLOURS = dict(PALETTE)
SCALE = 8
MARGIN = 16
SILVER = (0xC0, 0xC0, 0xC0)
CHECKS = ((0xFF, 0xFF, 0xFF), (0xA0, 0xA0, 0xFF))   # light, and a blue no icon colour shares
CHECK = 8                                            # checkerboard square, in preview pixels
BACKDROP = (0x40, 0x40, 0x40)


def checker(x, y):
    return CHECKS[(x // CHECK + y // CHECK) % 2]


def silver(x, y):
    return SILVER


def render(rows):
    """Returns the preview as a list of rows of (r, g, b) tuples."""
    big = SIZE * SCALE
    small_panel = SIZE * 3                 # silver square around the 1:1 picture
    width = MARGIN * 4 + big * 2 + small_panel
    height = MARGIN * 2 + big
    image = [[BACKDROP] * width for _ in range(height)]

    def paint(left, top, scale, ground):
        for py in range(SIZE * scale):
            for px in range(SIZE * scale):
                ch = rows[py // scale][px // scale]
                colour = ground(px, py) if ch == TRANSPARENT else COLOURS[ch]
                image[top + py][left + px] = colour

    paint(MARGIN, MARGIN, SCALE, checker)
    paint(MARGIN * 2 + big, MARGIN, SCALE, silver)
    left = MARGIN * 3 + big * 2
    for y in range(MARGIN, MARGIN + small_panel):
        for x in range(left, left + small_panel):
            image[y][x] = SILVER
    paint(left + SIZE, MARGIN + SIZE, 1, silver)
    return image


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    try:
        rows = read_picture(sys.argv[1])
    except (OSError, ValueError) as error:
        sys.exit("render_icon_preview: %s" % error)
    with open(sys.argv[2], "wb") as out:
        out.write(encode_png(render(rows)))


if __name__ == "__main__":
    main()
