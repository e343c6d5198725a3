// The SDL2 host: the Win32 core on a real desktop (X11, else Wayland).
//
// Each host surface is a borderless SDL window placed where the core says,
// drawn in software through its window surface: the core paints every
// frame itself, caption bars included, so the program looks the same under
// any window manager or none.  Popup menus are popup-menu windows above
// the rest, without a task-bar entry.  The keyboard goes to the surface
// the core names (giveKeyboard, the active window's), and a menu shown
// meanwhile leaves it there.
//
// The framebuffer hint is set before SDL starts: without it SDL backs window
// surfaces with the GL stack, ten times the memory and start-up time.
//
// Environment: WHEEZLE_SCALE=N (1..4) sets the pixel scale; otherwise it is
// the display's DPI / 96, rounded.  WHEEZLE_HOST_INFO=1 prints the font,
// scale and audio device chosen on stderr.  SDL's own variables apply
// (SDL_VIDEODRIVER, SDL_AUDIODRIVER, ...).
//
// Sound starts when the program first waits for input, so that connecting
// to a sound server does not hold up the first frame.
//
// Missing pieces: no display makes create() fail with a one-line reason;
// no audio makes every tone a silence of its length.
#pragma once

#include "host/host.h"

#include <memory>
#include <string>

namespace host::sdl {

// The host, or null with the reason (one line) in error.
std::unique_ptr<Host> create(std::string &error);

}  // namespace host::sdl
