// The stack of top-level windows (window_stack.cpp): which is above which,
// and which one the mouse is over.
#pragma once

#include <windows.h>

#include <vector>

#include "user32/geometry.h"

namespace winapi {

// Top-level windows, lowest first (the last is uppermost).
const std::vector<HWND> &topLevelWindows();

// A new top-level window goes on top; a destroyed one leaves the stack.
void addToStack(HWND top);
void removeFromStack(HWND top);

// Puts top above every other window, with the windows it owns above it in
// their order.
void bringToTop(HWND top);

// The uppermost shown top-level window whose rectangle holds the screen
// point, null over the bare desktop.
HWND topLevelAt(Point screen);

}  // namespace winapi
