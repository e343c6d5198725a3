// The compositor (compositor.cpp): the host's surfaces kept up to date.
#pragma once

#include <windows.h>

#include <optional>

#include "host/host.h"
#include "user32/geometry.h"

namespace winapi {

// Brings the host up to date.  Called before the core waits for input and
// before a tone blocks the thread, so the user sees what happened first.
void flushDisplay();

// The host asked for a surface to be shown again (it was exposed).
void presentAgain(host::SurfaceId surface);

// The screen the windows are placed on, in pixels, and its pixel scale
// (lines are this thick).
Rect screenArea();
int screenScale();

// The surface showing a top-level window, 0 for none.
host::SurfaceId surfaceOfWindow(HWND top);
// The top-level window a surface shows, null for none.
HWND windowOfSurface(host::SurfaceId surface);
// The window that a close of the desktop's surface closes: the program's
// main window (the first shown top-level window no other owns); null when
// surface is not the desktop.
HWND windowClosedWithDesktop(host::SurfaceId surface);
// What the core last painted for a top-level window, kept whether the host
// shows it on a surface of its own or composed into the desktop.
struct WindowPicture {
    bool visible = false;
    Rect rect;             // where it stands, screen pixels
    host::DrawList frame;  // what it shows, in its own pixels
};
// Null for a window never shown; it lives as long as the window does.
const WindowPicture *pictureOf(HWND top);
// Where the host has a window's surface (screen pixels), for events
// reported in its pixels; nothing for a surface of no window.
std::optional<host::Rect> placeOfSurface(host::SurfaceId surface);

}  // namespace winapi
