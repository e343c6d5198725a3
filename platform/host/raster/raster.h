// Playing draw lists back into pixels in memory (raster.cpp): the one
// painter every host shows its surfaces with.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace host::raster {

// Pixels row by row, each 0xFFRRGGBB (the top byte is written as 0xFF and
// never read); stride is in pixels.  The caller owns them.
struct Canvas {
    uint32_t *pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Paints the frame at the pixel scale (which chooses the dialog font's
// size), only inside region when one is given.
void paint(const Canvas &target, const DrawList &frame, int scale, const Rect *region = nullptr);

}  // namespace host::raster
