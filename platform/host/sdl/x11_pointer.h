// Where the pointer is on an X screen, asked of the server (x11_pointer.cpp).
#pragma once

#include <SDL_video.h>

#include <optional>

#include "host/host.h"

namespace host::sdl {

// The pointer's place on the screen of the window's X server, as the
// server has it now; nothing when the window is not on X11.
std::optional<Point> x11PointerOf(SDL_Window *window);

}  // namespace host::sdl
