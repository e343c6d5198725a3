// Where top-level windows go on the screen (placement.cpp).
#pragma once

#include <windows.h>

#include "user32/frame.h"
#include "user32/window.h"

namespace winapi {

// Resolves CW_USEDEFAULT in CreateWindowExA's position and size.
Rect defaultedWindowRect(DWORD style, int x, int y, int width, int height);

// The window rectangle of a dialog whose client area the template puts at
// client (pixels, counted from the owner's client origin), with frame
// insets of in.
Rect dialogWindowRect(Rect client, const FrameInsets &in, HWND owner);

// r moved in from the screen's right and bottom edges, then from its left
// and top ones: as much as fits lies on the screen, and its top-left does.
Rect keptOnScreen(Rect r);

// Where a window that becomes an icon stands, unless it already has a place.
Point iconSlotFor(HWND self);

// A popup menu of this size dropped from anchor (screen pixels).
Rect popupMenuRect(Rect anchor, int width, int height);

}  // namespace winapi
