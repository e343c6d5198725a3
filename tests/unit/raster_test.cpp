// The SDL host's drawing, without a display: a frame repainted only where
// it differs from the last must give the very pixels of a full repaint,
// and the program's 8-bit texts must reach the font as the characters
// they stand for.
#include "host/sdl/raster.h"
#include "host/sdl/font.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using host::Color;
using host::DrawCommand;
using host::DrawList;
using host::Rect;

DrawCommand fill(Rect r, Color c) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Fill;
    d.rect = r;
    d.color = c;
    return d;
}

DrawCommand text(Rect r, const char *t, Color c) {
    DrawCommand d = fill(r, c);
    d.kind = DrawCommand::Kind::Text;
    d.text = t;
    return d;
}

DrawCommand picture(Rect r, const host::Image &image) {
    DrawCommand d = fill(r, Color{});
    d.kind = DrawCommand::Kind::Picture;
    d.image = &image;
    return d;
}

constexpr Color kFace{192, 192, 192}, kBlack{0, 0, 0}, kWhite{255, 255, 255}, kShadow{128, 128, 128};

// A row of push buttons over a background, a half-transparent picture over
// them, and the key at `pushed` drawn pushed in (or none).
DrawList keyboard(int pushed, const host::Image &icon) {
    DrawList frame{fill(Rect{0, 0, 200, 120}, kFace)};
    const char *labels[] = {"C", "D", "E", "B-"};
    for (int i = 0; i < 4; ++i) {
        const Rect key{4 + i * 48, 10, 46, 22};
        const bool in = i == pushed;
        frame.push_back(fill(key, in ? kShadow : kWhite));
        frame.push_back(fill(Rect{key.x + 1, key.y + 1, key.width - 2, key.height - 2}, kFace));
        frame.push_back(text(Rect{key.x + (in ? 18 : 17), key.y + (in ? 6 : 5), 20, 14}, labels[i], kBlack));
    }
    frame.push_back(picture(Rect{60, 20, 32, 32}, icon));
    frame.push_back(text(Rect{4, 80, 190, 14}, "Zib Button Accordion \x80", kBlack));
    return frame;
}

class Raster : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        host::sdl::FontFace face;
        font_ = host::sdl::DialogFont::find(1, face, error);
        ASSERT_TRUE(font_) << error;
        icon_.width = icon_.height = 32;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) icon_.pixels.push_back((x + y) % 3 ? 0x80FF0000u : 0x00000000u);
    }

    void TearDown() override { font_.reset(); }

    SDL_Surface *blank() { return SDL_CreateRGBSurfaceWithFormat(0, 200, 120, 32, SDL_PIXELFORMAT_RGB888); }

    static bool samePixels(SDL_Surface *a, SDL_Surface *b) {
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<uint8_t *>(a->pixels) + y * a->pitch,
                            static_cast<uint8_t *>(b->pixels) + y * b->pitch, size_t(a->w) * 4) != 0)
                return false;
        return true;
    }

    std::unique_ptr<host::sdl::DialogFont> font_;
    host::Image icon_;
};

TEST_F(Raster, RepaintingWhatChangedGivesTheSamePixelsAsAFullRepaint) {
    const Rect whole{0, 0, 200, 120};
    // Push a key under the picture, release it, push one beside it.
    const int steps[] = {-1, 1, -1, 2, 3};
    SDL_Surface *kept = blank();
    SDL_Surface *fresh = blank();
    DrawList last = keyboard(steps[0], icon_);
    host::sdl::paint(kept, last, *font_);
    for (size_t i = 1; i < std::size(steps); ++i) {
        const DrawList next = keyboard(steps[i], icon_);
        const Rect region = host::sdl::changedRegion(last, next, whole);
        // Only the keys that changed, never the whole frame.
        EXPECT_GT(region.width, 0);
        EXPECT_LT(region.width * region.height, whole.width * whole.height / 2) << "step " << i;
        host::sdl::paint(kept, next, *font_, &region);
        SDL_FillRect(fresh, nullptr, 0);
        host::sdl::paint(fresh, next, *font_);
        EXPECT_TRUE(samePixels(kept, fresh)) << "step " << i;
        last = next;
    }
    SDL_FreeSurface(kept);
    SDL_FreeSurface(fresh);
}

TEST_F(Raster, ChangedRegionCoversTheOldAndNewPlaceOfWhatMoved) {
    const Rect whole{0, 0, 200, 120};
    const DrawList before{fill(whole, kFace), fill(Rect{10, 10, 20, 20}, kBlack)};
    DrawList after = before;
    EXPECT_EQ(host::sdl::changedRegion(before, after, whole).width, 0) << "nothing changed";

    after[1].rect = Rect{50, 40, 20, 20};
    const Rect moved = host::sdl::changedRegion(before, after, whole);
    EXPECT_EQ(moved.x, 10);
    EXPECT_EQ(moved.y, 10);
    EXPECT_EQ(moved.width, 60);
    EXPECT_EQ(moved.height, 50);

    after = before;
    after[1].color = kWhite;  // the same place, another colour
    EXPECT_EQ(host::sdl::changedRegion(before, after, whole).width, 20);

    after.push_back(fill(Rect{0, 0, 1, 1}, kWhite));
    const Rect longer = host::sdl::changedRegion(before, after, whole);
    EXPECT_EQ(longer.width, whole.width);
    EXPECT_EQ(longer.height, whole.height);
}

TEST(AnsiText, WindowsCodePageBytesBecomeTheirCharacters) {
    struct Case {
        const char *ansi;
        const char *utf8;
    } const cases[] = {
        {"Wheezle", "Wheezle"},
        {"\x80", "\xE2\x82\xAC"},    // euro sign
        {"caf\xE9", "caf\xC3\xA9"},  // Latin-1 range
        {"\x93ok\x94", "\xE2\x80\x9Cok\xE2\x80\x9D"},
        {"\x81\x8D", "??"},  // undefined in the code page
        {"\xFF", "\xC3\xBF"},
    };
    for (const Case &c : cases) EXPECT_EQ(host::sdl::ansiToUtf8(c.ansi), c.utf8) << c.ansi;
}

}  // namespace
