// Activation, the keyboard focus and the mouse capture, and the rules that
// move them: the core's one home for "who gets the keyboard".
//
//   activation   one top-level window is active (its caption is lit) and
//                its surface has the host's keyboard (the compositor tells
//                the host).  Showing a window activates it unless the show
//                command says otherwise; a window that is hidden, destroyed
//                or disabled hands the activation to its owner, or else to
//                the uppermost other window that can take it.
//   focus        the active window or one of its controls.  Activating a
//                window gives it the focus itself; a dialog passes it on
//                (its default procedure, at WM_SETFOCUS) to the control
//                that last had it, or else to its first visible, enabled
//                tab stop.  So a dialog whose WM_INITDIALOG returns FALSE
//                still opens with the focus on its first tab stop, as on
//                the platform; TRUE puts it on the control in wParam.
//   capture      SetCapture sends the mouse to one window while a button
//                is held; disabling a window takes the focus and the
//                capture from it and from its children (EnableWindow).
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
// After WM_INITDIALOG: a TRUE result asks for the focus on control.
void focusAfterInit(HWND dialog, HWND control, bool asked);

}  // namespace winapi
