// Icon images, RT_ICON (icon_image.cpp).
#pragma once

#include <optional>

#include "base/values.h"
#include "resource/names.h"

namespace resource {

// An RT_ICON image (BITMAPINFOHEADER, palette, colour bits, AND mask) at 1,
// 4, 8, 24 or 32 bits per pixel, decoded top-down to ARGB with the mask
// applied.  PNG-compressed images are not read.
std::optional<base::Image> decodeIcon(Bytes data);

}  // namespace resource
