// Plain values that the core, the hosts and the resource readers share:
// points, rectangles, colours and decoded images, in pixels.  No
// dependencies, so that any part of the layer can use them.
#pragma once

#include <cstdint>
#include <vector>

namespace base {

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Color {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// An image such as a decoded icon: pixels row by row from the top, each
// 0xAARRGGBB; alpha 0 is transparent, 255 opaque.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

}  // namespace base
