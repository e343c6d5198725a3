// Builds the little resource images that the reader tests feed in: .res
// entries, dialog templates, icon groups and icon bitmaps, written field by
// field in the formats' little-endian layout.  Each builder records the
// offsets of the fields that the malformed-input tables patch.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

using ByteVector = std::vector<uint8_t>;

class Writer {
public:
    void u8(uint8_t value) { bytes.push_back(value); }
    void u16(uint16_t value) {
        u8(static_cast<uint8_t>(value));
        u8(static_cast<uint8_t>(value >> 8));
    }
    void u32(uint32_t value) {
        u16(static_cast<uint16_t>(value));
        u16(static_cast<uint16_t>(value >> 16));
    }
    void i16(int16_t value) { u16(static_cast<uint16_t>(value)); }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    // UTF-16 code units, then the terminator.
    void utf16(std::u16string_view text) {
        for (char16_t unit : text) u16(unit);
        u16(0);
    }
    void ordinal(uint16_t number) {
        u16(0xFFFF);
        u16(number);
    }
    void append(const ByteVector &more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
    void alignTo(size_t boundary) {
        while (bytes.size() % boundary != 0) u8(0);
    }
    size_t size() const { return bytes.size(); }

    ByteVector bytes;
};

// Patches a little-endian value into bytes already written.
inline void put16(ByteVector &bytes, size_t offset, uint16_t value) {
    bytes.at(offset) = static_cast<uint8_t>(value);
    bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}
inline void put32(ByteVector &bytes, size_t offset, uint32_t value) {
    put16(bytes, offset, static_cast<uint16_t>(value));
    put16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

// ---- .res images --------------------------------------------------------

// A type or name field: an ordinal, or a string when text is not empty.
struct ResName {
    uint16_t number = 0;
    std::u16string text;
};

// One RESOURCEHEADER and its data, DWORD-padded after the data.
inline void writeResEntry(Writer &out, const ResName &type, const ResName &name, uint16_t language,
                          const ByteVector &data) {
    size_t start = out.size();
    out.u32(static_cast<uint32_t>(data.size()));
    out.u32(0);  // HeaderSize, patched below
    for (const ResName *field : {&type, &name}) {
        if (field->text.empty())
            out.ordinal(field->number);
        else
            out.utf16(field->text);
    }
    out.alignTo(4);
    out.u32(0);       // DataVersion
    out.u16(0x1030);  // MemoryFlags
    out.u16(language);
    out.u32(0);  // Version
    out.u32(0);  // Characteristics
    put32(out.bytes, start + 4, static_cast<uint32_t>(out.size() - start));
    out.append(data);
    out.alignTo(4);
}

inline void writeEmptyResEntry(Writer &out) { writeResEntry(out, {}, {}, 0, {}); }

// ---- icon bitmaps -------------------------------------------------------

// A picture given top-down as 0xAARRGGBB values; alpha 0 marks a pixel
// masked out.  Written at `bitCount` bits: a palette of `palette` at 1, 4
// and 8 bits (the pixels must use only its colours), direct BGR(A) above.
struct Dib {
    ByteVector bytes;
    size_t paletteOffset = 0;
    size_t colourOffset = 0;
    size_t maskOffset = 0;
};

inline Dib writeDib(int width, int height, uint16_t bitCount, const std::vector<uint32_t> &pixels,
                    const std::vector<uint32_t> &palette, bool keepAlpha = false) {
    Writer out;
    out.u32(40);
    out.i32(width);
    out.i32(height * 2);
    out.u16(1);
    out.u16(bitCount);
    out.u32(0);  // BI_RGB
    out.u32(0);  // biSizeImage: may be 0 for BI_RGB
    out.i32(0);
    out.i32(0);
    out.u32(bitCount <= 8 ? static_cast<uint32_t>(palette.size()) : 0);
    out.u32(0);
    Dib dib;
    dib.paletteOffset = out.size();
    if (bitCount <= 8) {
        for (uint32_t colour : palette) out.u32(colour & 0x00FFFFFF);  // RGBQUAD is B, G, R, 0
    }
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; };
    dib.colourOffset = out.size();
    for (int y = height - 1; y >= 0; --y) {  // bottom-up
        size_t rowStart = out.size();
        uint32_t bitsPending = 0;
        int bitsUsed = 0;
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = at(x, y);
            uint32_t rgb = pixel & 0x00FFFFFF;
            if (bitCount == 24 || bitCount == 32) {
                out.u8(static_cast<uint8_t>(rgb));
                out.u8(static_cast<uint8_t>(rgb >> 8));
                out.u8(static_cast<uint8_t>(rgb >> 16));
                if (bitCount == 32) out.u8(keepAlpha ? static_cast<uint8_t>(pixel >> 24) : 0);
                continue;
            }
            uint32_t index = 0;
            for (uint32_t i = 0; i < palette.size(); ++i) {
                if ((palette[i] & 0x00FFFFFF) == rgb) index = i;
            }
            bitsPending = bitsPending << bitCount | index;
            bitsUsed += bitCount;
            if (bitsUsed == 8) {
                out.u8(static_cast<uint8_t>(bitsPending));
                bitsPending = 0;
                bitsUsed = 0;
            }
        }
        if (bitsUsed > 0) out.u8(static_cast<uint8_t>(bitsPending << (8 - bitsUsed)));
        while ((out.size() - rowStart) % 4 != 0) out.u8(0);
    }
    dib.maskOffset = out.size();
    for (int y = height - 1; y >= 0; --y) {
        size_t rowStart = out.size();
        for (int x0 = 0; x0 < width; x0 += 8) {
            uint8_t bits = 0;
            for (int x = x0; x < x0 + 8; ++x) {
                bool masked = x < width && (at(x, y) >> 24) == 0;
                bits = static_cast<uint8_t>(bits << 1 | masked);
            }
            out.u8(bits);
        }
        while ((out.size() - rowStart) % 4 != 0) out.u8(0);
    }
    dib.bytes = std::move(out.bytes);
    return dib;
}

}  // namespace fixture
