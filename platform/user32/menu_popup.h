// The popup menu (menu_popup.cpp): choosing from a menu, and the system
// menu opened from its box, an icon or the keyboard.
#pragma once

#include <windows.h>

#include <optional>

#include "user32/geometry.h"

namespace winapi {

// Runs the popup for a menu opened from anchor (screen pixels: the box it
// drops from, or an empty rectangle at a point); returns the identifier
// chosen, or nothing when the user cancelled.  fromKeyboard highlights the
// first item at once.  A double-click inside closeBox (screen pixels: the
// system-menu box of owner that the menu was opened from) chooses
// boxCommand: SC_CLOSE, as a double-click on that box does, or for an
// icon's menu opened by a click on it SC_RESTORE, as a double-click on the
// icon does.  escaped, when given, tells whether Escape closed it.
std::optional<UINT> trackPopup(HMENU menu, Rect anchor, bool fromKeyboard, Rect closeBox = Rect{}, HWND owner = nullptr,
                               UINT boxCommand = SC_CLOSE);

// Ends every menu being tracked (EndMenu): each closes, choosing nothing,
// once its loop runs again.
void endMenus();

// Opens the window's system menu and posts the command chosen to it as
// WM_SYSCOMMAND.  Without a point it opens under the system-menu box (or
// above an icon).  Escape closes one opened without a point and leaves the
// window in menu mode (runMenuMode); a second Escape leaves.
void openSystemMenu(HWND top, std::optional<Point> at, bool fromKeyboard);
// Menu mode with the system menu closed (F10): the keys that open a menu
// open it.
void runMenuMode(HWND top);

}  // namespace winapi
