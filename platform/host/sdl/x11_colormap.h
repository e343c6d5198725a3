// Destroying an SDL window without leaving its colormap behind on the X
// server (x11_colormap.cpp).
#pragma once

#include <SDL_video.h>

namespace host::sdl {

// SDL_DestroyWindow, and on X11 the colormap SDL made for the window.
void destroyWindow(SDL_Window *window);

}  // namespace host::sdl
