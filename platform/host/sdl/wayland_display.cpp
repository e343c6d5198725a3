// Wayland beside SDL: asking for a seat before SDL starts, and noticing a
// lost compositor.
//
// SDL 2.26's Wayland driver takes the compositor's seat for granted: on a
// compositor that offers none (a headless one) it reads through a null
// pointer while starting its video.  So before SDL starts on Wayland the
// host connects once itself, through libwayland, and looks at the globals
// the compositor announces for a wl_seat.  A connection passed in by
// descriptor (WAYLAND_SOCKET) can be used only once: it is SDL's, and is
// not asked.
//
// A lost compositor (killed, or shut down) ends the process with one line
// and status 1, as a lost X server does: a thread sleeps on the
// connection's descriptor until it hangs up (display_loss.cpp).

#include "host/sdl/wayland_display.h"

#include <SDL_syswm.h>

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace host::sdl {

namespace {

void noteGlobal(void *found, wl_registry *, uint32_t, const char *interface, uint32_t) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool *>(found) = true;
}

void forgetGlobal(void *, wl_registry *, uint32_t) {}

const wl_registry_listener globalsListener = {noteGlobal, forgetGlobal};

}  // namespace

WaylandSeat waylandSeat() {
    const char *inherited = std::getenv("WAYLAND_SOCKET");
    if (inherited && *inherited) return WaylandSeat::Unanswered;
    wl_display *display = wl_display_connect(nullptr);
    if (!display) return WaylandSeat::Unanswered;
    bool found = false;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &globalsListener, &found);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered) return WaylandSeat::Unanswered;
    return found ? WaylandSeat::Present : WaylandSeat::Missing;
}

std::string waylandName() {
    const char *name = std::getenv("WAYLAND_DISPLAY");
    return name && *name ? name : "wayland-0";
}

WaylandLossWatch::WaylandLossWatch(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display) return;
    hangUp_ =
        std::make_unique<HangUpWatch>(wl_display_get_fd(info.info.wl.display), "Wayland compositor " + waylandName());
}

}  // namespace host::sdl
