// The web host's dialog font (dialog_font.cpp): the native host's layout
// of every Windows-1252 text, from tables made at build time.
#pragma once

#include "host/host.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace host::web {

// One character at one size: as the native host's text engine lays it.
struct GlyphLayout {
    int32_t advance;  // 26.6 pixels
    int32_t offset;   // 26.6 pixels, added to the pen for this glyph only
    int16_t inkLeft;  // pixels from the pen to the first column of ink
    int16_t inkWidth;
    int16_t inkTop;  // pixels from the baseline up to the first row of ink
};

struct KerningPair {
    uint8_t first;
    uint8_t second;
    int16_t kerning;  // 26.6 pixels, added to the first one's advance
};

struct FontTable {
    int emPixels;
    int ascent;
    int descent;                // negative: below the baseline
    const GlyphLayout *glyphs;  // 256, by Windows-1252 byte
    const KerningPair *pairs;   // sorted by (first, second)
    int pairCount;
};

// A text as it is drawn: each byte's pen position, in pixels from the
// left edge of the text's box, and the baseline from its top.
struct TextLine {
    int width = 0;
    int baseline = 0;
    std::vector<int> pens;
};

class DialogFont {
public:
    // The font at the size for the scale (1..4; others are clamped).
    explicit DialogFont(int scale);

    const FontMetrics &metrics() const { return metrics_; }
    int emPixels() const { return table_->emPixels; }
    int width(std::string_view text) const { return layout(text).width; }
    TextLine layout(std::string_view text) const;

private:
    int kerning(uint8_t first, uint8_t second) const;

    const FontTable *table_;
    FontMetrics metrics_;
};

}  // namespace host::web
