// Menus: the table behind HMENU, the system menu of each window, and the
// popup that lets the user choose from one.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "user32/geometry.h"
#include "user32/winuser_extra.h"

namespace winapi {

struct MenuItem {
    UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_CHECKED
    UINT id = 0;
    std::string text;  // with its '&' marker and a '\t' before any shortcut
    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool selectable() const { return !separator() && !(flags & (MF_GRAYED | MF_DISABLED)); }
};

struct Menu {
    std::vector<MenuItem> items;
};

Menu *findMenu(HMENU menu);
// The menus that exist (system menus go with their windows); for tests.
size_t menuTableSize();
HMENU createMenu();
void destroyMenu(HMENU menu);

// The window's system menu, made the first time; its standard items are
// greyed as fits the window's state at this moment.
HMENU systemMenuOf(HWND top);
void refreshSystemMenu(HWND top);

// Runs the popup for a menu opened from anchor (screen pixels: the box it
// drops from, or an empty rectangle at a point); returns the identifier chosen, or nothing when the user
// cancelled.  fromKeyboard highlights the first item at once.  A
// double-click inside closeBox (screen pixels: the system-menu box the menu
// was opened from) chooses SC_CLOSE, as a double-click on that box does.
std::optional<UINT> trackPopup(HMENU menu, Rect anchor, bool fromKeyboard, Rect closeBox = Rect{});

// Opens the window's system menu and posts the command chosen to it as
// WM_SYSCOMMAND.  Without a point it opens under the system-menu box (or
// above an icon).
void openSystemMenu(HWND top, std::optional<Point> at, bool fromKeyboard);

// Moves a top-level window with the mouse (the button is held) or the
// keyboard (arrows, Return, Escape) until the user lets go.
void runMoveLoop(HWND top, bool byMouse, Point startScreen);

}  // namespace winapi
