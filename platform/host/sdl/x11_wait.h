// Sleeping on the X connection between events (x11_wait.cpp).
#pragma once

#include <SDL_video.h>

namespace host::sdl {

// The X connection's file descriptor behind an SDL window, or -1 when the
// window is not on X11.
int x11ConnectionOf(SDL_Window *window);

}  // namespace host::sdl
