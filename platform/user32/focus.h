// Activation, the keyboard focus and the mouse capture (focus.cpp).
#pragma once

#include <windows.h>

namespace winapi {

void activate(HWND top);
// After top stopped being able to hold the activation (hidden, destroyed,
// minimised): its owner takes it, or else the uppermost other window.
void passActivationOn(HWND top);
// Focus moves without activating anything (the caller did that).
void moveFocus(HWND to);

// The dialog itself holds the focus: hands it to the control that should
// have it (the default dialog procedure's WM_SETFOCUS).
void passDialogFocusOn(HWND dialog);
// TAB or an arrow brings the focus to control: a push button becomes the
// dialog's default.
void focusByKeyboard(HWND dialog, HWND control);
// The push button Return presses, null for none (Return then means IDOK).
HWND defaultButtonOf(HWND dialog);
// After WM_INITDIALOG: a TRUE result asks for the focus on control.
void focusAfterInit(HWND dialog, HWND control, bool asked);

}  // namespace winapi
