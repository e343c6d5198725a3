// A label's text as a screen reader reads it through ATK (atk_objects.cpp):
// by line, word and character, with offsets in characters, the core's
// Windows-1252 text turned into UTF-8.  No bus is needed: these are ATK's
// own calls on the object the bridge would publish.
#include <gtest/gtest.h>

#include "host/sdl/atk_objects.h"

#include <string>

namespace {

namespace a11y = winapi::accessible;
using host::sdl::atk::dataOf;
using host::sdl::atk::newNode;

class Label {
public:
    explicit Label(const std::string &text) : object_(newNode(a11y::Role::StaticText, nullptr)) {
        dataOf(object_)->node.name = text;
        dataOf(object_)->name = host::sdl::atk::utf8(text);
    }
    ~Label() { g_object_unref(object_); }
    AtkText *text() const { return ATK_TEXT(object_); }

private:
    AtkObject *object_;
};

struct Read {
    std::string text;
    int start, end;
    bool operator==(const Read &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Read &read) {
    return out << '"' << read.text << "\" [" << read.start << ", " << read.end << ")";
}

Read at(const Label &label, int offset, AtkTextBoundary boundary) {
    gint start = -1, end = -1;
    // The call the AT-SPI bridge makes for a screen reader's GetTextAtOffset.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gchar *text = atk_text_get_text_at_offset(label.text(), offset, boundary, &start, &end);
    G_GNUC_END_IGNORE_DEPRECATIONS
    Read read{text ? text : "(null)", start, end};
    g_free(text);
    return read;
}

struct Case {
    const char *what;
    int offset;
    AtkTextBoundary boundary;
    Read expected;
};

TEST(AtkText, ReadsByLineWordAndCharacter) {
    const Label label("one two\nthree");
    const Case cases[] = {
        {"the first line with its break", 2, ATK_TEXT_BOUNDARY_LINE_START, {"one two\n", 0, 8}},
        {"the last line, from its start", 10, ATK_TEXT_BOUNDARY_LINE_START, {"three", 8, 13}},
        {"the last line, from the break before it", 10, ATK_TEXT_BOUNDARY_LINE_END, {"\nthree", 7, 13}},
        {"a word and the space after it", 1, ATK_TEXT_BOUNDARY_WORD_START, {"one ", 0, 4}},
        {"a word and the space before it", 5, ATK_TEXT_BOUNDARY_WORD_END, {" two", 3, 7}},
        {"one character", 4, ATK_TEXT_BOUNDARY_CHAR, {"t", 4, 5}},
        {"past the end, clamped", 99, ATK_TEXT_BOUNDARY_LINE_START, {"three", 8, 13}},
        {"before the start, clamped", -5, ATK_TEXT_BOUNDARY_CHAR, {"o", 0, 1}},
    };
    for (const Case &c : cases) EXPECT_EQ(at(label, c.offset, c.boundary), c.expected) << c.what;
}

TEST(AtkText, CountsCharactersNotBytes) {
    // "Caf\xe9" in Windows-1252: four characters, five bytes of UTF-8.
    const Label label("Caf\xe9 ol\xe9");
    EXPECT_EQ(atk_text_get_character_count(label.text()), 8);
    EXPECT_EQ(atk_text_get_character_at_offset(label.text(), 3), gunichar(0xE9));
    gchar *word = atk_text_get_text(label.text(), 4, -1);
    EXPECT_STREQ(word, " ol\xc3\xa9");
    g_free(word);
    EXPECT_EQ(at(label, 2, ATK_TEXT_BOUNDARY_WORD_START), (Read{"Caf\xc3\xa9 ", 0, 5}));
    EXPECT_EQ(atk_text_get_character_at_offset(label.text(), 8), gunichar(0));
}

TEST(AtkText, EmptyTextReadsAsNothing) {
    const Label label("");
    EXPECT_EQ(atk_text_get_character_count(label.text()), 0);
    EXPECT_EQ(at(label, 0, ATK_TEXT_BOUNDARY_LINE_START), (Read{"", 0, 0}));
    EXPECT_EQ(at(label, 0, ATK_TEXT_BOUNDARY_CHAR), (Read{"", 0, 0}));
}

}  // namespace
