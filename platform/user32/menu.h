// Menus (menu.cpp): the table behind HMENU and the system menu of each
// window.  The popup that lets the user choose from one is menu_popup.h's.
#pragma once

#include <windows.h>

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

}  // namespace winapi
