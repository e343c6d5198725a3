// The dialog font: "MS Sans Serif" 8 pt as every build shows it, a bitmap
// font as the platform's own is.
//
// tools/make_dialog_font.py rasterises Liberation Sans Regular (metric
// compatible with Arial, which keeps dialog texts the width their templates
// were laid out for) with FreeType at build time, at the platform's size
// for 8 pt at each scale, hinted and anti-aliased; the glyphs are compiled
// in.  Nothing is looked up at run time, so a machine without fonts shows
// the same dialogs as any other, and every host draws the same pixels.
//
// Texts are the program's 8-bit strings (Windows-1252), laid out glyph by
// glyph: each pen is the sum of the hinted advances before it with the
// face's pair kerning (unrounded), floored to a pixel; a text's box spans
// from its leftmost ink (or the pen's start) to its rightmost ink or the
// final pen, and from the ascent above the baseline to the descent below.
// The metrics are those Win32 reports for a dialog font: height = ascent +
// descent, average width = the width of "A".."Z" "a".."z" divided by 26,
// plus one, halved.

#include "font/dialog_font.h"

#include <algorithm>

#include "font/font_data.h"

namespace font {

namespace {

int floorPixel(long value26) { return int(value26 >> 6); }

}  // namespace

const DialogFont &DialogFont::at(int scale) {
    static const DialogFont fonts[4] = {DialogFont(data::kFaces[0]), DialogFont(data::kFaces[1]),
                                        DialogFont(data::kFaces[2]), DialogFont(data::kFaces[3])};
    return fonts[std::clamp(scale, 1, 4) - 1];
}

DialogFont::DialogFont(const data::FaceData &face) : face_(face) {
    metrics_.ascent = face.ascent;
    metrics_.height = face.ascent - face.descent;
    const int alphabet = width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    metrics_.averageWidth = (alphabet / 26 + 1) / 2;
}

int DialogFont::emPixels() const { return face_.emPixels; }

long DialogFont::advance(std::string_view text, size_t i) const {
    const auto first = static_cast<uint8_t>(text[i]);
    long step = face_.glyphs[first].advance;
    if (i + 1 >= text.size()) return step;
    const auto second = static_cast<uint8_t>(text[i + 1]);
    const data::KerningData *begin = face_.pairs, *end = face_.pairs + face_.pairCount;
    const data::KerningData *found = std::lower_bound(
        begin, end, data::KerningData{first, second, 0},
        [](const auto &a, const auto &b) { return a.first != b.first ? a.first < b.first : a.second < b.second; });
    if (found != end && found->first == first && found->second == second) step += found->kerning;
    return step;
}

PlacedGlyph DialogFont::glyph(uint8_t byte, int penX) const {
    const data::GlyphData &g = face_.glyphs[byte];
    return PlacedGlyph{penX + g.left, face_.ascent - g.top, g.width, g.rows, face_.coverage + g.coverage};
}

DialogFont::Extent DialogFont::extent(std::string_view text) const {
    long pen = 0;
    Extent e;
    for (size_t i = 0; i < text.size(); ++i) {
        const data::GlyphData &g = face_.glyphs[static_cast<uint8_t>(text[i])];
        const int x = floorPixel(pen) + g.left;
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x + g.width);
        pen += advance(text, i);
    }
    e.right = std::max(e.right, floorPixel(pen));
    return e;
}

int DialogFont::width(std::string_view text) const {
    if (text.empty()) return 0;
    const Extent e = extent(text);
    return e.right - e.left;
}

}  // namespace font
