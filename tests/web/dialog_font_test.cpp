// The web host's dialog font against the native host's: for the same face
// at the same scale, the same metrics (and so the same dialog base units)
// and the same width for every text, measured by FreeType on one side and
// by the web host's tables on the other.
#include "host/web/dialog_font.h"
#include "host/sdl/font.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Checks the web host's font against the native one, scale by scale: each test runs once for every
// value in the instantiation at the end, and GetParam() hands that scale to both sides. SetUp
// finds the native font as the reference, and each test body builds its own web font to compare
// with it.
class WebFontTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::string error;
        host::sdl::FontFace face;
        native_ = host::sdl::DialogFont::find(GetParam(), face, error);
        // A fatal failure in SetUp keeps the test body from running, so the bodies can dereference
        // native_ without checking it.
        ASSERT_TRUE(native_) << error;
        // The comparison only means something between equal faces; skipping here also keeps the
        // body from running.
        if (face.family != "Liberation Sans")
            GTEST_SKIP() << "the native host uses " << face.family << " here, not Liberation Sans";
    }

    std::unique_ptr<host::sdl::DialogFont> native_;
};

TEST_P(WebFontTest, MetricsAreTheNativeOnes) {
    const host::web::DialogFont web(GetParam());
    EXPECT_EQ(web.metrics().height, native_->metrics().height);
    EXPECT_EQ(web.metrics().ascent, native_->metrics().ascent);
    EXPECT_EQ(web.metrics().averageWidth, native_->metrics().averageWidth);
}

TEST_P(WebFontTest, EveryTextMeasuresAsNatively) {
    const host::web::DialogFont web(GetParam());
    std::vector<std::string> texts = {"Zib Button Accordion",
                                      "Zib Button Accordion Help",
                                      "About Wheezle",
                                      "Wheezle",
                                      "B-",
                                      "b-",
                                      "ok",
                                      "Enough squeezing, I'm wheezed out!",
                                      "&Close\tAlt+F4",
                                      "AV",
                                      "To",
                                      "V,",
                                      "fi",
                                      "ffl",
                                      "LT'",
                                      "Caf\xe9 \x80 \x85 \x96 \x99 \xad",
                                      "\x81\x8d\x8f\x90\x9d"};
    // Every character alone and after every other: kerning is by pairs.
    for (int first = 0x20; first < 0x100; ++first) {
        texts.push_back(std::string(1, char(first)));
        // The second character advances by 7, from 0x20 to 0xF9, so each of the 224 first
        // characters gets 32 partners: 7168 pairs besides the 224 single characters.
        for (int second = 0x20; second < 0x100; second += 7) texts.push_back({char(first), char(second)});
    }
    // The fixed seed repeats the same texts on every run with a given standard library, so a
    // mismatch can be reproduced.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0x20, 0xFF), length(3, 24);
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        // The length is drawn once per text, in the loop's initializer; the bytes then come from
        // the same generator.
        for (int n = length(random); n > 0; --n) text += char(byte(random));
        texts.push_back(text);
    }
    int differing = 0;
    for (const std::string &text : texts) {
        if (web.width(text) == native_->width(text)) continue;
        // Every mismatch is counted but only the first ten are printed, as one wrong advance could
        // fail thousands of the 9409 texts.
        if (++differing <= 10)
            ADD_FAILURE() << "\"" << text << "\": web " << web.width(text) << ", native " << native_->width(text);
    }
    EXPECT_EQ(differing, 0) << "of " << texts.size() << " texts";
}

TEST_P(WebFontTest, PensStartAtTheBoxAndKeepOrder) {
    const host::web::DialogFont web(GetParam());
    const host::web::TextLine line = web.layout("Wheezle");
    // One pen position per character; this must be fatal because front() on an empty vector is
    // undefined.
    ASSERT_EQ(line.pens.size(), 7u);
    EXPECT_EQ(line.pens.front(), 0);
    for (size_t i = 1; i < line.pens.size(); ++i) EXPECT_GT(line.pens[i], line.pens[i - 1]);
    EXPECT_EQ(line.baseline, web.metrics().ascent);
    EXPECT_EQ(web.layout("").width, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, WebFontTest, testing::Values(1, 2, 3, 4));

}  // namespace
