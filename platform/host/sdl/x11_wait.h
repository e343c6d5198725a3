// Sleeping on the X connection between events, and noticing when the X
// server goes away (x11_wait.cpp).
#pragma once

#include <SDL_video.h>

#include <memory>

#include "host/sdl/display_loss.h"

namespace host::sdl {

// The X connection's file descriptor behind an SDL window, or -1 when the
// window is not on X11.
int x11ConnectionOf(SDL_Window *window);

// While it lives, losing the X server behind the window ends the process
// with one line on stderr and status 1, however busy the program is.
// Destroy it before the connection is closed.
class X11LossWatch {
public:
    explicit X11LossWatch(SDL_Window *window);

private:
    std::unique_ptr<HangUpWatch> hangUp_;
};

}  // namespace host::sdl
