// Waiting for input on X11 without SDL's wake-up messages, and the end when
// the X server goes away.
//
// SDL2's own wait sends, once anything arrives, a message to one of the
// program's windows over a second X connection.  When that input makes the
// core destroy the very window (a dialog's "ok", the icon's close), the
// server may see the destruction first; the message then fails with
// BadWindow, which Xlib reports when that connection is next used (at the
// latest when SDL closes it on exit) by ending the process with status 1.
// So on X11 the host pumps SDL's events itself and sleeps in poll() on the
// X connection between them: no messages, no wake-ups while idle.
//
// A lost X server (killed, or shut down) ends the process with one line on
// stderr and status 1, as Xlib's own handler does, with two differences:
// Xlib words its line after errno, which by then may be left over from
// anything (a tone's timed wait made it "fatal IO error 110 (Connection
// timed out)", on two lines); and Xlib finds out only when the program next
// talks to the server.  So the end comes from whichever notices first:
// Xlib's I/O error handler (ours), or the hang-up watch (display_loss.cpp).

#include "host/sdl/x11_wait.h"

#include <SDL_syswm.h>

#include <string>

namespace host::sdl {

namespace {

std::string lostServer;  // set before any loss can be reported

int whenXlibFindsOut(Display *) { endForLostDisplay(lostServer); }

}  // namespace

int x11ConnectionOf(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

X11LossWatch::X11LossWatch(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    lostServer = std::string("X server ") + DisplayString(info.info.x11.display);
    XSetIOErrorHandler(whenXlibFindsOut);
    hangUp_ = std::make_unique<HangUpWatch>(ConnectionNumber(info.info.x11.display), lostServer);
}

}  // namespace host::sdl
