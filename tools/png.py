"""PNG files of plain pixel rows, written with the standard library only:
rows of (r, g, b) or (r, g, b, a) tuples, 8 bits a channel, no filtering."""
import struct
import zlib


def encode_png(image):
    height, width = len(image), len(image[0])
    channels = len(image[0][0])
    raw = bytearray()
    for row in image:
        raw.append(0)                       # filter type: none
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    colour_type = {3: 2, 4: 6}[channels]     # RGB or RGBA
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
