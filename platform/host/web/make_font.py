#!/usr/bin/python3
"""The web page's dialog font: Liberation Sans cut down to the characters
of Windows-1252, and a table of how the native host lays those
characters out, so that the page measures every text to the pixel as the
native build does.

usage: make_font.py LIBERATION_SANS_TTF OUT_TTF OUT_TABLE_INC

The native host measures with FreeType, laid out as HarfBuzz shapes these
texts: hinted advances, the font's pair kerning, and a bounding box of
the rendered glyphs.  This script asks the same libraries (FreeType
through python3-freetype, HarfBuzz through its C interface) about the cut
font at the pixel size of each scale, and writes per character its
advance, offset, ink extent and top, and per pair of characters the
kerning HarfBuzz adds to the first one's advance.  The layout rule that
turns those into a width lives in dialog_font.cpp.
"""
import ctypes
import sys
from ctypes import POINTER, Structure, byref, c_int32, c_uint, c_uint32, c_void_p

import freetype
from fontTools import subset

SCALES = (1, 2, 3, 4)
# Windows-1252 leaves these five bytes undefined; the native host shows '?'.
UNDEFINED = (0x81, 0x8D, 0x8F, 0x90, 0x9D)


def character(byte):
    """The Unicode character a Windows-1252 byte stands for, as the native
    host converts it."""
    if byte in UNDEFINED:
        return "?"
    if byte < 0x20:
        return chr(byte)
    return bytes([byte]).decode("cp1252")


def pixel_size(scale):
    """The platform's character height for 8 pt at 96 dpi, times the scale."""
    return int(8 * 96 * scale / 72 + 0.5)


def cut(source, target):
    text = "".join(character(b) for b in range(0x20, 0x100))
    options = subset.Options()
    options.layout_features = ["kern"]
    options.hinting = True
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.drop_tables += ["FFTM"]
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    subset.save_font(font, target, options)


class Position(Structure):
    _fields_ = [("x_advance", c_int32), ("y_advance", c_int32), ("x_offset", c_int32),
                ("y_offset", c_int32), ("reserved", c_uint32)]


class Info(Structure):
    _fields_ = [("codepoint", c_uint32), ("mask", c_uint32), ("cluster", c_uint32),
                ("reserved1", c_uint32), ("reserved2", c_uint32)]


def harfbuzz():
    hb = ctypes.CDLL("libharfbuzz.so.0")
    hb.hb_ft_font_create_referenced.restype = c_void_p
    hb.hb_ft_font_create_referenced.argtypes = [c_void_p]
    hb.hb_ft_font_set_load_flags.argtypes = [c_void_p, ctypes.c_int]
    hb.hb_buffer_create.restype = c_void_p
    hb.hb_buffer_add_utf8.argtypes = [c_void_p, ctypes.c_char_p, ctypes.c_int, c_uint, ctypes.c_int]
    hb.hb_buffer_set_direction.argtypes = [c_void_p, ctypes.c_int]
    hb.hb_shape.argtypes = [c_void_p, c_void_p, c_void_p, c_uint]
    hb.hb_buffer_get_glyph_positions.restype = POINTER(Position)
    hb.hb_buffer_get_glyph_positions.argtypes = [c_void_p, POINTER(c_uint)]
    hb.hb_buffer_get_glyph_infos.restype = POINTER(Info)
    hb.hb_buffer_get_glyph_infos.argtypes = [c_void_p, POINTER(c_uint)]
    hb.hb_buffer_destroy.argtypes = [c_void_p]
    hb.hb_font_destroy.argtypes = [c_void_p]
    return hb


HB_DIRECTION_LTR = 4


def ceil26(value):
    return (value + 63) >> 6


def mul_fix(a, b):
    """FreeType's FT_MulFix: a * b / 65536, rounded half away from zero."""
    product = abs(a) * abs(b)
    result = (product + 0x8000) >> 16
    return -result if (a < 0) != (b < 0) else result


class Face:
    def __init__(self, path, pixels, hb):
        self.hb = hb
        self.face = freetype.Face(path)
        # The native host's size: the em in pixels.
        self.face.set_char_size(0, pixels * 64, 0, 0)
        self.font = hb.hb_ft_font_create_referenced(ctypes.cast(self.face._FT_Face, c_void_p))
        hb.hb_ft_font_set_load_flags(self.font, 0)  # hinted, as the native host loads glyphs
        y_scale = self.face.size.y_scale
        self.ascent = ceil26(mul_fix(self.face.ascender, y_scale))
        self.descent = ceil26(mul_fix(self.face.descender, y_scale))
        self.ink = {}

    def shape(self, text):
        """[(glyph, x_advance, x_offset)] in 26.6 pixels."""
        hb = self.hb
        buffer = hb.hb_buffer_create()
        data = text.encode("utf-8")
        hb.hb_buffer_add_utf8(buffer, data, len(data), 0, -1)
        hb.hb_buffer_set_direction(buffer, HB_DIRECTION_LTR)
        hb.hb_shape(self.font, buffer, None, 0)
        count = c_uint()
        infos = hb.hb_buffer_get_glyph_infos(buffer, byref(count))
        positions = hb.hb_buffer_get_glyph_positions(buffer, byref(count))
        glyphs = [(infos[i].codepoint, positions[i].x_advance, positions[i].x_offset)
                  for i in range(count.value)]
        hb.hb_buffer_destroy(buffer)
        return glyphs

    def glyph_ink(self, glyph):
        """(left, width, top) of the rendered glyph, in pixels."""
        if glyph not in self.ink:
            self.face.load_glyph(glyph, freetype.FT_LOAD_DEFAULT)
            self.face.glyph.render(freetype.FT_RENDER_MODE_NORMAL)
            slot = self.face.glyph
            self.ink[glyph] = (slot.bitmap_left, slot.bitmap.width, slot.bitmap_top)
        return self.ink[glyph]

    def close(self):
        self.hb.hb_font_destroy(self.font)


def table_for(path, scale, hb):
    face = Face(path, pixel_size(scale), hb)
    glyphs = []
    for byte in range(256):
        if byte == 0:  # ends a C string: never measured
            glyphs.append((0, 0, 0, 0, 0))
            continue
        shaped = face.shape(character(byte))
        if len(shaped) != 1:
            raise SystemExit("make_font: byte %#x shapes to %d glyphs" % (byte, len(shaped)))
        glyph, advance, offset = shaped[0]
        left, width, top = face.glyph_ink(glyph)
        glyphs.append((advance, offset, left, width, top))
    pairs = []
    for first in range(0x20, 0x100):
        for second in range(0x20, 0x100):
            shaped = face.shape(character(first) + character(second))
            if len(shaped) != 2:
                raise SystemExit("make_font: %#x %#x shape to %d glyphs" % (first, second, len(shaped)))
            kerning = shaped[0][1] - glyphs[first][0]
            if kerning or shaped[1][1] != glyphs[second][0] or shaped[0][2] != glyphs[first][1]:
                if shaped[1][1] != glyphs[second][0] or shaped[0][2] != glyphs[first][1]:
                    raise SystemExit("make_font: %#x %#x shape beyond pair kerning" % (first, second))
                pairs.append((first, second, kerning))
    metrics = (pixel_size(scale), face.ascent, face.descent)
    face.close()
    return metrics, glyphs, pairs


def write_table(path, tables):
    out = ["// Generated by platform/host/web/make_font.py from the page's font: do not edit.",
           "// For each scale: em in pixels, ascent, descent; per byte: advance and",
           "// offset (26.6 pixels), ink left, ink width, ink top (pixels); pairs",
           "// with kerning (26.6 pixels), sorted.", ""]
    for scale, (metrics, glyphs, pairs) in zip(SCALES, tables):
        out.append("const GlyphLayout kGlyphs%d[256] = {" % scale)
        for i in range(0, 256, 4):
            out.append("    " + " ".join("{%d, %d, %d, %d, %d}," % g for g in glyphs[i:i + 4]))
        out.append("};")
        out.append("const KerningPair kPairs%d[] = {" % scale)
        for i in range(0, len(pairs), 6):
            out.append("    " + " ".join("{%d, %d, %d}," % p for p in pairs[i:i + 6]))
        if not pairs:
            out.append("    {0, 0, 0},")
        out.append("};")
        out.append("")
    out.append("const FontTable kTables[] = {")
    for scale, (metrics, glyphs, pairs) in zip(SCALES, tables):
        out.append("    {%d, %d, %d, kGlyphs%d, kPairs%d, %d}," % (metrics + (scale, scale, len(pairs))))
    out.append("};")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    source, font_out, table_out = sys.argv[1:]
    cut(source, font_out)
    hb = harfbuzz()
    write_table(table_out, [table_for(font_out, scale, hb) for scale in SCALES])


if __name__ == "__main__":
    main()
