// Names of resources and types (names.cpp), and the two variable-length
// fields that the .res header and the dialog templates share.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace resource {

class ByteReader;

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

// For the readers in this directory:

// A zero-terminated UTF-16 string, as 8-bit text ('?' for what does not fit
// in 8 bits).  Fails the reader when the terminator is missing.
std::string readUtf16String(ByteReader &reader);

// A name or ordinal: 0xFFFF and a WORD number, or else a zero-terminated
// UTF-16 string (empty when the first WORD is 0).
Name readNameOrOrdinal(ByteReader &reader);

}  // namespace resource
