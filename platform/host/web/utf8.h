// The program's Windows-1252 strings as the UTF-8 the page reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host::web {

// Only Latin-1 is expected; anything above is kept as the byte's Latin-1
// character.
inline std::string utf8Of(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += char(0xC0 | (byte >> 6));
            out += char(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

}  // namespace host::web
