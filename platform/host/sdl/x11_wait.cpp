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
