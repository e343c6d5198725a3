// SDL's X11 driver gives every window a colormap of its own, created with
// the window, and never frees it (SDL 2.26 here; SDL 3 alike): it stays on
// the X server, held by the program's connection, until the program ends.
// The program makes and destroys windows all the time (each dialog, each
// popup menu), five per round of the keyboard, Help and About, so the
// server's share of the program would grow without end.  The host frees the
// colormap itself once the window is gone.
//
// The screen's default colormap is never freed.  Should a later SDL free
// the colormap itself, the X server answers our free with BadColor, which
// is taken here and ignored rather than reaching Xlib's handler, which
// would end the program.

#include "host/sdl/x11_colormap.h"

#include <SDL_syswm.h>

namespace host::sdl {

namespace {

int ignoreError(Display *, XErrorEvent *) { return 0; }

}  // namespace

void destroyWindow(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Display *display = nullptr;
    Colormap own = None;
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        display = info.info.x11.display;
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, info.info.x11.window, &attributes) &&
            attributes.colormap != DefaultColormapOfScreen(attributes.screen))
            own = attributes.colormap;
    }
    SDL_DestroyWindow(window);
    if (own == None) return;
    // Errors of earlier requests still go to the handler they belong to.
    XSync(display, False);
    XErrorHandler before = XSetErrorHandler(ignoreError);
    XFreeColormap(display, own);
    XSync(display, False);
    XSetErrorHandler(before);
}

}  // namespace host::sdl
