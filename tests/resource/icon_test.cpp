// Icon images at each bit depth the decoder claims, icon groups, and the
// LoadIcon look-up through them; malformed images and groups must fail.
#include <functional>

#include <gtest/gtest.h>

#include "fixture_writer.h"
#include "resource/program_image.h"
#include "resource/resources.h"

namespace {

using fixture::ByteVector;
using resource::decodeIcon;
using resource::Name;

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kTeal = 0xFF008080;
// Both alpha and colour are 0. The 8-bit case below has no black in its palette, so writeDib
// stores index 0, teal, under a masked pixel; the decoder must still return plain 0 there, not
// teal with alpha 0.
constexpr uint32_t kMasked = 0;

// 9 x 3: rows need padding at every depth but 32, and a 1-bit row spills
// into a second byte.  Colours step across and down, so a row read from the
// wrong end or the wrong offset shows; a few pixels are masked out.
std::vector<uint32_t> picture(const std::vector<uint32_t> &colours) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 9; ++x) {
            bool masked = (x == 2 && y == 0) || (x == 8 && y == 2);
            // Each row starts two colours further on: with four colours, row 0 begins at colour 0
            // and row 1 at colour 2. With two colours the rows repeat, and the masked pixels alone
            // tell top from bottom. The one at x = 8 has its mask bit in the second byte of the
            // mask row.
            pixels.push_back(masked ? kMasked : colours[static_cast<size_t>(x + 2 * y) % colours.size()]);
        }
    }
    return pixels;
}

TEST(DecodeIcon, DecodesEachDepthTopDownWithTheMaskApplied) {
    struct Case {
        uint16_t bitCount;
        std::vector<uint32_t> colours;
    };
    // The pixels span 9 columns, so a colour row takes 2 bytes padded to 4 at 1 bit, 5 padded to 8
    // at 4 bits, 9 padded to 12 at 8 bits, 27 padded to 28 at 24 bits, and exactly 36 at 32 bits.
    // The 4-bit case has a palette of five, fewer than the 16 that depth could index.
    const Case cases[] = {
        {1, {kBlack, kWhite}},
        {4, {kRed, kGreen, kBlue, kWhite, kBlack}},
        {8, {kTeal, kRed, kWhite}},
        {24, {kRed, kGreen, kBlue, kTeal}},
        {32, {kRed, kGreen, kBlue, kTeal}},  // alpha bytes 0: the mask decides
    };
    for (const Case &c : cases) {
        std::vector<uint32_t> expected = picture(c.colours);
        // The colours double as the palette up to 8 bits; writeDib writes no palette for the two
        // deeper cases.
        auto dib = fixture::writeDib(9, 3, c.bitCount, expected, c.colours);
        auto image = decodeIcon(dib.bytes);
        ASSERT_TRUE(image) << c.bitCount << " bits";
        EXPECT_EQ(image->width, 9);
        EXPECT_EQ(image->height, 3);
        EXPECT_EQ(image->pixels, expected) << c.bitCount << " bits";
    }
}

TEST(DecodeIcon, ThirtyTwoBitAlphaOverridesTheMask) {
    // The half and quarter alphas show that colour is returned as stored: 0x80FF0000 keeps its
    // full red and is not multiplied by alpha.
    std::vector<uint32_t> expected = {0x80FF0000, 0xFF00FF00, 0x00000000, 0x400000FF};
    auto dib = fixture::writeDib(2, 2, 32, expected, {}, /*keepAlpha=*/true);
    // Mask every pixel out: with alpha present the mask is not used.
    for (size_t i = dib.maskOffset; i < dib.bytes.size(); ++i) dib.bytes[i] = 0xFF;
    auto image = decodeIcon(dib.bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, expected);
}

TEST(DecodeIcon, ReadsThePaletteAfterALargerHeader) {
    std::vector<uint32_t> expected = picture({kRed, kBlue});
    auto dib = fixture::writeDib(9, 3, 4, expected, {kRed, kBlue});
    // A BITMAPV4HEADER-sized header: 68 more bytes before the palette.
    dib.bytes.insert(dib.bytes.begin() + 40, 68, 0xEE);
    // The size field must agree with the insertion, 40 + 68 = 108, since it is what leads the
    // decoder to the palette.
    fixture::put32(dib.bytes, 0, 108);
    auto image = decodeIcon(dib.bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, expected);
}

TEST(DecodeIcon, RejectsMalformedImages) {
    const std::vector<uint32_t> palette = {kRed, kGreen, kBlue, kWhite};
    struct Case {
        const char *what;
        std::function<void(fixture::Dib &)> mutate;
    };
    // The patches hit BITMAPINFOHEADER fields by offset: size 0, width 4, doubled height 8, planes
    // 12, bit count 14, compression 16, colours used 32. The base image is 92 bytes: 40 of header,
    // 16 of palette, 24 of colour rows and 12 of mask. A height field of 8 means 4 rows, which
    // need 48 bytes after the palette where 36 are present.
    const Case cases[] = {
        {"header smaller than BITMAPINFOHEADER", [](fixture::Dib &d) { fixture::put32(d.bytes, 0, 39); }},
        {"header larger than the image", [](fixture::Dib &d) { fixture::put32(d.bytes, 0, 0x10000); }},
        {"header size that wraps around", [](fixture::Dib &d) { fixture::put32(d.bytes, 0, 0xFFFFFFFF); }},
        {"width 0", [](fixture::Dib &d) { fixture::put32(d.bytes, 4, 0); }},
        {"negative width", [](fixture::Dib &d) { fixture::put32(d.bytes, 4, 0xFFFFFFF7); }},
        {"wider than any icon, all its bits present",
         [](fixture::Dib &d) { d = fixture::writeDib(257, 1, 1, std::vector<uint32_t>(257, kRed), {kRed}); }},
        {"height not doubled (odd)", [](fixture::Dib &d) { fixture::put32(d.bytes, 8, 5); }},
        {"height 0", [](fixture::Dib &d) { fixture::put32(d.bytes, 8, 0); }},
        {"top-down (negative) height", [](fixture::Dib &d) { fixture::put32(d.bytes, 8, 0xFFFFFFFA); }},
        {"taller than any icon, all its bits present",
         [](fixture::Dib &d) { d = fixture::writeDib(1, 257, 1, std::vector<uint32_t>(257, kRed), {kRed}); }},
        {"more rows than the data holds", [](fixture::Dib &d) { fixture::put32(d.bytes, 8, 8); }},
        {"wider than the data holds", [](fixture::Dib &d) { fixture::put32(d.bytes, 4, 200); }},
        {"two planes", [](fixture::Dib &d) { fixture::put16(d.bytes, 12, 2); }},
        {"16 bits per pixel", [](fixture::Dib &d) { fixture::put16(d.bytes, 14, 16); }},
        {"2 bits per pixel", [](fixture::Dib &d) { fixture::put16(d.bytes, 14, 2); }},
        {"run-length compressed", [](fixture::Dib &d) { fixture::put32(d.bytes, 16, 2); }},
        {"more colours than 4 bits index",
         [](fixture::Dib &d) {
             // 17 palette entries, all present, the bits after them.
             d.bytes.insert(d.bytes.begin() + static_cast<ptrdiff_t>(d.colourOffset), 13 * 4, 0);
             // The base palette has 4 entries, so 13 more make 17. Because they are really there,
             // the limit of 16 is broken without the data running short.
             fixture::put32(d.bytes, 32, 17);
         }},
        {"a palette index past the palette", [](fixture::Dib &d) { d.bytes[d.colourOffset] = 0xFF; }},
        {"PNG data",
         [](fixture::Dib &d) {
             // The signature covers the size and width fields. Read as a little-endian size, its
             // first four bytes give 0x474E5089, far beyond the image.
             const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
             std::copy(std::begin(png), std::end(png), d.bytes.begin());
         }},
    };
    for (const Case &c : cases) {
        // Each case patches a fresh copy, and the unpatched copy must decode first, so a rejection
        // can come only from the patch.
        auto dib = fixture::writeDib(9, 3, 4, picture(palette), palette);
        ASSERT_TRUE(decodeIcon(dib.bytes));
        c.mutate(dib);
        EXPECT_FALSE(decodeIcon(dib.bytes)) << c.what;
    }
}

TEST(DecodeIcon, EveryTruncationFails) {
    std::vector<ByteVector> images;
    for (uint16_t bitCount : {1, 4, 8, 24, 32}) {
        // Two colours fit every depth's palette. These images end in the padding of the last mask
        // row, 2 bytes of bits and 2 of padding, so even a cut that loses padding alone must be
        // refused.
        images.push_back(fixture::writeDib(9, 3, bitCount, picture({kRed, kBlue}), {kRed, kBlue}).bytes);
    }
    auto program = resource::ResImage::parse(resource::programImage());
    ASSERT_TRUE(program);
    // The program's own two icons join the list, which also requires that their data holds nothing
    // beyond what the decoder needs.
    for (uint16_t id : {1, 2}) {
        auto data = program->find(Name::of(resource::kTypeIcon), Name::of(id));
        ASSERT_TRUE(data) << id;
        images.emplace_back(data->begin(), data->end());
    }
    for (const ByteVector &whole : images) {
        ASSERT_TRUE(decodeIcon(whole));
        for (size_t length = 0; length < whole.size(); ++length) {
            ByteVector cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
            EXPECT_FALSE(decodeIcon(cut)) << "cut at " << length << " of " << whole.size();
        }
    }
}

// ---- icon groups and LoadIcon -----------------------------------------

struct GroupEntry {
    // Used for both width and height. The directory keeps each in one byte, so 256 is written as
    // 0.
    uint8_t size;
    uint16_t bitCount;
    uint16_t iconId;
};

// Lays out a 6-byte directory (reserved 0, type 1 for icons, count) and then 14 bytes per entry,
// so two entries make 34 bytes. The malformed cases below patch by these offsets.
ByteVector iconGroup(const std::vector<GroupEntry> &entries) {
    fixture::Writer out;
    out.u16(0);
    out.u16(1);
    out.u16(static_cast<uint16_t>(entries.size()));
    for (const GroupEntry &e : entries) {
        out.u8(e.size);
        out.u8(e.size);
        // 4 bits give 16 colours. From 8 bits up the count no longer fits a byte and is written as
        // 0.
        out.u8(e.bitCount < 8 ? static_cast<uint8_t>(1u << e.bitCount) : 0);
        out.u8(0);
        out.u16(1);
        out.u16(e.bitCount);
        // A fixed size, unrelated to any image. The 4 x 4 icons built below are 104 bytes, so a
        // successful loadIcon shows that it does not hold the image to this figure.
        out.u32(1000);
        out.u16(e.iconId);
    }
    return out.bytes;
}

TEST(IconGroup, ReadsEveryEntry) {
    // The identifier 300 needs both bytes of its field, so a reader taking only the low byte would
    // return 44.
    auto entries = resource::parseIconGroup(iconGroup({{16, 4, 7}, {0, 32, 300}}));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    const auto &large = (*entries)[1];
    EXPECT_EQ(large.width, 0);  // 256
    EXPECT_EQ(large.height, 0);
    EXPECT_EQ(large.colorCount, 0);
    EXPECT_EQ(large.planes, 1);
    EXPECT_EQ(large.bitCount, 32);
    EXPECT_EQ(large.bytes, 1000u);
    EXPECT_EQ(large.iconId, 300);
    EXPECT_EQ((*entries)[0].colorCount, 16);
    EXPECT_EQ((*entries)[0].iconId, 7);
}

TEST(IconGroup, RejectsMalformedGroups) {
    struct Case {
        const char *what;
        std::function<void(ByteVector &)> mutate;
    };
    // The group is 34 bytes long. A count of 3 would need 6 + 3 * 14 = 48, and cutting to 5 bytes
    // splits the count field itself.
    const Case cases[] = {
        {"reserved not 0", [](ByteVector &g) { fixture::put16(g, 0, 1); }},
        {"a cursor group", [](ByteVector &g) { fixture::put16(g, 2, 2); }},
        {"more entries than the data holds", [](ByteVector &g) { fixture::put16(g, 4, 3); }},
        {"the largest entry count", [](ByteVector &g) { fixture::put16(g, 4, 0xFFFF); }},
        {"last entry cut short", [](ByteVector &g) { g.pop_back(); }},
        {"no directory", [](ByteVector &g) { g.resize(5); }},
    };
    for (const Case &c : cases) {
        ByteVector group = iconGroup({{16, 4, 7}, {32, 4, 8}});
        c.mutate(group);
        EXPECT_FALSE(resource::parseIconGroup(group)) << c.what;
    }
}

// A .res image with one group "PICK" of the given entries, and a 4 x 4 icon
// of one colour for each listed identifier.
ByteVector imageWithGroup(const std::vector<GroupEntry> &entries,
                          const std::vector<std::pair<uint16_t, uint32_t>> &icons) {
    fixture::Writer out;
    // A .res file opens with an empty entry, which sets it apart from the older 16-bit format.
    fixture::writeEmptyResEntry(out);
    for (const auto &[id, colour] : icons) {
        // Every image is 4 x 4 at 24 bits whatever size and depth its group entry states, so a
        // choice between them can rest only on the entries, and the colour tells which was chosen.
        auto dib = fixture::writeDib(4, 4, 24, std::vector<uint32_t>(16, colour), {});
        fixture::writeResEntry(out, {resource::kTypeIcon, {}}, {id, {}}, 0, dib.bytes);
    }
    // The text takes precedence over the number in writeResEntry, so the 0 is never written.
    fixture::writeResEntry(out, {resource::kTypeIconGroup, {}}, {0, u"PICK"}, 0, iconGroup(entries));
    return out.bytes;
}

TEST(LoadIcon, PicksTheEntryNearest32By32AndTheDeeperOfEquals) {
    // Identifiers 1 to 4: 16 x 16, 32 x 32 at 4 bits, 32 x 32 at 8 bits, 48 x 48.
    auto bytes = imageWithGroup({{16, 4, 1}, {32, 4, 2}, {32, 8, 3}, {48, 8, 4}},
                                {{1, kRed}, {2, kGreen}, {3, kBlue}, {4, kWhite}});
    auto image = resource::ResImage::parse(bytes);
    ASSERT_TRUE(image);
    // The lower-case name must find the group stored as PICK.
    auto icon = resource::loadIcon(*image, Name::of("pick"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixels.front(), kBlue);
}

TEST(LoadIcon, FailsWhenAnyStepOfTheLookUpFails) {
    struct Case {
        const char *what;
        ByteVector bytes;
        const char *name;
    };
    const Case cases[] = {
        {"no such group", imageWithGroup({{32, 4, 1}}, {{1, kRed}}), "OTHER"},
        {"group naming a missing image", imageWithGroup({{32, 4, 2}}, {{1, kRed}}), "PICK"},
        {"empty group", imageWithGroup({}, {{1, kRed}}), "PICK"},
    };
    for (const Case &c : cases) {
        auto image = resource::ResImage::parse(c.bytes);
        // The image itself must parse, so that the failure below belongs to the look-up.
        ASSERT_TRUE(image) << c.what;
        EXPECT_FALSE(resource::loadIcon(*image, Name::of(c.name))) << c.what;
    }

    // A group whose image does not decode.
    fixture::Writer out;
    fixture::writeEmptyResEntry(out);
    // Four bytes hold only the header size field, 40, and nothing of the header it announces.
    // Group and icon are both found, so decoding is the step that fails.
    fixture::writeResEntry(out, {resource::kTypeIcon, {}}, {1, {}}, 0, {0x28, 0, 0, 0});
    fixture::writeResEntry(out, {resource::kTypeIconGroup, {}}, {0, u"PICK"}, 0, iconGroup({{32, 4, 1}}));
    auto image = resource::ResImage::parse(out.bytes);
    ASSERT_TRUE(image);
    EXPECT_FALSE(resource::loadIcon(*image, Name::of("PICK")));
}

}  // namespace
