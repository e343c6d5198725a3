// The dialog-template reader on small templates built here: every optional
// field form, the 8-bit texts, and malformed templates that must fail.
// The program's own templates are checked in program_image_test.cpp.
#include <functional>

#include <gtest/gtest.h>

#include "fixture_writer.h"
#include "resource/program_image.h"
#include "resource/resources.h"

namespace {

using fixture::ByteVector;
using resource::Name;
using resource::parseDialog;

constexpr uint32_t kSetFont = 0x40;

struct SmallDialog {
    ByteVector bytes;
    size_t headerEnd = 0;  // where the font name's terminator ends
    size_t captionOffset = 0;
    size_t secondItemCreationSize = 0;
};

// A DS_SETFONT template with a menu ordinal, a class string, a caption with
// characters beyond 8 bits, and two items: a button by ordinal with text,
// and a control of a registered class with a resource ordinal as its text
// and four bytes of creation data.
SmallDialog smallDialog(std::u16string secondItemClass = u"MyControl") {
    fixture::Writer out;
    SmallDialog dialog;
    out.u32(0x90C80000 | kSetFont);
    out.u32(0x00000010);
    out.u16(2);
    out.i16(-3);
    out.i16(18);
    out.i16(160);
    out.i16(100);
    out.ordinal(7);          // menu
    out.utf16(u"MyDialog");  // class
    dialog.captionOffset = out.size();
    out.utf16(u"Caf\u00e9 \u20ac \U0001F3B5!!");
    out.u16(8);
    out.utf16(u"MS Sans Serif");
    dialog.headerEnd = out.size();

    out.alignTo(4);
    out.u32(0x50010000);
    out.u32(0);
    out.i16(1);
    out.i16(2);
    out.i16(40);
    out.i16(14);
    out.u16(0xFFFF);
    out.ordinal(0x80);
    out.utf16(u"ok");
    out.u16(0);  // no creation data

    out.alignTo(4);
    out.u32(0x50000003);
    out.u32(0x00000200);
    out.i16(-1);
    out.i16(-2);
    out.i16(0);
    out.i16(0);
    out.u16(42);
    out.utf16(secondItemClass);
    out.ordinal(2);
    dialog.secondItemCreationSize = out.size();
    out.u16(6);  // the size WORD counts itself
    for (uint8_t b : {9, 8, 7, 6}) out.u8(b);
    dialog.bytes = std::move(out.bytes);
    return dialog;
}

TEST(DialogTemplate, ReadsEveryFieldOfAPlainTemplate) {
    SmallDialog fixture = smallDialog();
    ASSERT_NE(fixture.headerEnd % 4, 0u) << "the first item must need alignment";
    auto dialog = parseDialog(fixture.bytes);
    ASSERT_TRUE(dialog);

    EXPECT_EQ(dialog->style, 0x90C80000 | kSetFont);
    EXPECT_EQ(dialog->exStyle, 0x10u);
    EXPECT_EQ(dialog->x, -3);
    EXPECT_EQ(dialog->y, 18);
    EXPECT_EQ(dialog->cx, 160);
    EXPECT_EQ(dialog->cy, 100);
    EXPECT_TRUE(dialog->menu.isNumber);
    EXPECT_EQ(dialog->menu.number, 7);
    EXPECT_FALSE(dialog->windowClass.isNumber);
    EXPECT_EQ(dialog->windowClass.text, "MyDialog");
    // Latin-1 stays one byte; other code points, a surrogate pair included,
    // become one '?' each.
    EXPECT_EQ(dialog->caption, "Caf\xE9 ? ?!!");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->faceName, "MS Sans Serif");
    ASSERT_EQ(dialog->items.size(), 2u);

    const auto &button = dialog->items[0];
    EXPECT_EQ(button.style, 0x50010000u);
    EXPECT_EQ(button.exStyle, 0u);
    EXPECT_EQ(button.x, 1);
    EXPECT_EQ(button.y, 2);
    EXPECT_EQ(button.cx, 40);
    EXPECT_EQ(button.cy, 14);
    EXPECT_EQ(button.id, 0xFFFF);
    EXPECT_TRUE(button.windowClass.matches(Name::of(uint16_t{0x80})));
    EXPECT_TRUE(button.text.matches(Name::of("ok")));
    EXPECT_TRUE(button.creationData.empty());

    const auto &custom = dialog->items[1];
    EXPECT_EQ(custom.style, 0x50000003u);
    EXPECT_EQ(custom.exStyle, 0x200u);
    EXPECT_EQ(custom.x, -1);
    EXPECT_EQ(custom.y, -2);
    EXPECT_EQ(custom.id, 42);
    EXPECT_FALSE(custom.windowClass.isNumber);
    EXPECT_EQ(custom.windowClass.text, "MyControl");
    EXPECT_TRUE(custom.text.matches(Name::of(uint16_t{2})));
    EXPECT_EQ(custom.creationData, (ByteVector{9, 8, 7, 6}));
}

TEST(DialogTemplate, WithoutSetFontReadsNoFontAndZeroMeansNone) {
    fixture::Writer out;
    out.u32(0x80000000);  // WS_POPUP, no DS_SETFONT
    out.u32(0);
    out.u16(0);
    for (int i = 0; i < 4; ++i) out.i16(0);
    out.u16(0);  // no menu
    out.u16(0);  // the default dialog class
    out.u16(0);  // no caption
    auto dialog = parseDialog(out.bytes);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->menu.matches(Name::of(uint16_t{0})));
    EXPECT_TRUE(dialog->windowClass.matches(Name::of(uint16_t{0})));
    EXPECT_EQ(dialog->caption, "");
    EXPECT_EQ(dialog->pointSize, 0);
    EXPECT_EQ(dialog->faceName, "");
    EXPECT_TRUE(dialog->items.empty());
}

TEST(DialogTemplate, RejectsMalformedTemplates) {
    struct Case {
        const char *what;
        std::function<void(SmallDialog &)> mutate;
    };
    const Case cases[] = {
        {"more items than the data holds", [](SmallDialog &d) { fixture::put16(d.bytes, 8, 3); }},
        {"the largest item count", [](SmallDialog &d) { fixture::put16(d.bytes, 8, 0xFFFF); }},
        {"creation data past the end", [](SmallDialog &d) { fixture::put16(d.bytes, d.secondItemCreationSize, 7); }},
        {"creation data size smaller than its own WORD",
         [](SmallDialog &d) { fixture::put16(d.bytes, d.secondItemCreationSize, 1); }},
        {"the extended form", [](SmallDialog &d) { fixture::put32(d.bytes, 0, 0xFFFF0001); }},
        {"caption without its terminator", [](SmallDialog &d) { d.bytes.resize(d.captionOffset + 6); }},
        {"face name without its terminator",
         [](SmallDialog &d) {
             fixture::put16(d.bytes, 8, 0);
             d.bytes.resize(d.headerEnd - 2);
         }},
        {"an item of no class", [](SmallDialog &d) { d = smallDialog(u""); }},
    };
    for (const Case &c : cases) {
        SmallDialog d = smallDialog();
        c.mutate(d);
        EXPECT_FALSE(parseDialog(d.bytes)) << c.what;
    }
}

// Cut short anywhere, a template is missing something it announced.
TEST(DialogTemplate, EveryTruncationFails) {
    std::vector<ByteVector> templates = {smallDialog().bytes};
    auto image = resource::ResImage::parse(resource::programImage());
    ASSERT_TRUE(image);
    for (uint16_t id : {100, 300, 500}) {
        auto data = image->find(Name::of(resource::kTypeDialog), Name::of(id));
        ASSERT_TRUE(data) << id;
        templates.emplace_back(data->begin(), data->end());
    }
    for (const ByteVector &whole : templates) {
        ASSERT_TRUE(parseDialog(whole));
        for (size_t length = 0; length < whole.size(); ++length) {
            ByteVector cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
            EXPECT_FALSE(parseDialog(cut)) << "cut at " << length << " of " << whole.size();
        }
    }
}

}  // namespace
