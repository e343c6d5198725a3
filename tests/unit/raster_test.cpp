// The painter every host shows its surfaces with, in memory: a frame
// repainted only in the damage the core finds (user32/damage.h) must give
// the very pixels of a full repaint; text takes its colour by the dialog font's coverage,
// clipped to its rect; pictures blend by their alpha.
#include "host/raster/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "font/dialog_font.h"
#include "user32/damage.h"

namespace {

using host::Color;
using host::DrawCommand;
using host::DrawList;
using host::Rect;
using host::raster::Canvas;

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

// A picture in memory of its own.
struct Picture {
    Picture(int w, int h, uint32_t fill = 0xFF000000u) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    Canvas canvas() { return Canvas{pixels.data(), width, height, width}; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
    int width, height;
    std::vector<uint32_t> pixels;
};

class Raster : public ::testing::Test {
protected:
    void SetUp() override {
        icon_.width = icon_.height = 32;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) icon_.pixels.push_back((x + y) % 3 ? 0x80FF0000u : 0x00000000u);
    }
    host::Image icon_;
};

TEST_F(Raster, RepaintingWhatChangedGivesTheSamePixelsAsAFullRepaint) {
    for (int scale : {1, 2}) {
        const Rect whole{0, 0, 200, 120};
        // Push a key under the picture, release it, push one beside it.
        const int steps[] = {-1, 1, -1, 2, 3};
        Picture kept(200, 120);
        DrawList last = keyboard(steps[0], icon_);
        host::raster::paint(kept.canvas(), last, scale);
        for (size_t i = 1; i < std::size(steps); ++i) {
            const DrawList next = keyboard(steps[i], icon_);
            const std::vector<Rect> damage = winapi::damageBetween(last, next, whole);
            // Only the keys that changed, never the whole frame.
            ASSERT_FALSE(damage.empty()) << "step " << i;
            int area = 0;
            for (const Rect &region : damage) {
                area += region.width * region.height;
                host::raster::paint(kept.canvas(), next, scale, &region);
            }
            EXPECT_LT(area, whole.width * whole.height / 2) << "step " << i;
            Picture fresh(200, 120);
            host::raster::paint(fresh.canvas(), next, scale);
            EXPECT_EQ(kept.pixels, fresh.pixels) << "scale " << scale << ", step " << i;
            last = next;
        }
    }
}

// Damage: the old and new place of each command that changed, merged where
// they touch, and where a frame grew or shrank only what lies between the
// commands the two frames share at their head and tail.
TEST(Damage, CoversTheOldAndNewPlaceOfWhatChanged) {
    const Rect whole{0, 0, 200, 120};
    const DrawList before{fill(whole, kFace), fill(Rect{10, 10, 20, 20}, kBlack), fill(Rect{150, 90, 10, 10}, kBlack)};
    struct Case {
        const char *what;
        DrawList after;
        std::vector<Rect> damage;
    };
    auto changed = [&](size_t at, const DrawCommand &command) {
        DrawList after = before;
        after[at] = command;
        return after;
    };
    auto inserted = [&](size_t at, const DrawCommand &command) {
        DrawList after = before;
        after.insert(after.begin() + static_cast<long>(at), command);
        return after;
    };
    DrawList shorter = before;
    shorter.erase(shorter.begin() + 1);
    DrawList bothMoved = changed(1, fill(Rect{50, 40, 20, 20}, kBlack));
    bothMoved[2].rect = Rect{152, 92, 10, 10};
    const Case cases[] = {
        {"nothing changed", before, {}},
        {"moved apart", changed(1, fill(Rect{50, 40, 20, 20}, kBlack)), {Rect{10, 10, 20, 20}, Rect{50, 40, 20, 20}}},
        {"moved onto itself", changed(1, fill(Rect{20, 15, 20, 20}, kBlack)), {Rect{10, 10, 30, 25}}},
        {"another colour", changed(1, fill(Rect{10, 10, 20, 20}, kWhite)), {Rect{10, 10, 20, 20}}},
        {"partly off the surface",
         changed(2, fill(Rect{190, 110, 30, 30}, kBlack)),
         {Rect{150, 90, 10, 10}, Rect{190, 110, 10, 10}}},
        {"one drawn on top", inserted(3, fill(Rect{0, 0, 1, 1}, kWhite)), {Rect{0, 0, 1, 1}}},
        {"one drawn between", inserted(2, fill(Rect{100, 50, 5, 5}, kWhite)), {Rect{100, 50, 5, 5}}},
        {"one taken away", shorter, {Rect{10, 10, 20, 20}}},
        {"two moved", bothMoved, {Rect{10, 10, 20, 20}, Rect{50, 40, 20, 20}, Rect{150, 90, 12, 12}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Rect> damage = winapi::damageBetween(before, c.after, whole);
        ASSERT_EQ(damage.size(), c.damage.size());
        for (const Rect &wanted : c.damage) {
            const bool found = std::any_of(damage.begin(), damage.end(), [&](const Rect &r) {
                return r.x == wanted.x && r.y == wanted.y && r.width == wanted.width && r.height == wanted.height;
            });
            EXPECT_TRUE(found) << wanted.x << "," << wanted.y << " " << wanted.width << "x" << wanted.height;
        }
    }
}

TEST(Damage, ManyScatteredChangesBecomeOneBox) {
    const Rect whole{0, 0, 200, 120};
    DrawList before, after;
    for (int i = 0; i < 20; ++i) {
        before.push_back(fill(Rect{i * 10, i * 5, 4, 4}, kBlack));
        after.push_back(fill(Rect{i * 10, i * 5, 4, 4}, kWhite));
    }
    const std::vector<Rect> damage = winapi::damageBetween(before, after, whole);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0].x, 0);
    EXPECT_EQ(damage[0].y, 0);
    EXPECT_EQ(damage[0].width, 194);
    EXPECT_EQ(damage[0].height, 99);
}

TEST(RasterText, InkStaysInTheTextsBoxAndItsRect) {
    struct Case {
        const char *text;
        Rect rect;  // a height of 0: down to the middle of the capitals
    } const cases[] = {
        {"Wheezle", Rect{10, 5, 100, 30}},   // room to spare: the box alone bounds it
        {"Wheezle", Rect{10, 5, 12, 30}},    // cut off at the rect's right
        {"Wheezle", Rect{10, 5, 100, 0}},    // and at its bottom
        {"Wheezle", Rect{-6, -3, 100, 30}},  // partly off the canvas
    };
    for (int scale : {1, 2}) {
        const font::DialogFont &font = font::DialogFont::at(scale);
        for (Case c : cases) {
            if (c.rect.height == 0) c.rect.height = font.metrics().ascent * 3 / 4;
            Picture p(120, 60, 0xFFFFFFFFu);
            host::raster::paint(p.canvas(), DrawList{text(c.rect, c.text, kBlack)}, scale);
            const int right = std::min(c.rect.x + c.rect.width, c.rect.x + font.width(c.text));
            const int bottom = std::min(c.rect.y + c.rect.height, c.rect.y + font.metrics().height);
            int inked = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) {
                    if (p.at(x, y) == 0xFFFFFF) continue;
                    ++inked;
                    EXPECT_TRUE(x >= c.rect.x && x < right && y >= c.rect.y && y < bottom)
                        << c.text << " at scale " << scale << ": ink at " << x << "," << y;
                }
            EXPECT_GT(inked, 0) << "scale " << scale;
        }
    }
}

TEST(RasterText, CoverageBlendsTheColourOverWhatIsThere) {
    // Black text on white: full coverage is the text's colour, partial
    // coverage a grey between, and the rest untouched.
    Picture p(80, 20, 0xFFFFFFFFu);
    host::raster::paint(p.canvas(), DrawList{text(Rect{0, 0, 80, 20}, "Wheezle", Color{0, 0, 0})}, 1);
    int black = 0, grey = 0;
    for (uint32_t pixel : p.pixels) {
        pixel &= 0xFFFFFF;
        if (pixel == 0)
            ++black;
        else if (pixel != 0xFFFFFF) {
            ++grey;
            EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF) << "a grey has equal channels";
        }
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(grey, 0) << "anti-aliased";
    // A coloured text over a coloured ground: every pixel lies between the two.
    Picture q(80, 20, 0xFF0000FFu);
    host::raster::paint(q.canvas(), DrawList{text(Rect{0, 0, 80, 20}, "Wheezle", Color{255, 0, 0})}, 1);
    for (uint32_t pixel : q.pixels) {
        const uint32_t red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
        EXPECT_EQ(green, 0u);
        EXPECT_NEAR(double(red + blue), 255.0, 1.0) << std::hex << pixel;
    }
}

TEST(RasterText, CodePageBytesDrawTheirOwnGlyphs) {
    // The undefined bytes of Windows-1252 show '?', the soft hyphen shows
    // nothing, and the euro sign (0x80) is a glyph of its own.
    auto drawn = [](const char *t) {
        Picture p(40, 20, 0xFFFFFFFFu);
        host::raster::paint(p.canvas(), DrawList{text(Rect{0, 0, 40, 20}, t, kBlack)}, 1);
        return p.pixels;
    };
    const auto question = drawn("?");
    for (const char *undefined : {"\x81", "\x8D", "\x8F", "\x90", "\x9D"})
        EXPECT_EQ(drawn(undefined), question) << int(uint8_t(undefined[0]));
    EXPECT_EQ(drawn("\xAD"), drawn(" ")) << "soft hyphen";
    EXPECT_NE(drawn("\x80"), question);
    EXPECT_NE(drawn("\x80"), drawn("E"));
    EXPECT_EQ(font::DialogFont::at(1).width("\xAD"), 0);
}

TEST(RasterPicture, BlendsByAlphaAndScalesByNearestPixels) {
    host::Image image;
    image.width = image.height = 2;
    // Opaque red, transparent, half-transparent blue, opaque green.
    image.pixels = {0xFFFF0000u, 0x00123456u, 0x800000FFu, 0xFF00FF00u};
    Picture p(8, 8, 0xFFFFFFFFu);
    host::raster::paint(p.canvas(), DrawList{picture(Rect{2, 2, 4, 4}, image)}, 1);
    EXPECT_EQ(p.at(2, 2), 0xFF0000u);
    EXPECT_EQ(p.at(3, 3), 0xFF0000u) << "each image pixel covers 2 x 2";
    EXPECT_EQ(p.at(4, 2), 0xFFFFFFu) << "transparent keeps the ground";
    EXPECT_EQ(p.at(2, 4), 0x7F7FFFu) << "half blue over white";
    EXPECT_EQ(p.at(5, 5), 0x00FF00u);
    EXPECT_EQ(p.at(1, 1), 0xFFFFFFu);
    EXPECT_EQ(p.at(6, 6), 0xFFFFFFu);
}

TEST(RasterBounds, CommandsOutsideTheCanvasPaintNothingAndDoNotCrash) {
    host::Image broken;
    broken.width = 4;
    broken.height = 4;  // but no pixels
    Picture p(10, 10, 0xFFFFFFFFu);
    const DrawList frame{fill(Rect{-50, -50, 20, 20}, kBlack), fill(Rect{9, 9, 1000, 1000}, kBlack),
                         text(Rect{200, 200, 50, 20}, "far", kBlack), picture(Rect{0, 0, 10, 10}, broken),
                         fill(Rect{3, 3, -5, 4}, kBlack)};
    host::raster::paint(p.canvas(), frame, 1);
    EXPECT_EQ(p.at(9, 9), 0u);
    int changed = 0;
    for (uint32_t pixel : p.pixels) changed += (pixel & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_EQ(changed, 1) << "only the corner the second fill reaches";
}

}  // namespace
