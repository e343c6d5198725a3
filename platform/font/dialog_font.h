// The dialog font (dialog_font.cpp): one bitmap face a pixel scale, made at
// build time; its metrics, the layout of a text and its glyphs' coverage.
#pragma once

#include <cstdint>
#include <string_view>

namespace font {

namespace data {
struct FaceData;
}

// What Win32 reports for the dialog font, in pixels.
struct Metrics {
    int height = 0;  // ascent plus descent
    int ascent = 0;
    int averageWidth = 0;  // of "A".."Z" and "a".."z", rounded as Win32 does
};

// One glyph placed in a text's box.
struct PlacedGlyph {
    int x = 0, y = 0;  // the bitmap's top left, in pixels from the box's
    int width = 0, rows = 0;
    const uint8_t *coverage = nullptr;  // width x rows, 0..255
};

class DialogFont {
public:
    // The font at a pixel scale (1 to 4; others are clamped).
    static const DialogFont &at(int scale);

    const Metrics &metrics() const { return metrics_; }
    int emPixels() const;
    // The width of the text's box.
    int width(std::string_view text) const;
    // Calls place(const PlacedGlyph &) for each glyph with ink, in order.
    template <typename Place> void layOut(std::string_view text, Place &&place) const;

private:
    explicit DialogFont(const data::FaceData &face);
    struct Extent {
        int left = 0, right = 0;  // pixels from the pen's start
    };
    Extent extent(std::string_view text) const;
    // The pen's advance past text[i] (26.6 pixels): the glyph's own with
    // the pair kerning towards the next one.
    long advance(std::string_view text, size_t i) const;
    PlacedGlyph glyph(uint8_t byte, int penX) const;

    const data::FaceData &face_;
    Metrics metrics_;
};

template <typename Place> void DialogFont::layOut(std::string_view text, Place &&place) const {
    const Extent e = extent(text);
    long pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        PlacedGlyph g = glyph(static_cast<uint8_t>(text[i]), int(pen >> 6) - e.left);
        if (g.width > 0 && g.rows > 0) place(g);
        pen += advance(text, i);
    }
}

}  // namespace font
