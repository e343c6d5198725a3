// The compiled-in dialog font against FreeType's own rendering of the face
// it was made from: for every scale and every Windows-1252 byte, the same
// bitmap, the same place, and pens that follow FreeType's hinted advances
// and pair kerning.  The code page is mapped here through iconv, so the
// build tool's mapping is checked too.
#include "font/dialog_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <iconv.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The character a Windows-1252 byte stands for; '?' for the five bytes the
// code page leaves undefined.
uint32_t characterOf(uint8_t byte) {
    iconv_t convert = iconv_open("UTF-32LE", "WINDOWS-1252");
    if (convert == iconv_t(-1)) return 0;
    char in[1] = {char(byte)};
    uint32_t out = 0;
    char *from = in, *to = reinterpret_cast<char *>(&out);
    size_t left = 1, room = sizeof out;
    const bool done = iconv(convert, &from, &left, &to, &room) != size_t(-1) && room == 0;
    iconv_close(convert);
    return done ? out : '?';
}

struct Rendered {
    unsigned index = 0;
    long advance = 0;
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<uint8_t> coverage;
};

class FontAgainstFreeType : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_EQ(FT_Init_FreeType(&library_), 0);
        ASSERT_EQ(FT_New_Face(library_, WHEEZLE_LIBERATION_SANS, 0, &face_), 0) << WHEEZLE_LIBERATION_SANS;
        pixels_ = int(std::lround(8.0 * 96.0 * GetParam() / 72.0));
        ASSERT_EQ(FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixels_)), 0);
    }
    void TearDown() override {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }

    Rendered render(uint8_t byte) {
        Rendered r;
        if (byte == 0xAD) return r;  // the soft hyphen: no room, no ink
        const uint32_t code = characterOf(byte);
        if (FT_Load_Char(face_, code, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return r;
        const FT_GlyphSlot slot = face_->glyph;
        r.index = FT_Get_Char_Index(face_, code);
        r.advance = slot->advance.x;
        r.left = slot->bitmap_left;
        r.top = slot->bitmap_top;
        r.width = int(slot->bitmap.width);
        r.rows = int(slot->bitmap.rows);
        for (int y = 0; y < r.rows; ++y)
            for (int x = 0; x < r.width; ++x) r.coverage.push_back(slot->bitmap.buffer[y * slot->bitmap.pitch + x]);
        return r;
    }

    long kerning(const Rendered &a, const Rendered &b) {
        FT_Vector k{0, 0};
        return FT_Get_Kerning(face_, a.index, b.index, FT_KERNING_UNFITTED, &k) == 0 ? k.x : 0;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int pixels_ = 0;
};

TEST_P(FontAgainstFreeType, MetricsAreTheFacesAtTheSize) {
    const font::DialogFont &font = font::DialogFont::at(GetParam());
    const FT_Fixed scale = face_->size->metrics.y_scale;
    // The design ascender and descender at the size, each rounded up
    // (towards the top: the descender is negative).
    const int ascent = int((FT_MulFix(face_->ascender, scale) + 63) >> 6);
    const int descent = -int((FT_MulFix(face_->descender, scale) + 63) >> 6);
    EXPECT_EQ(font.emPixels(), pixels_);
    EXPECT_EQ(font.metrics().ascent, ascent);
    EXPECT_EQ(font.metrics().height, ascent + descent);
}

TEST_P(FontAgainstFreeType, EveryByteIsFreeTypesGlyph) {
    const font::DialogFont &font = font::DialogFont::at(GetParam());
    for (int byte = 0x20; byte < 0x100; ++byte) {
        SCOPED_TRACE(byte);
        const Rendered expected = render(uint8_t(byte));
        std::vector<font::PlacedGlyph> placed;
        const std::string text(1, char(byte));
        font.layOut(text, [&](const font::PlacedGlyph &g) { placed.push_back(g); });
        if (expected.coverage.empty()) {
            EXPECT_TRUE(placed.empty());
            continue;
        }
        ASSERT_EQ(placed.size(), 1u);
        const font::PlacedGlyph &g = placed[0];
        // The box starts at the leftmost ink or the pen, whichever is first.
        EXPECT_EQ(g.x, expected.left - std::min(0, expected.left));
        EXPECT_EQ(g.y, font.metrics().ascent - expected.top);
        ASSERT_EQ(g.width, expected.width);
        ASSERT_EQ(g.rows, expected.rows);
        EXPECT_EQ(std::vector<uint8_t>(g.coverage, g.coverage + g.width * g.rows), expected.coverage);
        const int advance = int(expected.advance >> 6);
        EXPECT_EQ(font.width(text), std::max(advance, expected.left + expected.width) - std::min(0, expected.left));
    }
}

TEST_P(FontAgainstFreeType, PensFollowTheHintedAdvancesAndThePairKerning) {
    const font::DialogFont &font = font::DialogFont::at(GetParam());
    // Kerned pairs of the face (AV, To, LT, "A ") and unkerned ones, in words.
    for (const char *text : {"AVATAR", "To", "LT'", "A Y", "Wheezle", "Zib Button Accordion", "F.", "\x93Yo\x94"}) {
        SCOPED_TRACE(text);
        const std::string s = text;
        std::vector<Rendered> glyphs;
        for (char c : s) glyphs.push_back(render(uint8_t(c)));
        std::vector<int> expected;
        long pen = 0;
        int boxLeft = 0;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            if (!glyphs[i].coverage.empty()) expected.push_back(int(pen >> 6) + glyphs[i].left);
            boxLeft = std::min(boxLeft, int(pen >> 6) + glyphs[i].left);
            pen += glyphs[i].advance + (i + 1 < glyphs.size() ? kerning(glyphs[i], glyphs[i + 1]) : 0);
        }
        std::vector<int> placed;
        font.layOut(s, [&](const font::PlacedGlyph &g) { placed.push_back(g.x + boxLeft); });
        EXPECT_EQ(placed, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, FontAgainstFreeType, testing::Values(1, 2, 3, 4));

TEST(DialogFont, ScalesOutsideOneToFourAreClamped) {
    EXPECT_EQ(&font::DialogFont::at(0), &font::DialogFont::at(1));
    EXPECT_EQ(&font::DialogFont::at(-3), &font::DialogFont::at(1));
    EXPECT_EQ(&font::DialogFont::at(9), &font::DialogFont::at(4));
    EXPECT_EQ(font::DialogFont::at(2).emPixels(), 21);
}

TEST(DialogFont, BaseUnitsAreThoseTheDialogsWereLaidOutFor) {
    // MS Sans Serif 8 pt at 96 dpi has an average width of 6 and Liberation
    // Sans a height of 12 there; twice as much at scale 2.
    const font::Metrics &one = font::DialogFont::at(1).metrics();
    const font::Metrics &two = font::DialogFont::at(2).metrics();
    EXPECT_EQ(one.averageWidth, 6);
    EXPECT_EQ(one.height, 12);
    EXPECT_EQ(two.averageWidth, 12);
    EXPECT_EQ(two.height, 24);
}

}  // namespace
