// The dialog font of the web host: Liberation Sans (the face the native
// host finds for "MS Sans Serif" on a machine without it), cut to the
// Windows-1252 repertoire, at the platform's size for 8 pt.
//
// Why tables: the native host measures and places text with FreeType's
// hinted glyphs and pair kerning (host/sdl/font.cpp), as HarfBuzz shapes
// these texts.  A browser
// measures with unhinted, fractional advances, and every dialog would then
// come out a pixel or two off.  make_font.py asks the same libraries, at
// build time, about the very font file the page ships, and this file lays
// texts out from its answers by the same rule:
//
//   - each glyph's pen is the sum of the advances before it, each advance
//     with the pair kerning towards its successor (26.6 pixels), plus the
//     glyph's own offset, floored to a pixel;
//   - the text's box runs from the leftmost ink (or the pen's start) to the
//     rightmost ink or the final pen, whichever is further;
//   - its top is the ascent above the baseline, or higher where a glyph's
//     ink reaches above it.
//
// The metrics follow from the table as the native host derives them:
// height = ascent - descent, average width = (width of "A".."Z" "a".."z"
// / 26 + 1) / 2.  A test builds this file natively and compares every
// width with the native host's.

#include "host/web/dialog_font.h"

#include <algorithm>

namespace host::web {

namespace {

#include "dialog_font_table.inc"

constexpr int floorPixel(int value26) { return value26 >> 6; }

}  // namespace

DialogFont::DialogFont(int scale) : table_(&kTables[std::clamp(scale, 1, 4) - 1]) {
    metrics_.ascent = table_->ascent;
    metrics_.height = table_->ascent - table_->descent;
    const int alphabet = width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    metrics_.averageWidth = (alphabet / 26 + 1) / 2;
}

int DialogFont::kerning(uint8_t first, uint8_t second) const {
    const KerningPair *begin = table_->pairs;
    const KerningPair *end = table_->pairs + table_->pairCount;
    const KerningPair *found = std::lower_bound(begin, end, KerningPair{first, second, 0}, [](auto &a, auto &b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return found != end && found->first == first && found->second == second ? found->kerning : 0;
}

TextLine DialogFont::layout(std::string_view text) const {
    TextLine line;
    if (text.empty()) return line;
    line.pens.reserve(text.size());
    int pen = 0;  // 26.6
    int left = 0, right = 0, top = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        const GlyphLayout &glyph = table_->glyphs[byte];
        const int at = floorPixel(pen + glyph.offset);
        line.pens.push_back(at);
        left = std::min(left, at + glyph.inkLeft);
        right = std::max(right, at + glyph.inkLeft + glyph.inkWidth);
        top = std::min(top, table_->ascent - glyph.inkTop);
        pen += glyph.advance;
        if (i + 1 < text.size()) pen += kerning(byte, static_cast<uint8_t>(text[i + 1]));
    }
    right = std::max(right, floorPixel(pen));
    line.width = right - left;
    for (int &at : line.pens) at -= left;
    line.baseline = table_->ascent - top;
    return line;
}

}  // namespace host::web
