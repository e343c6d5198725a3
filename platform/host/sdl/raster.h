// Plays a DrawList back into an SDL software surface: Fill as a filled
// rectangle, Text through the dialog font clipped to its rect, Picture
// blended by its alpha and scaled to its rect.  Commands outside the
// surface are clipped away; nothing else can fail.
#pragma once

#include "host/host.h"

struct SDL_Surface;

namespace host::sdl {

class DialogFont;

void paint(SDL_Surface *target, const DrawList &frame, const DialogFont &font);

// An Image viewed as an SDL surface without copying (the caller frees the
// surface; the pixels stay the image's), or null for an empty image.
SDL_Surface *surfaceOf(const Image &image);

}  // namespace host::sdl
