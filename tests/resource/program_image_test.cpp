// The program's own resources as the build embedded them: the three dialog
// templates exactly as the resource script lays them out, the two icon
// groups, and look-ups by name without regard to case.
//
// The icons are checked for what holds whatever is drawn: one 32 x 32
// 4-bit image in the standard 16 colours that decodes, mask applied, to the
// picture in res/ it was made from; and the corners that both pictures
// leave transparent.  No particular pixels are written out here.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "resource/program_image.h"
#include "resource/resources.h"

namespace {

using resource::Name;
using resource::ResImage;

constexpr uint32_t kDialogStyle = 0x90C800C0;  // popup, visible, caption, system menu, modal frame, font
// The common 0x50000000 is WS_CHILD with WS_VISIBLE. The buttons add WS_TABSTOP, the texts add
// WS_GROUP, and the 3 in the icon style is SS_ICON.
constexpr uint32_t kPushButton = 0x50010000;
constexpr uint32_t kStaticText = 0x50020000;
constexpr uint32_t kStaticIcon = 0x50000003;
constexpr uint32_t kHorzScrollBar = 0x50000000;
// Dialog templates name the predefined window classes by these ordinals instead of by a string.
constexpr uint16_t kButton = 0x80, kStatic = 0x82, kScrollBar = 0x84;
// The template's 16-bit form of -1, shared by the controls that need no identifier of their own.
constexpr uint16_t kNoId = 0xFFFF;

// One expected item. The extended style and creation data have no field here because the template
// test requires 0 and empty for every control.
struct Control {
    uint16_t windowClass;
    uint32_t style;
    uint16_t id;
    int16_t x, y, cx, cy;
    const char *text;
};

// Width and height are left out because all three dialogs are 160 x 100, which the test checks
// directly. The controls stand in template order and are compared by position.
struct Dialog {
    uint16_t id;
    int16_t x, y;
    const char *caption;
    std::vector<Control> controls;
};

// Only buttons of the common 40 x 14 size can be made this way; the wide button in the help dialog
// is spelled out in full.
Control key(const char *text, uint16_t id, int16_t x, int16_t y) {
    return {kButton, kPushButton, id, x, y, 40, 14, text};
}

// The items run row by row but the identifiers run down the columns: 101 to 104 fill the first
// four rows of the left column, 105 to 108 the next column. The last two rows start again at 117,
// with 117 above 118. Sorting this list by identifier would break the comparison.
const Dialog kKeyboard = {100,
                          6,
                          18,
                          "Zib Button Accordion",
                          {
                              key("C", 101, 0, 0),
                              key("D", 105, 39, 0),
                              key("E", 109, 79, 0),
                              key("F", 113, 118, 0),
                              key("G", 102, 0, 14),
                              key("A", 106, 39, 14),
                              key("B-", 110, 79, 14),
                              key("B", 114, 118, 14),
                              key("c", 103, 0, 27),
                              key("d", 107, 39, 27),
                              key("e", 111, 79, 27),
                              key("f", 115, 118, 27),
                              key("g", 104, 0, 41),
                              key("a", 108, 39, 41),
                              key("b-", 112, 79, 41),
                              key("b", 116, 118, 41),
                              key("C", 117, 0, 54),
                              key("D", 119, 39, 54),
                              key("E", 121, 79, 54),
                              key("F", 123, 118, 54),
                              key("G", 118, 0, 68),
                              key("A", 120, 39, 68),
                              key("B-", 122, 79, 68),
                              key("B", 124, 118, 68),
                              {kScrollBar, kHorzScrollBar, 125, 7, 87, 137, 10, ""},
                          }};

// The order is the template's, not top to bottom: the button at y = 81 comes before the text at y
// = 42. Leading spaces and spelling are part of the expected text and must match the resource
// script character for character.
const Dialog kHelp = {
    500,
    6,
    18,
    "Zib Button Accordion Help",
    {
        {kStatic, kStaticText, kNoId, 0, 0, 160, 8, "    Notes start at the top and go higher down"},
        {kStatic, kStaticText, kNoId, 0, 10, 160, 8, "    the window. Use the mouse or the return"},
        {kStatic, kStaticText, kNoId, 0, 20, 160, 8, "     key in conjuction with TAB and arrows"},
        {kStatic, kStaticText, kNoId, 0, 31, 160, 8, "   to get around. Close the Wheezle icon to exit."},
        {kButton, kPushButton, 101, 0, 81, 160, 14, "Enough squeezing, I'm wheezed out!"},
        {kStatic, kStaticText, kNoId, 0, 42, 160, 8, "     Slide bar makes notes longer or shorter."},
        {kStatic, kStaticIcon, kNoId, 61, 54, 0, 0, "Wheezle"},
    }};

// For a static icon control the text is the name of an icon group, and its size is given as 0 x 0.
// Both buttons read "ok" but have separate identifiers, 105 and 106.
const Dialog kAbout = {300,
                       51,
                       30,
                       "About Wheezle",
                       {
                           {kStatic, kStaticIcon, kNoId, 64, 8, 0, 0, "Zibicon"},
                           {kStatic, kStaticText, kNoId, 23, 45, 103, 8, "Zib Freeware Button Accordion"},
                           {kStatic, kStaticText, kNoId, 0, 78, 160, 8, "zib@example.com  zib.zabo@example.org"},
                           {kStatic, kStaticText, kNoId, 0, 86, 154, 12, "ZibNet: GO BELLOWS   Zib BBS: 555-0142"},
                           {kButton, kPushButton, 105, 6, 11, 40, 14, "ok"},
                           {kButton, kPushButton, 106, 106, 11, 40, 14, "ok"},
                           {kStatic, kStaticText, kNoId, 51, 55, 46, 9, "Zib Zabo"},
                           {kStatic, kStaticText, kNoId, 16, 67, 117, 8, "12 Bellows Lane, Squeezeburg"},
                       }};

class ProgramImage : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use the image
    // without checking it again.
    void SetUp() override {
        auto parsed = ResImage::parse(resource::programImage());
        ASSERT_TRUE(parsed);
        image = std::move(*parsed);
    }
    ResImage image;
};

TEST_F(ProgramImage, HoldsTheThreeDialogsAndTwoIconsLanguageNeutral) {
    int dialogs = 0, groups = 0, icons = 0;
    for (const auto &entry : image.entries()) {
        if (entry.data.empty()) continue;  // the leading empty entry
        EXPECT_EQ(entry.language, 0) << "LANG_NEUTRAL, SUBLANG_NEUTRAL";
        // This has to hold before the counts below, since the number means something only when the
        // type is not a string.
        ASSERT_TRUE(entry.type.isNumber);
        // Each comparison adds 1 when it is true. Entries of any other numbered type are passed
        // over without being counted.
        dialogs += entry.type.number == resource::kTypeDialog;
        groups += entry.type.number == resource::kTypeIconGroup;
        icons += entry.type.number == resource::kTypeIcon;
    }
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(icons, 2);
}

TEST_F(ProgramImage, DialogTemplatesAreExactlyAsTheScriptLaysThemOut) {
    for (const Dialog *want : {&kKeyboard, &kHelp, &kAbout}) {
        SCOPED_TRACE(want->caption);
        auto data = image.find(Name::of(resource::kTypeDialog), Name::of(want->id));
        ASSERT_TRUE(data);
        auto dialog = resource::parseDialog(*data);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->style, kDialogStyle);
        EXPECT_EQ(dialog->exStyle, 0u);
        EXPECT_EQ(dialog->x, want->x);
        EXPECT_EQ(dialog->y, want->y);
        EXPECT_EQ(dialog->cx, 160);
        EXPECT_EQ(dialog->cy, 100);
        // A template without a menu or a class of its own reads back as ordinal 0 in both fields.
        EXPECT_TRUE(dialog->menu.matches(Name::of(uint16_t{0})));
        EXPECT_TRUE(dialog->windowClass.matches(Name::of(uint16_t{0})));
        EXPECT_EQ(dialog->caption, want->caption);
        EXPECT_EQ(dialog->pointSize, 8);
        EXPECT_EQ(dialog->faceName, "MS Sans Serif");
        // The loop below indexes the items by the expected count, so a mismatch must end the test
        // here.
        ASSERT_EQ(dialog->items.size(), want->controls.size());
        for (size_t i = 0; i < want->controls.size(); ++i) {
            const Control &c = want->controls[i];
            const auto &item = dialog->items[i];
            SCOPED_TRACE("control " + std::to_string(i + 1) + " \"" + c.text + "\"");
            EXPECT_TRUE(item.windowClass.matches(Name::of(c.windowClass)));
            EXPECT_EQ(item.style, c.style);
            EXPECT_EQ(item.exStyle, 0u);
            EXPECT_EQ(item.id, c.id);
            EXPECT_EQ(item.x, c.x);
            EXPECT_EQ(item.y, c.y);
            EXPECT_EQ(item.cx, c.cx);
            EXPECT_EQ(item.cy, c.cy);
            // A static icon could also name its picture by ordinal; here each control's text has
            // to be a string, or the comparison below would say nothing.
            EXPECT_FALSE(item.text.isNumber);
            // Exact text: the icon names keep their case as written.
            EXPECT_EQ(item.text.text, c.text);
            EXPECT_TRUE(item.creationData.empty());
        }
    }
}

TEST_F(ProgramImage, NamesAreFoundWithoutRegardToCase) {
    for (const char *name : {"Wheezle", "WHEEZLE", "wheezle", "zibicon", "Zibicon", "ZIBICON"}) {
        // Look-ups here go through the Win32 form of a name, in which plain text stays a name and
        // "#300" stands for the number 300.
        EXPECT_TRUE(image.find(Name::of(resource::kTypeIconGroup), Name::fromWin32(name))) << name;
    }
    EXPECT_FALSE(image.find(Name::of(resource::kTypeIconGroup), Name::of("Wheezl")));
    // Dialogs are numbered, so a name does not find them, nor a number an icon group.
    EXPECT_TRUE(image.find(Name::of(resource::kTypeDialog), Name::fromWin32("#300")));
    // Without the "#" convention "300" is three characters of text and does not match the numbered
    // dialog.
    EXPECT_FALSE(image.find(Name::of(resource::kTypeDialog), Name::of("300")));
    // 1 is the identifier of an icon image, a different resource type, so it must not turn up
    // among the groups.
    EXPECT_FALSE(image.find(Name::of(resource::kTypeIconGroup), Name::of(uint16_t{1})));
}

// The standard 16-colour palette, in palette order, as 0xRRGGBB.
constexpr uint32_t kStandardPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The picture the icon was drawn from: 32 rows of 32 characters, each a
// colour of the standard palette ('.' transparent), comment lines with '#'.
std::vector<uint32_t> pictureFromText(const std::string &path) {
    // A letter's position is its palette index: "r" is at 9, where the palette has 0xFF0000, and
    // so becomes 0xFFFF0000. Reordering either table without the other changes every picture read.
    static const std::string letters = "kMGONPTsgrlybfaw";
    std::ifstream in(path);
    std::vector<uint32_t> pixels;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        for (char ch : line) {
            auto index = letters.find(ch);
            // Any character outside the letters, not just ".", becomes 0, which is also what the
            // decoder returns for a masked pixel.
            pixels.push_back(index == std::string::npos ? 0 : 0xFF000000 | kStandardPalette[index]);
        }
    }
    // A file that cannot be opened gives an empty result, which the caller's size check turns into
    // a failure.
    return pixels;
}

// Reads a little-endian value; the caller must make sure that four bytes exist at the offset. Each
// byte is widened to unsigned before shifting, so a top byte of 0x80 or more does not shift into
// the sign of an int.
uint32_t read32(resource::Bytes data, size_t offset) {
    return uint32_t{data[offset]} | uint32_t{data[offset + 1]} << 8 | uint32_t{data[offset + 2]} << 16 |
           uint32_t{data[offset + 3]} << 24;
}

TEST_F(ProgramImage, EachIconGroupNamesOne32By32SixteenColourImage) {
    struct Want {
        const char *group;
        uint16_t iconId;
        const char *picture;
    };
    for (const Want &want : {Want{"Wheezle", 1, "wheezle.pixels"}, Want{"zibicon", 2, "zibicon.pixels"}}) {
        SCOPED_TRACE(want.group);
        auto group = image.find(Name::of(resource::kTypeIconGroup), Name::of(want.group));
        ASSERT_TRUE(group);
        auto entries = resource::parseIconGroup(*group);
        ASSERT_TRUE(entries);
        // Exactly one entry is required before front() is used, and it leaves loadIcon no choice
        // to make later.
        ASSERT_EQ(entries->size(), 1u);
        const auto &entry = entries->front();
        EXPECT_EQ(entry.width, 32);
        EXPECT_EQ(entry.height, 32);
        EXPECT_EQ(entry.colorCount, 16);
        EXPECT_EQ(entry.planes, 1);
        EXPECT_EQ(entry.bitCount, 4);
        EXPECT_EQ(entry.iconId, want.iconId);

        auto bits = image.find(Name::of(resource::kTypeIcon), Name::of(want.iconId));
        ASSERT_TRUE(bits);
        EXPECT_EQ(entry.bytes, bits->size());
        // Header and palette together take 40 + 64 = 104 bytes, so this check comes before the
        // reads below.
        ASSERT_GE(bits->size(), 40u + 16 * 4);
        uint32_t headerSize = read32(*bits, 0);
        EXPECT_EQ(headerSize, 40u);
        EXPECT_EQ((*bits)[14], 4) << "bits per pixel";
        for (size_t i = 0; i < 16; ++i) {
            // The palette stores blue, green, red and a zero byte, so a little-endian read gives
            // 0x00RRGGBB directly. Pure blue, FF 00 00 00, reads as 0x0000FF. The comparison
            // therefore also requires the fourth byte to be 0.
            EXPECT_EQ(read32(*bits, headerSize + 4 * i), kStandardPalette[i]) << "palette entry " << i;
        }

        // The same bits are now reached by the whole path, from group name to entry to decoded
        // image, after the raw data has been checked above.
        auto icon = resource::loadIcon(image, Name::of(want.group));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width, 32);
        EXPECT_EQ(icon->height, 32);
        // WHEEZLE_RES_DIR has to be a string literal, since it is joined to "/" by the compiler.
        std::vector<uint32_t> expected = pictureFromText(std::string(WHEEZLE_RES_DIR "/") + want.picture);
        // Only the total of 1024 pixels is checked, not the length of each row.
        ASSERT_EQ(expected.size(), 32u * 32u) << "the picture in res/";
        EXPECT_EQ(icon->pixels, expected);
        // Pixels run row by row from the top, so the corners are 0, 31, 992 and 1023. This check
        // does not depend on the picture file, so it still fails if picture and icon both lose
        // their transparency.
        for (size_t corner : {size_t{0}, size_t{31}, size_t{31 * 32}, size_t{32 * 32 - 1}}) {
            EXPECT_EQ(icon->pixels[corner] >> 24, 0u) << "corner pixel " << corner;
        }
    }
}

}  // namespace
