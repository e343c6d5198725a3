// Moving a window by its caption or from the keyboard (move_loop.cpp).
#pragma once

#include <windows.h>

#include "user32/geometry.h"

namespace winapi {

// Moves a top-level window with the mouse (the button is held) or the
// keyboard (arrows, Return, Escape) until the user lets go; whether the
// mouse's press was a click, let go with the window where it was.
bool runMoveLoop(HWND top, bool byMouse, Point startScreen);

}  // namespace winapi
