// Icon images (RT_ICON): a device-independent bitmap holding the colour
// bits and, after them, the 1-bit AND mask.
//
// The BITMAPINFOHEADER gives the width and twice the height (colour rows
// and mask rows together), 1 plane, the bit count and BI_RGB.  A palette of
// RGBQUADs follows the header at 1, 4 and 8 bits (biClrUsed entries, or all
// 2^bits when that is 0).  Rows run bottom-up, each padded to 4 bytes.  A
// set mask bit makes the pixel transparent; a 32-bit image whose alpha
// bytes are not all zero carries its own transparency, and then the mask is
// not used.  Where the platform would invert the screen (mask set, colour
// not black) the pixel is simply transparent here.
#include <algorithm>
#include <array>

#include "resource/byte_reader.h"
#include "resource/icon_image.h"

namespace resource {

namespace {

constexpr uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER; later versions are larger
constexpr uint32_t kRgbCompression = 0;   // BI_RGB
constexpr int kLargestIcon = 256;         // what an icon group entry can name
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t argb(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
    return uint32_t{alpha} << 24 | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

size_t rowBytes(int width, int bitCount) {
    return (static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32 * 4;
}

bool isPng(Bytes data) {
    return data.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin());
}

bool isSupportedDepth(uint16_t bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

// The colour of pixel x in one row of colour bits; nullopt for a palette
// index past the palette's end.
std::optional<uint32_t> colourAt(Bytes row, int x, uint16_t bitCount, const std::vector<uint32_t> &palette) {
    auto ux = static_cast<size_t>(x);
    switch (bitCount) {
    case 24:
        return argb(0xFF, row[ux * 3 + 2], row[ux * 3 + 1], row[ux * 3]);
    case 32:
        return argb(row[ux * 4 + 3], row[ux * 4 + 2], row[ux * 4 + 1], row[ux * 4]);
    default: {
        size_t bit = ux * bitCount;
        unsigned shift = 8 - bitCount - static_cast<unsigned>(bit % 8);
        size_t index = (row[bit / 8] >> shift) & ((1u << bitCount) - 1);
        if (index >= palette.size()) return std::nullopt;
        return palette[index];
    }
    }
}

bool maskSet(Bytes row, int x) {
    auto ux = static_cast<size_t>(x);
    return (row[ux / 8] >> (7 - ux % 8)) & 1;
}

}  // namespace

std::optional<base::Image> decodeIcon(Bytes data) {
    if (isPng(data)) return std::nullopt;

    ByteReader reader(data);
    uint32_t headerSize = reader.u32();
    int32_t width = reader.i32();
    int32_t doubledHeight = reader.i32();
    uint16_t planes = reader.u16();
    uint16_t bitCount = reader.u16();
    uint32_t compression = reader.u32();
    reader.skip(12);  // biSizeImage, biXPelsPerMeter, biYPelsPerMeter
    uint32_t coloursUsed = reader.u32();
    reader.u32();  // biClrImportant
    if (!reader.ok() || headerSize < kInfoHeaderSize) return std::nullopt;
    if (width <= 0 || width > kLargestIcon || doubledHeight <= 0 || doubledHeight % 2 != 0 ||
        doubledHeight / 2 > kLargestIcon)
        return std::nullopt;
    if (planes != 1 || compression != kRgbCompression || !isSupportedDepth(bitCount)) return std::nullopt;
    int height = doubledHeight / 2;

    reader.skip(headerSize - kInfoHeaderSize);
    std::vector<uint32_t> palette;
    if (bitCount <= 8) {
        uint32_t full = 1u << bitCount;
        if (coloursUsed > full) return std::nullopt;
        uint32_t count = coloursUsed == 0 ? full : coloursUsed;
        for (uint32_t i = 0; i < count && reader.ok(); ++i) {
            uint8_t blue = reader.u8(), green = reader.u8(), red = reader.u8();
            reader.u8();
            palette.push_back(argb(0xFF, red, green, blue));
        }
    } else {
        reader.skip(uint64_t{coloursUsed} * 4);  // an optional palette, unused at these depths
    }
    size_t colourRow = rowBytes(width, bitCount);
    size_t maskRow = rowBytes(width, 1);
    Bytes colourBits = reader.take(uint64_t{colourRow} * static_cast<uint64_t>(height));
    Bytes maskBits = reader.take(uint64_t{maskRow} * static_cast<uint64_t>(height));
    if (!reader.ok()) return std::nullopt;

    base::Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        auto stored = static_cast<size_t>(height - 1 - y);  // bottom-up
        Bytes row = colourBits.subspan(stored * colourRow, colourRow);
        for (int x = 0; x < width; ++x) {
            auto colour = colourAt(row, x, bitCount, palette);
            if (!colour) return std::nullopt;
            anyAlpha = anyAlpha || (*colour & kOpaque) != 0;
            image.pixels[static_cast<size_t>(y * width + x)] = *colour;
        }
    }
    if (bitCount == 32 && anyAlpha) return image;

    for (int y = 0; y < height; ++y) {
        auto stored = static_cast<size_t>(height - 1 - y);
        Bytes row = maskBits.subspan(stored * maskRow, maskRow);
        for (int x = 0; x < width; ++x) {
            uint32_t &pixel = image.pixels[static_cast<size_t>(y * width + x)];
            pixel = maskSet(row, x) ? 0 : (pixel | kOpaque);
        }
    }
    return image;
}

}  // namespace resource
