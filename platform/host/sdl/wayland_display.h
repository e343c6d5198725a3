// What the host needs to know of a Wayland compositor beside SDL
// (wayland_display.cpp).
#pragma once

#include <SDL_video.h>

#include <memory>

#include "host/sdl/display_loss.h"

namespace host::sdl {

enum class WaylandSeat {
    Present,
    Missing,     // the compositor offers no seat: no keyboard, no pointer
    Unanswered,  // no compositor answered, or it cannot be asked
};

// Whether the compositor SDL would connect to offers a seat.
WaylandSeat waylandSeat();

// The compositor's name, as the user set it (WAYLAND_DISPLAY, else
// libwayland's default).
std::string waylandName();

// While it lives, losing the compositor behind the window ends the process
// with one line on stderr and status 1; nothing without a Wayland window.
class WaylandLossWatch {
public:
    explicit WaylandLossWatch(SDL_Window *window);
    bool watching() const { return hangUp_ != nullptr; }

private:
    std::unique_ptr<HangUpWatch> hangUp_;
};

}  // namespace host::sdl
