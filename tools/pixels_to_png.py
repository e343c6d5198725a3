#!/usr/bin/env python3
"""Turns the 32 x 32 pixel-art icon into a square PNG for the desktop's icon
theme (hicolor), at any size, without blurring a pixel.

Only whole-number steps are taken, so that every picture pixel stays a
crisp block of one colour:

  - sizes of 32 and up: the picture enlarged by the largest whole factor
    that fits (nearest neighbour), centred on a transparent canvas; 64, 128
    and 256 are exact (2, 4 and 8 times), 48 is the picture at 1:1 with an
    8-pixel transparent margin;
  - sizes under 32: the picture halved, each 2 x 2 block of pixels becoming
    the colour most of its four pixels have (the block's first such colour
    in reading order on a tie), then centred the same way; 16 is exact, 22
    and 24 are the 16-pixel picture with a 3- or 4-pixel margin.

The picture format and colour letters are those of pixels_to_ico.py.  The
PNG is 8-bit RGBA, transparent where the picture has '.'.
usage: pixels_to_png.py PICTURE.pixels SIZE OUT.png
"""
import collections
import os
import sys

sys.dont_write_bytecode = True          # leave no cache beside the tools
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels_to_ico import PALETTE, TRANSPARENT, read_picture  # noqa: E402
from png import encode_png  # noqa: E402

COLOURS = {ch: rgb + (0xFF,) for ch, rgb in PALETTE}
COLOURS[TRANSPARENT] = (0, 0, 0, 0)


def halve(rows):
    """Each 2 x 2 block becomes its most common colour."""
    out = []
    for y in range(0, len(rows), 2):
        row = []
        for x in range(0, len(rows[y]), 2):
            block = [rows[y][x], rows[y][x + 1], rows[y + 1][x], rows[y + 1][x + 1]]
            counts = collections.Counter(block)
            most = max(counts.values())
            row.append(next(ch for ch in block if counts[ch] == most))
        out.append("".join(row))
    return out


def scaled(rows, size):
    """The picture as size x size RGBA pixels (a list of rows of tuples)."""
    if size < 1:
        raise ValueError("size %d is not a size" % size)
    while len(rows) > size:
        if len(rows) % 2:
            raise ValueError("no whole-number step takes %d pixels to %d" % (len(rows), size))
        rows = halve(rows)
    factor = size // len(rows)
    margin = (size - len(rows) * factor) // 2
    image = [[COLOURS[TRANSPARENT]] * size for _ in range(size)]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            for dy in range(factor):
                top = margin + y * factor + dy
                left = margin + x * factor
                image[top][left:left + factor] = [COLOURS[ch]] * factor
    return image


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    try:
        rows = read_picture(sys.argv[1])
        image = scaled(rows, int(sys.argv[2]))
    except (OSError, ValueError) as error:
        sys.exit("pixels_to_png: %s" % error)
    with open(sys.argv[3], "wb") as out:
        out.write(encode_png(image))


if __name__ == "__main__":
    main()
