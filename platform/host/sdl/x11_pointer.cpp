// The pointer's place on the screen, asked of the X server.
//
// X reports a pointer event against the window as the server had placed
// it when the event happened.  A window that follows the pointer (an icon
// or a dialog dragged by its caption) has been moved by the core before
// the server has caught up, so an event's window pixels, added to where
// the core now has the window, can be off by the last step of the move;
// the server's own answer for the whole screen cannot.  Asking costs a
// round trip, and gives where the pointer is now rather than where it
// was at an event, so the host asks only for a window that is following
// the pointer.

#include "host/sdl/x11_pointer.h"

#include <SDL_syswm.h>

namespace host::sdl {

std::optional<Point> x11PointerOf(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    Display *display = info.info.x11.display;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, info.info.x11.window, &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons))
        return std::nullopt;  // on another screen
    return Point{rootX, rootY};
}

}  // namespace host::sdl
