// The popup menu's window (menu_window.cpp): a top-level window of the
// class "#32768" showing one menu, and where its items are.
#pragma once

#include <windows.h>

#include "user32/geometry.h"
#include "user32/window.h"

namespace winapi {

// The built-in class record: name, styles, procedure and painting.
WindowClass menuWindowClass();

// Creates and shows, without activating anything, the window of a menu
// dropped from anchor (screen pixels), owned by owner (may be null), with
// item highlighted lit (-1: none).  Null when the menu is unknown or empty.
HWND openMenuWindow(HMENU menu, Rect anchor, HWND owner, int highlighted);

// Lights item i of the menu window (-1: none).
void highlightMenuItem(HWND menuWindow, int i);

// The item of the menu window under a screen point, -1 for none.
int menuItemAt(HWND menuWindow, Point screen);

// The menu window's place on the screen; empty for no menu window.
Rect menuWindowRect(HWND menuWindow);

}  // namespace winapi
