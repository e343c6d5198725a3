// Keeps every top-level window's host surface up to date: created when the
// window is first shown, moved, shown or hidden with it, and given a new
// draw list when something on it changed.  Nothing is presented twice: a
// frame equal to the last one is not sent again.
#pragma once

#include <windows.h>

#include "host/host.h"

namespace winapi {

struct Window;

// Something on h changed: its top-level window must be painted again.
void invalidate(HWND h);

// Brings the host up to date.  Called before the core waits for input and
// before a tone blocks the thread, so the user sees what happened first.
void flushDisplay();

// The host asked for a surface to be shown again (it was exposed).
void presentAgain(host::SurfaceId surface);

// The top-level window a surface shows, null for none (popup menus).
HWND windowOfSurface(host::SurfaceId surface);

// A top-level window goes away: its surface with it.
void releaseSurface(Window &window);

}  // namespace winapi
