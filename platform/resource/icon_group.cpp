// Icon groups (RT_GROUP_ICON) and the look-up LoadIcon makes through them.
//
// A group is a GRPICONDIR (reserved 0, type 1, count) and `count`
// GRPICONDIRENTRYs of 14 bytes: width, height, colour count, reserved,
// planes, bit count, the image's size in bytes and the WORD identifier of
// the RT_ICON resource that holds the image.
#include <cstdlib>

#include "resource/byte_reader.h"
#include "resource/icon_group.h"
#include "resource/icon_image.h"

namespace resource {

namespace {

constexpr uint16_t kIconGroupType = 1;  // 2 would be a cursor group
constexpr int kWantedSize = 32;         // the standard icon size LoadIcon asks for

int iconDimension(uint8_t stored) { return stored == 0 ? 256 : stored; }

// How far an entry is from 32 x 32; among equals the deeper one wins.
bool betterFit(const IconGroupEntry &a, const IconGroupEntry &b) {
    int distanceA = std::abs(iconDimension(a.width) - kWantedSize) + std::abs(iconDimension(a.height) - kWantedSize);
    int distanceB = std::abs(iconDimension(b.width) - kWantedSize) + std::abs(iconDimension(b.height) - kWantedSize);
    if (distanceA != distanceB) return distanceA < distanceB;
    return a.bitCount > b.bitCount;
}

}  // namespace

std::optional<std::vector<IconGroupEntry>> parseIconGroup(Bytes data) {
    ByteReader reader(data);
    uint16_t reserved = reader.u16();
    uint16_t type = reader.u16();
    uint16_t count = reader.u16();
    if (!reader.ok() || reserved != 0 || type != kIconGroupType) return std::nullopt;

    std::vector<IconGroupEntry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        IconGroupEntry entry;
        entry.width = reader.u8();
        entry.height = reader.u8();
        entry.colorCount = reader.u8();
        reader.u8();  // reserved
        entry.planes = reader.u16();
        entry.bitCount = reader.u16();
        entry.bytes = reader.u32();
        entry.iconId = reader.u16();
        if (!reader.ok()) return std::nullopt;
        entries.push_back(entry);
    }
    return entries;
}

std::optional<base::Image> loadIcon(const ResImage &image, const Name &groupName) {
    auto group = image.find(Name::of(kTypeIconGroup), groupName);
    if (!group) return std::nullopt;
    auto entries = parseIconGroup(*group);
    if (!entries || entries->empty()) return std::nullopt;

    const IconGroupEntry *best = &entries->front();
    for (const IconGroupEntry &entry : *entries) {
        if (betterFit(entry, *best)) best = &entry;
    }
    auto bits = image.find(Name::of(kTypeIcon), Name::of(best->iconId));
    if (!bits) return std::nullopt;
    return decodeIcon(*bits);
}

}  // namespace resource
