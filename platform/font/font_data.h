// The dialog font's glyphs as tools/make_dialog_font.py writes them (into
// the build tree's dialog_font_data.cpp): one face a pixel scale.
#pragma once

#include <cstdint>

namespace font::data {

// One Windows-1252 byte at one size.
struct GlyphData {
    int32_t advance;  // hinted, 26.6 pixels
    int16_t left;     // pixels from the pen to the bitmap's first column
    int16_t top;      // pixels from the baseline up to its first row
    int16_t width;
    int16_t rows;
    uint32_t coverage;  // where its width x rows bytes (0..255) start
};

struct KerningData {
    uint8_t first;
    uint8_t second;
    int16_t kerning;  // 26.6 pixels, added to the first one's advance
};

struct FaceData {
    int emPixels;
    int ascent;               // pixels above the baseline
    int descent;              // negative: pixels below it
    const GlyphData *glyphs;  // 256, by byte
    const uint8_t *coverage;
    const KerningData *pairs;  // sorted by (first, second)
    int pairCount;
};

// Scales 1 to 4.
extern const FaceData kFaces[4];

}  // namespace font::data
