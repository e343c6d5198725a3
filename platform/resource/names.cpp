// Resource names: numbers or strings, matched as the platform's resource
// look-ups match them (strings without regard to ASCII case), and read from
// the UTF-16 fields of the resource formats.
#include "resource/names.h"

#include <cstdint>
#include <optional>

#include "resource/byte_reader.h"

namespace resource {

namespace {

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool isHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// "#123" names the number 123, as FindResource documents; anything else
// (no digits, other characters, too large for a WORD) stays a string.
std::optional<uint16_t> poundNumber(std::string_view text) {
    if (text.size() < 2 || text[0] != '#') return std::nullopt;
    uint32_t value = 0;
    for (char c : text.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
        if (value > 0xFFFF) return std::nullopt;
    }
    return static_cast<uint16_t>(value);
}

}  // namespace

Name Name::of(uint16_t number) {
    Name name;
    name.number = number;
    return name;
}

Name Name::of(std::string_view text) {
    Name name;
    name.isNumber = false;
    name.text = std::string(text);
    return name;
}

Name Name::fromWin32(const char *name) {
    // MAKEINTRESOURCE puts the number in the low 16 bits of a pointer.
    auto bits = reinterpret_cast<uintptr_t>(name);
    if (bits >> 16 == 0) return of(static_cast<uint16_t>(bits));
    if (auto number = poundNumber(name)) return of(*number);
    return of(std::string_view(name));
}

bool Name::matches(const Name &other) const {
    if (isNumber != other.isNumber) return false;
    if (isNumber) return number == other.number;
    if (text.size() != other.text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (asciiUpper(text[i]) != asciiUpper(other.text[i])) return false;
    }
    return true;
}

std::string readUtf16String(ByteReader &reader) {
    std::string text;
    for (;;) {
        uint16_t unit = reader.u16();
        if (!reader.ok()) return {};
        if (unit == 0) return text;
        if (unit <= 0xFF) {
            text.push_back(static_cast<char>(unit));
            continue;
        }
        text.push_back('?');
        // A surrogate pair is one code point, so one '?'.  A lone high
        // surrogate before the terminator must leave the terminator alone.
        if (isHighSurrogate(unit) && reader.remaining() >= 2) {
            ByteReader ahead = reader;
            if (isLowSurrogate(ahead.u16())) reader = ahead;
        }
    }
}

Name readNameOrOrdinal(ByteReader &reader) {
    ByteReader ahead = reader;
    if (ahead.u16() == 0xFFFF) {
        reader = ahead;
        return Name::of(reader.u16());
    }
    return Name::of(readUtf16String(reader));
}

}  // namespace resource
