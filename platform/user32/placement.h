// Where top-level windows go on the screen.
//
//   overlapped windows   CW_USEDEFAULT puts them an eighth of the screen in
//                        from its top-left corner, three quarters of it in
//                        size; popups and children asking for a default get
//                        0 instead
//   dialogs              the template's position places the client area,
//                        counted from the owner's client origin (an icon's
//                        is its top-left corner; no owner means the
//                        screen's corner); the whole window is then moved
//                        to lie on the screen
//   icons                a row along the bottom of the screen from its left
//                        end, as the old desktops arranged them; an icon
//                        moved by the user stays where it was put
//   popup menus          dropped from the box they open from (or a point),
//                        their top-left at its bottom-left corner; where
//                        there is no room below they open upwards from its
//                        top, clear of the box, and they are moved in from
//                        the right edge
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

// Where a window that becomes an icon stands, unless it already has a place.
Point iconSlotFor(HWND self);

// A popup menu of this size dropped from anchor (screen pixels).
Rect popupMenuRect(Rect anchor, int width, int height);

}  // namespace winapi
