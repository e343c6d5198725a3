// Sleeping on the X connection between events, and noticing when the X
// server goes away (x11_wait.cpp).
#pragma once

#include <SDL_video.h>

#include <string>
#include <thread>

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
    ~X11LossWatch();
    X11LossWatch(const X11LossWatch &) = delete;
    X11LossWatch &operator=(const X11LossWatch &) = delete;

private:
    void watch(int connection);

    int wake_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace host::sdl
