// Readers for the program's resources: the .res image that windres writes
// and the build embeds, the dialog templates (the plain DLGTEMPLATE form)
// and the icons in it.
//
// Every reader is bounds-checked: malformed data (truncated, counts too
// large, offsets outside the data, odd alignment) gives std::nullopt, never
// a read outside the bytes given.  Strings in the image are UTF-16; names
// and texts are returned as 8-bit strings (code points above 0xFF become
// '?'), since the program uses the ANSI entry points throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace resource {

using Bytes = std::span<const uint8_t>;

// Resource types used here.
constexpr uint16_t kTypeIcon = 3;
constexpr uint16_t kTypeDialog = 5;
constexpr uint16_t kTypeIconGroup = 14;

// A resource name or type: a number, or a string compared without regard
// to ASCII case.
struct Name {
    bool isNumber = true;
    uint16_t number = 0;
    std::string text;

    static Name of(uint16_t number);
    static Name of(std::string_view text);
    // From the LPCSTR a Win32 call receives: a MAKEINTRESOURCE number when
    // its high bits are zero, a C string otherwise.
    static Name fromWin32(const char *name);
    bool matches(const Name &other) const;
};

struct Entry {
    Name type;
    Name name;
    uint16_t language = 0;
    Bytes data;
};

// The .res image: a sequence of entries, each a RESOURCEHEADER followed by
// its data, both DWORD-aligned; the first entry is the empty one windres
// writes.
class ResImage {
public:
    static std::optional<ResImage> parse(Bytes image);
    // The first entry of that type and name, any language.
    std::optional<Bytes> find(const Name &type, const Name &name) const;
    const std::vector<Entry> &entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

struct DialogItem {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint16_t id = 0;                       // 0xFFFF for -1
    Name windowClass;                      // 0x80 button, 0x82 static, 0x84 scroll bar, ...
    Name text;                             // usually a string
    std::vector<uint8_t> creationData;
};

struct DialogTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    Name menu;         // number 0 for none
    Name windowClass;  // number 0 for the default dialog class
    std::string caption;
    uint16_t pointSize = 0;  // only with DS_SETFONT
    std::string faceName;
    std::vector<DialogItem> items;
};

std::optional<DialogTemplate> parseDialog(Bytes data);

// GRPICONDIR: one entry per image, naming the RT_ICON resource that holds it.
struct IconGroupEntry {
    uint8_t width = 0, height = 0;  // 0 means 256
    uint8_t colorCount = 0;
    uint16_t planes = 0, bitCount = 0;
    uint32_t bytes = 0;
    uint16_t iconId = 0;
};
std::optional<std::vector<IconGroupEntry>> parseIconGroup(Bytes data);

// An RT_ICON image (BITMAPINFOHEADER, palette, colour bits, AND mask) at 1,
// 4, 8, 24 or 32 bits per pixel, decoded top-down to ARGB with the mask
// applied.  PNG-compressed images are not read.
std::optional<host::Image> decodeIcon(Bytes data);

// The whole look-up LoadIcon does: the group by name, the entry closest to
// 32 x 32, its image.
std::optional<host::Image> loadIcon(const ResImage &image, const Name &groupName);

}  // namespace resource
