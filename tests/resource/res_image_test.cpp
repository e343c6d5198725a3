// The .res image reader and resource names: what a well-formed image
// gives, and that every malformed one fails the parse without reading
// outside it.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "fixture_writer.h"
#include "resource/program_image.h"
#include "resource/resources.h"

namespace {

using fixture::ByteVector;
using resource::Bytes;
using resource::Name;
using resource::ResImage;

TEST(ResourceName, MatchesNumbersExactlyAndStringsWithoutRegardToCase) {
    struct Case {
        Name a, b;
        bool match;
    };
    const Case cases[] = {
        {Name::of(uint16_t{100}), Name::of(uint16_t{100}), true},
        {Name::of(uint16_t{100}), Name::of(uint16_t{101}), false},
        {Name::of("WHEEZLE"), Name::of("Wheezle"), true},
        {Name::of("zibicon"), Name::of("ZIBICON"), true},
        {Name::of("WHEEZLE"), Name::of("WHEEZL"), false},
        {Name::of("WHEEZLE"), Name::of("WHEEZLE "), false},
        // Only ASCII letters fold: '@' and '`' sit next to 'A' and 'a'.
        {Name::of("@"), Name::of("`"), false},
        // A number never matches the string of its digits.
        {Name::of(uint16_t{100}), Name::of("100"), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.a.matches(c.b), c.match) << c.a.text << " / " << c.b.text;
        EXPECT_EQ(c.b.matches(c.a), c.match) << c.b.text << " / " << c.a.text;
    }
}

TEST(ResourceName, FromWin32TakesIntResourceNumbersPoundNumbersAndStrings) {
    auto number = Name::fromWin32(reinterpret_cast<const char *>(uintptr_t{500}));
    EXPECT_TRUE(number.isNumber);
    EXPECT_EQ(number.number, 500);

    auto pound = Name::fromWin32("#300");
    EXPECT_TRUE(pound.isNumber);
    EXPECT_EQ(pound.number, 300);

    for (const char *text : {"Wheezle", "#", "#12a", "#70000"}) {
        auto name = Name::fromWin32(text);
        EXPECT_FALSE(name.isNumber) << text;
        EXPECT_EQ(name.text, text);
    }
}

// The leading empty entry, a dialog named by number, an icon group named
// by string in another language.
struct SmallImage {
    ByteVector bytes;
    size_t secondEntry = 0;  // offset of the dialog's header
    size_t thirdEntry = 0;
};

SmallImage smallImage() {
    fixture::Writer out;
    SmallImage image;
    fixture::writeEmptyResEntry(out);
    image.secondEntry = out.size();
    fixture::writeResEntry(out, {5, {}}, {100, {}}, 0, {1, 2, 3});
    image.thirdEntry = out.size();
    fixture::writeResEntry(out, {14, {}}, {0, u"ICON"}, 0x0409, {4, 5, 6, 7, 8});
    image.bytes = std::move(out.bytes);
    return image;
}

TEST(ResImage, ParsesEntriesWithOrdinalAndStringNames) {
    SmallImage fixture = smallImage();
    auto image = ResImage::parse(fixture.bytes);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->entries().size(), 3u);

    const auto &icon = image->entries()[2];
    EXPECT_TRUE(icon.type.matches(Name::of(uint16_t{14})));
    EXPECT_FALSE(icon.name.isNumber);
    EXPECT_EQ(icon.name.text, "ICON");
    EXPECT_EQ(icon.language, 0x0409);

    auto dialog = image->find(Name::of(uint16_t{5}), Name::of(uint16_t{100}));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ByteVector(dialog->begin(), dialog->end()), (ByteVector{1, 2, 3}));
    auto group = image->find(Name::of(uint16_t{14}), Name::of("icon"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->size(), 5u);

    EXPECT_FALSE(image->find(Name::of(uint16_t{5}), Name::of(uint16_t{101})));
    EXPECT_FALSE(image->find(Name::of(uint16_t{14}), Name::of(uint16_t{100})));
}

TEST(ResImage, AcceptsAMissingPadValueAfterTheLastEntryOnly) {
    SmallImage fixture = smallImage();
    // The last entry's 5 data bytes are followed by 3 pad bytes.
    ByteVector unpadded(fixture.bytes.begin(), fixture.bytes.end() - 3);
    auto image = ResImage::parse(unpadded);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->entries().back().data.size(), 5u);
}

TEST(ResImage, RejectsMalformedImages) {
    struct Case {
        const char *what;
        std::function<void(SmallImage &)> mutate;
    };
    const Case cases[] = {
        {"empty", [](SmallImage &f) { f.bytes.clear(); }},
        {"no leading empty entry", [](SmallImage &f) { f.bytes.erase(f.bytes.begin(), f.bytes.begin() + 32); }},
        {"leading entry with data", [](SmallImage &f) { fixture::put32(f.bytes, 0, 4); }},
        {"data larger than the image", [](SmallImage &f) { fixture::put32(f.bytes, f.thirdEntry, 9); }},
        {"data size that wraps around", [](SmallImage &f) { fixture::put32(f.bytes, f.thirdEntry, 0xFFFFFFFF); }},
        {"header size below the smallest header", [](SmallImage &f) { fixture::put32(f.bytes, f.secondEntry + 4, 8); }},
        {"header size off the DWORD grid", [](SmallImage &f) { fixture::put32(f.bytes, f.secondEntry + 4, 33); }},
        {"header size past the image", [](SmallImage &f) { fixture::put32(f.bytes, f.thirdEntry + 4, 0x1000); }},
        {"header size that wraps around", [](SmallImage &f) { fixture::put32(f.bytes, f.thirdEntry + 4, 0xFFFFFFFC); }},
        {"data size that runs into the next entry", [](SmallImage &f) { fixture::put32(f.bytes, f.secondEntry, 8); }},
        {"name without its terminator",
         [](SmallImage &f) {
             // Cut the image inside the name "ICON" (after "IC").
             f.bytes.resize(f.thirdEntry + 8 + 4 + 4);
         }},
        {"header size that ends inside the fields after a string name",
         [](SmallImage &f) {
             // The fields after "ICON" end at 40; the data, grown to match,
             // would still end where it did.
             fixture::put32(f.bytes, f.thirdEntry + 4, 36);
             fixture::put32(f.bytes, f.thirdEntry, 9);
         }},
        {"a stray byte after the last entry", [](SmallImage &f) { f.bytes.push_back(0); }},
        {"a partial header after the last entry",
         [](SmallImage &f) {
             f.bytes.insert(f.bytes.end(), {8, 0, 0, 0, 32, 0, 0, 0});
         }},
    };
    for (const Case &c : cases) {
        SmallImage f = smallImage();
        c.mutate(f);
        EXPECT_FALSE(ResImage::parse(f.bytes)) << c.what;
    }
}

// The image sits wherever the loader put it: nothing may depend on its
// address being aligned (UBSan reports any misaligned load).
TEST(ResImage, ReadsAnImageAtAnOddAddress) {
    Bytes whole = resource::programImage();
    ByteVector shifted(whole.size() + 1);
    std::copy(whole.begin(), whole.end(), shifted.begin() + 1);
    auto aligned = ResImage::parse(whole);
    auto odd = ResImage::parse(Bytes(shifted).subspan(1));
    ASSERT_TRUE(aligned);
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->entries().size(), aligned->entries().size());
    for (size_t i = 0; i < odd->entries().size(); ++i) {
        const auto &a = aligned->entries()[i];
        const auto &o = odd->entries()[i];
        EXPECT_TRUE(std::equal(a.data.begin(), a.data.end(), o.data.begin(), o.data.end()));
        if (a.type.isNumber && a.type.number == resource::kTypeDialog) {
            auto dialog = resource::parseDialog(o.data);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->items.size(), resource::parseDialog(a.data)->items.size());
        }
    }
    auto icon = resource::loadIcon(*odd, Name::of("WHEEZLE"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixels, resource::loadIcon(*aligned, Name::of("WHEEZLE"))->pixels);
}

// Where a shorter image may validly end: right after an entry's data, or
// anywhere in the padding after it.
bool isEntryBoundary(Bytes whole, const ResImage &image, size_t length) {
    for (const auto &entry : image.entries()) {
        auto dataEnd = static_cast<size_t>(entry.data.data() + entry.data.size() - whole.data());
        if (length >= dataEnd && length <= (dataEnd + 3) / 4 * 4) return true;
    }
    return false;
}

TEST(ResImage, ProgramImageTruncatedAtEveryLengthParsesOnlyAtEntryBoundaries) {
    Bytes whole = resource::programImage();
    auto full = ResImage::parse(whole);
    ASSERT_TRUE(full);
    for (size_t length = 0; length < whole.size(); ++length) {
        // A copy of its own, so that ASan sees any read past the cut.
        ByteVector cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
        auto image = ResImage::parse(cut);
        if (!isEntryBoundary(whole, *full, length)) {
            EXPECT_FALSE(image) << "cut at " << length;
            continue;
        }
        ASSERT_TRUE(image) << "cut at " << length;
        ASSERT_LE(image->entries().size(), full->entries().size());
        for (size_t i = 0; i < image->entries().size(); ++i) {
            EXPECT_EQ(image->entries()[i].data.size(), full->entries()[i].data.size());
        }
    }
}

}  // namespace
