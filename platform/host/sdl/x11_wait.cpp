// Waiting for input on X11 without SDL's wake-up messages.
//
// SDL2's own wait sends, once anything arrives, a message to one of the
// program's windows over a second X connection.  When that input makes the
// core destroy the very window (a dialog's "ok", the icon's close), the
// server may see the destruction first; the message then fails with
// BadWindow, which Xlib reports when that connection is next used (at the
// latest when SDL closes it on exit) by ending the process with status 1.
// So on X11 the host pumps SDL's events itself and sleeps in poll() on the
// X connection between them: no messages, no wake-ups while idle.

#include "host/sdl/x11_wait.h"

#include <SDL_syswm.h>

namespace host::sdl {

int x11ConnectionOf(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

}  // namespace host::sdl
