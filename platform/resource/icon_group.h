// Icon groups and the look-up LoadIcon does (icon_group.cpp).
#pragma once

#include <optional>
#include <vector>

#include "base/values.h"
#include "resource/names.h"
#include "resource/res_image.h"

namespace resource {

// GRPICONDIR: one entry per image, naming the RT_ICON resource that holds it.
struct IconGroupEntry {
    uint8_t width = 0, height = 0;  // 0 means 256
    uint8_t colorCount = 0;
    uint16_t planes = 0, bitCount = 0;
    uint32_t bytes = 0;
    uint16_t iconId = 0;
};
std::optional<std::vector<IconGroupEntry>> parseIconGroup(Bytes data);

// The whole look-up LoadIcon does: the group by name, the entry closest to
// 32 x 32, its image.
std::optional<base::Image> loadIcon(const ResImage &image, const Name &groupName);

}  // namespace resource
