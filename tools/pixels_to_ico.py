#!/usr/bin/env python3
"""Turns a pixel-art text picture into a 16-colour Windows .ico file.

The picture is 32 lines of 32 characters, one character a pixel; lines that
start with '#' are comments.  Each character names one colour of the
standard 16-colour palette, '.' a transparent pixel:

    k black    M maroon   G green    O olive    N navy     P purple
    T teal     s silver   g grey     r red      l lime     y yellow
    b blue     f fuchsia  a aqua     w white    . transparent

The .ico holds one 32 x 32 image at 4 bits per pixel: a BITMAPINFOHEADER,
the palette, the colour bits bottom-up and the 1-bit transparency mask.
usage: pixels_to_ico.py PICTURE.txt OUT.ico
"""
import struct
import sys

PALETTE = [  # (char, (red, green, blue)) in palette order
    ("k", (0x00, 0x00, 0x00)), ("M", (0x80, 0x00, 0x00)),
    ("G", (0x00, 0x80, 0x00)), ("O", (0x80, 0x80, 0x00)),
    ("N", (0x00, 0x00, 0x80)), ("P", (0x80, 0x00, 0x80)),
    ("T", (0x00, 0x80, 0x80)), ("s", (0xC0, 0xC0, 0xC0)),
    ("g", (0x80, 0x80, 0x80)), ("r", (0xFF, 0x00, 0x00)),
    ("l", (0x00, 0xFF, 0x00)), ("y", (0xFF, 0xFF, 0x00)),
    ("b", (0x00, 0x00, 0xFF)), ("f", (0xFF, 0x00, 0xFF)),
    ("a", (0x00, 0xFF, 0xFF)), ("w", (0xFF, 0xFF, 0xFF)),
]
INDEX = {ch: i for i, (ch, _) in enumerate(PALETTE)}
TRANSPARENT = "."
SIZE = 32


def read_picture(path):
    rows = [line.rstrip("\n") for line in open(path, encoding="ascii")
            if not line.startswith("#") and line.strip()]
    if len(rows) != SIZE:
        raise ValueError("%s: %d rows, expected %d" % (path, len(rows), SIZE))
    for y, row in enumerate(rows):
        if len(row) != SIZE:
            raise ValueError("%s: row %d has %d pixels" % (path, y + 1, len(row)))
        for x, ch in enumerate(row):
            if ch != TRANSPARENT and ch not in INDEX:
                raise ValueError("%s: row %d column %d: unknown colour %r" % (path, y + 1, x + 1, ch))
    return rows


def encode_ico(rows):
    colour = bytearray()
    mask = bytearray()
    for row in reversed(rows):              # DIB rows run bottom-up
        for x in range(0, SIZE, 2):
            hi, lo = (INDEX.get(ch, 0) for ch in row[x:x + 2])
            colour.append(hi << 4 | lo)
        bits = 0
        for ch in row:
            bits = bits << 1 | (ch == TRANSPARENT)
        mask += bits.to_bytes(SIZE // 8, "big")   # 32 bits: already 4-byte aligned
    palette = b"".join(bytes((b, g, r, 0)) for _, (r, g, b) in PALETTE)
    # The height counts the colour bits and the mask together.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0,
                         len(colour) + len(mask), 0, 0, 16, 0)
    image = header + palette + bytes(colour) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    try:
        data = encode_ico(read_picture(sys.argv[1]))
    except (OSError, ValueError) as error:
        sys.exit("pixels_to_ico: %s" % error)
    with open(sys.argv[2], "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
