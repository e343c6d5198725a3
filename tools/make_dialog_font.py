#!/usr/bin/python3
"""The dialog font as a bitmap font: Liberation Sans Regular rasterised by
FreeType at the platform's size for 8 pt at each pixel scale, written as a
C++ source that the layer compiles in.

usage: make_dialog_font.py LIBERATION_SANS_TTF OUT_CPP

For each scale 1..4 the em is round(8 * 96 * scale / 72) pixels.  Each of
the 256 Windows-1252 bytes is loaded hinted (FreeType's default load) and
rendered anti-aliased (its normal render mode); the source keeps the
glyph's hinted advance (26.6 pixels), its bitmap's offset from the pen and
the baseline, and its coverage (0..255, row by row).  Bytes the code page
leaves undefined show '?'; the soft hyphen shows nothing and takes no room.
Pairs of bytes whose glyphs the face kerns keep that kerning (26.6 pixels,
unfitted, as FreeType scales the face's kerning table).  The face's ascent
and descent at the size (its design values scaled, rounded up to whole
pixels) give the font's height.  How texts are laid out from these is
platform/font/dialog_font.cpp's business.
"""
import os
import sys
from ctypes import byref

import freetype

SCALES = (1, 2, 3, 4)
SOFT_HYPHEN = 0xAD
UNDEFINED = (0x81, 0x8D, 0x8F, 0x90, 0x9D)


def code_point(byte):
    """The character a Windows-1252 byte stands for."""
    if byte in UNDEFINED:
        return ord("?")
    if byte < 0x80 or byte >= 0xA0:
        return byte
    return ord(bytes([byte]).decode("cp1252"))


def pixel_size(scale):
    """The platform's character height for 8 pt at 96 dpi, times the scale."""
    return int(8 * 96 * scale / 72 + 0.5)


def mul_fix(a, b):
    """FreeType's FT_MulFix: a * b / 65536, rounded half away from zero."""
    product = (abs(a) * abs(b) + 0x8000) >> 16
    return -product if (a < 0) != (b < 0) else product


def ceil26(value):
    return (value + 63) >> 6


class Glyph:
    def __init__(self):
        self.index = 0
        self.advance = 0
        self.left = self.top = self.width = self.rows = 0
        self.coverage = b""


def load(face, byte):
    glyph = Glyph()
    if byte == SOFT_HYPHEN:
        return glyph
    try:
        face.load_char(code_point(byte), freetype.FT_LOAD_DEFAULT)
        face.glyph.render(freetype.FT_RENDER_MODE_NORMAL)
    except freetype.FT_Exception:
        return glyph
    slot = face.glyph
    bitmap = slot.bitmap
    glyph.index = face.get_char_index(code_point(byte))
    glyph.advance = slot.advance.x
    glyph.left, glyph.top = slot.bitmap_left, slot.bitmap_top
    glyph.width, glyph.rows = bitmap.width, bitmap.rows
    rows = [bytes(bitmap.buffer[y * bitmap.pitch:y * bitmap.pitch + bitmap.width]) for y in range(bitmap.rows)]
    glyph.coverage = b"".join(rows)
    return glyph


def kerning_of(face, first, second):
    """The pair kerning between two glyphs (by their indices), 26.6."""
    # Face.get_kerning takes characters; the pairs here are of glyphs.
    vector = freetype.FT_Vector(0, 0)
    if freetype.FT_Get_Kerning(face._FT_Face, first, second, freetype.FT_KERNING_UNFITTED, byref(vector)):
        return 0
    return vector.x


def cut(path, scale):
    face = freetype.Face(path)
    face.set_pixel_sizes(0, pixel_size(scale))
    y_scale = face.size.y_scale
    ascent = ceil26(mul_fix(face.ascender, y_scale))
    descent = ceil26(mul_fix(face.descender, y_scale))
    glyphs = [load(face, byte) for byte in range(256)]
    pairs = []
    if face.has_kerning:
        for first in range(1, 256):
            for second in range(1, 256):
                kerning = kerning_of(face, glyphs[first].index, glyphs[second].index)
                if kerning:
                    pairs.append((first, second, kerning))
    return pixel_size(scale), ascent, descent, glyphs, pairs


def literal(data):
    return '"' + "".join("\\x%02x" % b for b in data) + '"'


def write(path, cuts):
    out = ["// Made by tools/make_dialog_font.py from Liberation Sans Regular: do not edit.",
           "// These glyphs are a Modified Version of Liberation Sans, and stay under",
           "// its licence, the SIL Open Font License 1.1 (packaging/dialog-font-licence.txt):",
           "// Digitized data copyright (c) 2010 Google Corporation with Reserved Font",
           "// Arimo, Tinos and Cousine.  Copyright (c) 2012 Red Hat, Inc. with Reserved",
           "// Font Name Liberation.",
           '#include "font/font_data.h"', "", "namespace font::data {", "", "namespace {", ""]
    for scale, (em, ascent, descent, glyphs, pairs) in zip(SCALES, cuts):
        out.append("const char kCoverage%d[] =" % scale)
        offsets, offset = [], 0
        for g in glyphs:
            offsets.append(offset)
            offset += len(g.coverage)
            if g.coverage:
                out.append("    " + literal(g.coverage))
        out[-1] += ";" if offset else ""
        if not offset:
            out.append('    "";')
        out.append("const GlyphData kGlyphs%d[256] = {" % scale)
        for g, at in zip(glyphs, offsets):
            out.append("    {%d, %d, %d, %d, %d, %d}," % (g.advance, g.left, g.top, g.width, g.rows, at))
        out.append("};")
        out.append("const KerningData kPairs%d[] = {" % scale)
        for i in range(0, len(pairs), 6):
            out.append("    " + " ".join("{%d, %d, %d}," % p for p in pairs[i:i + 6]))
        if not pairs:
            out.append("    {0, 0, 0},")
        out.append("};")
        out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("const FaceData kFaces[4] = {")
    for scale, (em, ascent, descent, glyphs, pairs) in zip(SCALES, cuts):
        out.append("    {%d, %d, %d, kGlyphs%d, reinterpret_cast<const uint8_t *>(kCoverage%d), kPairs%d, %d},"
                   % (em, ascent, descent, scale, scale, scale, len(pairs)))
    out.append("};")
    out.append("")
    out.append("}  // namespace font::data")
    with open(path + ".new", "w") as f:
        f.write("\n".join(out) + "\n")
    os.replace(path + ".new", path)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    source, target = sys.argv[1:]
    write(target, [cut(source, scale) for scale in SCALES])


if __name__ == "__main__":
    main()
