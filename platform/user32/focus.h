// Activation and the keyboard focus.  One top-level window is active (its
// caption is lit); the focus is that window or one of its controls.
// Activating a dialog gives the focus back to the control that had it.
#pragma once

#include <windows.h>

namespace winapi {

void activate(HWND top);
// After top stopped being able to hold the activation (hidden, destroyed,
// minimised): its owner takes it, or else the uppermost other window.
void passActivationOn(HWND top);
// Focus moves without activating anything (the caller did that).
void moveFocus(HWND to);

}  // namespace winapi
