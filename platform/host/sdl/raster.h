// Playing draw lists back into SDL software surfaces (raster.cpp).
#pragma once

#include "host/host.h"

struct SDL_Surface;

namespace host::sdl {

class DialogFont;

// Paints the frame, only inside region when one is given.
void paint(SDL_Surface *target, const DrawList &frame, const DialogFont &font, const Rect *region = nullptr);

// The bounding rect of what differs between two frames (the old and the
// new place of each changed command); empty when they are the same; the
// whole of bounds when the frames have different lengths.
Rect changedRegion(const DrawList &before, const DrawList &after, const Rect &bounds);

// An Image viewed as an SDL surface without copying (the caller frees the
// surface; the pixels stay the image's), or null for an empty image.
SDL_Surface *surfaceOf(const Image &image);

}  // namespace host::sdl
