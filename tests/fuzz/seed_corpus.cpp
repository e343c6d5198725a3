// Writes the fuzz targets' seed corpus: the program's own resources (the
// .res image windres makes from res/WHEEZLE.rc, and each dialog, icon
// group and icon in it) and the well-formed cases the reader tests build
// (tests/resource), one file each, into <dir>/<target>/.
//     fuzz_seed_corpus tests/fuzz/corpus
// scripts/fuzz.sh --write-corpus runs it; the result is committed.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture_writer.h"
#include "resource/program_image.h"
#include "resource/resources.h"

namespace {

using fixture::ByteVector;
namespace fs = std::filesystem;

fs::path root;
int written = 0;

void write(const std::string &target, const std::string &name, const ByteVector &bytes) {
    fs::create_directories(root / target);
    std::string path = (root / target / name).string();
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fclose(file);
    ++written;
}

ByteVector copyOf(resource::Bytes bytes) { return ByteVector(bytes.begin(), bytes.end()); }

// ---- dialog templates like the reader tests' -------------------------------

struct Control {
    uint32_t style;
    int16_t x, y, cx, cy;
    uint16_t id;
    uint16_t classOrdinal;
    std::u16string text;
};

ByteVector dialogTemplate(uint32_t style, std::u16string caption, const std::vector<Control> &controls) {
    fixture::Writer out;
    out.u32(style);
    out.u32(0);
    out.u16(static_cast<uint16_t>(controls.size()));
    for (int16_t v : {int16_t{10}, int16_t{10}, int16_t{100}, int16_t{60}}) out.i16(v);
    out.u16(0);  // no menu
    out.u16(0);  // the dialog class
    out.utf16(caption);
    if (style & 0x40) {  // DS_SETFONT
        out.u16(8);
        out.utf16(u"MS Sans Serif");
    }
    for (const Control &c : controls) {
        out.alignTo(4);
        out.u32(c.style);
        out.u32(0);
        for (int16_t v : {c.x, c.y, c.cx, c.cy}) out.i16(v);
        out.u16(c.id);
        out.ordinal(c.classOrdinal);
        out.utf16(c.text);
        out.u16(0);
    }
    return out.bytes;
}

// Every field form: a menu ordinal, a class string, a caption beyond 8
// bits, a button by ordinal, a control of a named class with an ordinal
// text and creation data (the reader test's small template).
ByteVector everyFieldForm() {
    fixture::Writer out;
    out.u32(0x90C80040);
    out.u32(0x10);
    out.u16(2);
    for (int16_t v : {int16_t{-3}, int16_t{18}, int16_t{160}, int16_t{100}}) out.i16(v);
    out.ordinal(7);
    out.utf16(u"MyDialog");
    out.utf16(u"Caf\u00e9 \u20ac \U0001F3B5!!");
    out.u16(8);
    out.utf16(u"MS Sans Serif");
    out.alignTo(4);
    out.u32(0x50010000);
    out.u32(0);
    for (int16_t v : {int16_t{1}, int16_t{2}, int16_t{40}, int16_t{14}}) out.i16(v);
    out.u16(0xFFFF);
    out.ordinal(0x80);
    out.utf16(u"ok");
    out.u16(0);
    out.alignTo(4);
    out.u32(0x50000003);
    out.u32(0x200);
    for (int16_t v : {int16_t{-1}, int16_t{-2}, int16_t{0}, int16_t{0}}) out.i16(v);
    out.u16(42);
    out.utf16(u"MyControl");
    out.ordinal(2);
    out.u16(6);
    for (uint8_t b : {9, 8, 7, 6}) out.u8(b);
    return out.bytes;
}

constexpr uint32_t kPopup =
    0x80C80000 | 0x40 | 0x80;              // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME
constexpr uint32_t kTabStop = 0x50010000;  // a visible child push button with WS_TABSTOP

void dialogs(const resource::ResImage &program) {
    for (auto [id, name] : {std::pair{100, "keyboard"}, {300, "about"}, {500, "help"}}) {
        auto data = program.find(resource::Name::of(resource::kTypeDialog), resource::Name::of(uint16_t(id)));
        write("dialog_template", name, copyOf(*data));
    }
    write("dialog_template", "every-field-form", everyFieldForm());
    write("dialog_template", "two-buttons",
          dialogTemplate(kPopup, u"Test",
                         {{kTabStop, 5, 5, 40, 14, 7, 0x80, u"Seven"}, {kTabStop, 50, 5, 40, 14, 8, 0x80, u"Eight"}}));
    // A scroll bar, an icon static naming the program's icon, a plain text.
    write("dialog_template", "bar-icon-text",
          dialogTemplate(kPopup, u"Bits",
                         {{0x50000000, 7, 40, 80, 10, 125, 0x84, u""},
                          {0x50000003, 4, 4, 0, 0, 0xFFFF, 0x82, u"Wheezle"},
                          {0x50000000, 30, 4, 60, 8, 0xFFFF, 0x82, u"Some &text"}}));
    write("dialog_template", "no-font-no-items", dialogTemplate(0x80000000, u"", {}));
    // Far larger than any screen, as a template may ask: a frame costs what
    // lies on the screen, not what was asked for (the focused button's
    // dotted outline made each frame of this one take ~100 ms).
    ByteVector giant = dialogTemplate(kPopup, u"Giant", {{kTabStop, 0, 0, 19000, 19000, 7, 0x80, u"Big"}});
    fixture::put16(giant, 14, 20000);  // cx
    fixture::put16(giant, 16, 20000);  // cy
    write("dialog_template", "giant-focused-button", giant);
    // A scroll bar as large, below keys that are played: its arrows' glyphs
    // grow with it, and each frame visited every column of them.
    std::vector<Control> keysAndBar;
    for (int16_t i = 0; i < 24; ++i) {
        auto x = static_cast<int16_t>(i % 8 * 40), y = static_cast<int16_t>(i / 8 * 14);
        keysAndBar.push_back({kTabStop, x, y, 40, 14, static_cast<uint16_t>(101 + i), 0x80, u"K"});
    }
    keysAndBar.push_back({0x50000000, 0, 44, 19000, 19000, 125, 0x84, u""});
    ByteVector giantBar = dialogTemplate(kPopup, u"Giant", keysAndBar);
    fixture::put16(giantBar, 14, 20000);
    fixture::put16(giantBar, 16, 20000);
    write("dialog_template", "giant-scroll-bar", giantBar);
}

// ---- icons -----------------------------------------------------------------

std::vector<uint32_t> picture(const std::vector<uint32_t> &colours) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x) {
            bool masked = (x == 2 && y == 0) || (x == 8 && y == 2);
            pixels.push_back(masked ? 0 : colours[static_cast<size_t>(x + 2 * y) % colours.size()]);
        }
    return pixels;
}

ByteVector group(const std::vector<std::pair<uint8_t, uint16_t>> &sizesAndIds) {
    fixture::Writer out;
    out.u16(0);
    out.u16(1);
    out.u16(static_cast<uint16_t>(sizesAndIds.size()));
    for (auto [size, id] : sizesAndIds) {
        for (uint8_t b : {size, size, uint8_t{16}, uint8_t{0}}) out.u8(b);
        out.u16(1);
        out.u16(4);
        out.u32(0x2E8);
        out.u16(id);
    }
    return out.bytes;
}

void icons(const resource::ResImage &program) {
    for (uint16_t id : {1, 2}) {
        auto data = program.find(resource::Name::of(resource::kTypeIcon), resource::Name::of(id));
        write("icon_image", "program-icon-" + std::to_string(id), copyOf(*data));
    }
    const std::vector<uint32_t> colours = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000};
    for (uint16_t bits : {1, 4, 8, 24, 32}) {
        std::vector<uint32_t> palette(colours.begin(), colours.begin() + (bits == 1 ? 2 : 5));
        write("icon_image", "dib-" + std::to_string(bits) + "bit",
              fixture::writeDib(9, 3, bits, picture(palette), palette).bytes);
    }
    write("icon_image", "dib-32bit-alpha",
          fixture::writeDib(2, 2, 32, {0x80FF0000, 0xFF00FF00, 0x00000000, 0x400000FF}, {}, true).bytes);
    auto larger = fixture::writeDib(9, 3, 4, picture({0xFFFF0000, 0xFF0000FF}), {0xFFFF0000, 0xFF0000FF});
    larger.bytes.insert(larger.bytes.begin() + 40, 68, 0xEE);  // a BITMAPV4HEADER's size
    fixture::put32(larger.bytes, 0, 108);
    write("icon_image", "dib-v4-header", larger.bytes);

    for (const char *name : {"WHEEZLE", "ZIBICON"}) {
        auto data = program.find(resource::Name::of(resource::kTypeIconGroup), resource::Name::of(name));
        write("icon_group", std::string("program-") + name, copyOf(*data));
    }
    write("icon_group", "two-sizes", group({{16, 2}, {32, 1}}));
    write("icon_group", "sizes-0-means-256", group({{0, 1}, {48, 2}}));
}

// ---- .res images and names ---------------------------------------------------

void images() {
    ByteVector whole = copyOf(resource::programImage());
    write("res_image", "program.res", whole);
    write("program_image", "program.res", whole);

    fixture::Writer small;  // the reader test's: ordinal and string names, a language
    fixture::writeEmptyResEntry(small);
    fixture::writeResEntry(small, {5, {}}, {100, {}}, 0, {1, 2, 3});
    fixture::writeResEntry(small, {14, {}}, {0, u"ICON"}, 0x0409, {4, 5, 6, 7, 8});
    write("res_image", "small.res", small.bytes);

    fixture::Writer named;  // a dialog, a group and its image, all named by string
    fixture::writeEmptyResEntry(named);
    fixture::writeResEntry(named, {5, {}}, {0, u"TINY"}, 0, everyFieldForm());
    fixture::writeResEntry(named, {14, {}}, {0, u"Pic"}, 0, group({{32, 7}}));
    fixture::writeResEntry(
        named, {3, {}}, {7, {}}, 0,
        fixture::writeDib(9, 3, 8, picture({0xFF008080, 0xFFFF0000}), {0xFF008080, 0xFFFF0000}).bytes);
    write("res_image", "named.res", named.bytes);
}

void names() {
    auto utf16 = [](std::u16string text, bool terminated = true) {
        fixture::Writer out;
        for (char16_t unit : text) out.u16(unit);
        if (terminated) out.u16(0);
        return out.bytes;
    };
    write("names", "ordinal", {0xFF, 0xFF, 100, 0});
    write("names", "string", utf16(u"WHEEZLE"));
    write("names", "pound-number", utf16(u"#300"));
    write("names", "beyond-8-bits", utf16(u"Caf\u00e9 \u20ac \U0001F3B5"));
    write("names", "lone-surrogate", utf16(u"a\xD800"));
    write("names", "unterminated", utf16(u"ZIB", false));
    fixture::Writer both;  // the two fields of a .res header: type and name
    both.ordinal(14);
    both.utf16(u"ZibIcon");
    write("names", "type-and-name", both.bytes);
    write("names", "c-string", {'#', '1', '2', 'a', 0});
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    root = argv[1];
    auto program = resource::ResImage::parse(resource::programImage());
    if (!program) {
        std::fprintf(stderr, "the program's image does not parse\n");
        return 1;
    }
    dialogs(*program);
    icons(*program);
    images();
    names();
    std::printf("%d seed files in %s\n", written, root.string().c_str());
    return 0;
}
