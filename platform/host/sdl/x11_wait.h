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
#pragma once

#include <SDL_video.h>

namespace host::sdl {

// The X connection's file descriptor behind an SDL window, or -1 when the
// window is not on X11.
int x11ConnectionOf(SDL_Window *window);

}  // namespace host::sdl
