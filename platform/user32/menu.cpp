// Menus and system menus: GetSystemMenu, AppendMenuA, EnableMenuItem and
// the look-ups GetMenuItemCount, GetMenuItemID, GetMenuStringA and
// GetMenuState.
//
// Each window with WS_SYSMENU gets its own system menu the first time it is
// asked for: Restore, Move, Size, Minimize, Maximize, a separator and
// Close (Alt+F4).  The standard items are greyed as fits the window each
// time the menu is shown (and when GetSystemMenu hands it out): Restore
// only for an icon or a maximised window, Move unless maximised, Size for a
// sizeable window shown normally, Minimize for a window with a minimise
// box that is no icon yet, Maximize for a window with a maximise box that
// is not maximised.  Items appended by the program keep the flags they were
// given.  GetSystemMenu(h, TRUE) drops the copy and returns null.
#include <memory>
#include <unordered_map>

#include "user32/menu.h"
#include "user32/window.h"

namespace winapi {

namespace {

struct MenuTable {
    std::unordered_map<uint32_t, std::unique_ptr<Menu>> menus;
    uint32_t next = 0x0101;
};

MenuTable &menuTable() {
    static MenuTable table;
    return table;
}

void setGrayed(Menu &menu, UINT id, bool grayed) {
    for (MenuItem &item : menu.items)
        if (!item.separator() && item.id == id) {
            if (grayed)
                item.flags |= MF_GRAYED;
            else
                item.flags &= ~static_cast<UINT>(MF_GRAYED | MF_DISABLED);
        }
}

MenuItem *itemOf(Menu &menu, UINT which, UINT flags) {
    if (flags & MF_BYPOSITION) return which < menu.items.size() ? &menu.items[which] : nullptr;
    for (MenuItem &item : menu.items)
        if (!item.separator() && item.id == which) return &item;
    return nullptr;
}

}  // namespace

size_t menuTableSize() { return menuTable().menus.size(); }

Menu *findMenu(HMENU menu) {
    auto &menus = menuTable().menus;
    auto it = menus.find(menu.value);
    return it == menus.end() ? nullptr : it->second.get();
}

HMENU createMenu() {
    MenuTable &t = menuTable();
    HMENU handle(static_cast<LONG>(t.next++));
    t.menus.emplace(handle.value, std::make_unique<Menu>());
    return handle;
}

void destroyMenu(HMENU menu) { menuTable().menus.erase(menu.value); }

void refreshSystemMenu(HWND top) {
    Window *w = findWindow(top);
    Menu *menu = w ? findMenu(w->systemMenu) : nullptr;
    if (!menu) return;
    bool normal = !w->iconic && !w->maximized;
    setGrayed(*menu, SC_RESTORE, normal);
    setGrayed(*menu, SC_MOVE, w->maximized);
    setGrayed(*menu, SC_SIZE, !(normal && (w->style & WS_THICKFRAME)));
    setGrayed(*menu, SC_MINIMIZE, w->iconic || !(w->style & WS_MINIMIZEBOX));
    setGrayed(*menu, SC_MAXIMIZE, w->maximized || !(w->style & WS_MAXIMIZEBOX));
}

HMENU systemMenuOf(HWND top) {
    Window *w = findWindow(top);
    if (!w || w->isChild() || !(w->style & WS_SYSMENU)) return nullptr;
    if (!findMenu(w->systemMenu)) {
        HMENU handle = createMenu();
        Menu *menu = findMenu(handle);
        menu->items = {
            MenuItem{0, SC_RESTORE, "&Restore"},     MenuItem{0, SC_MOVE, "&Move"},
            MenuItem{0, SC_SIZE, "&Size"},           MenuItem{0, SC_MINIMIZE, "Mi&nimize"},
            MenuItem{0, SC_MAXIMIZE, "Ma&ximize"},   MenuItem{MF_SEPARATOR, 0, ""},
            MenuItem{0, SC_CLOSE, "&Close\tAlt+F4"},
        };
        findWindow(top)->systemMenu = handle;
    }
    refreshSystemMenu(top);
    return findWindow(top)->systemMenu;
}

}  // namespace winapi

using namespace winapi;

HMENU WINAPI GetSystemMenu(HWND h, BOOL revert) {
    Window *w = findWindow(h);
    if (!w) return nullptr;
    if (revert) {
        if (w->systemMenu) destroyMenu(w->systemMenu);
        w->systemMenu = nullptr;
        return nullptr;
    }
    return systemMenuOf(h);
}

BOOL WINAPI AppendMenuA(HMENU h, UINT flags, UINT id, LPCSTR text) {
    Menu *menu = findMenu(h);
    if (!menu) return FALSE;
    MenuItem item;
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    item.id = id;
    if (!(flags & MF_SEPARATOR)) {
        if (!text || IS_INTRESOURCE(text)) return FALSE;  // only string items here
        item.text = text;
    }
    menu->items.push_back(std::move(item));
    return TRUE;
}

BOOL WINAPI EnableMenuItem(HMENU h, UINT which, UINT enable) {
    Menu *menu = findMenu(h);
    MenuItem *item = menu ? itemOf(*menu, which, enable) : nullptr;
    if (!item) return -1;
    UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

int WINAPI GetMenuItemCount(HMENU h) {
    Menu *menu = findMenu(h);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU h, int position) {
    Menu *menu = findMenu(h);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return 0xFFFFFFFFu;
    const MenuItem &item = menu->items[position];
    return item.separator() ? 0 : item.id;
}

int WINAPI GetMenuStringA(HMENU h, UINT which, LPSTR buffer, int size, UINT flags) {
    Menu *menu = findMenu(h);
    MenuItem *item = menu ? itemOf(*menu, which, flags) : nullptr;
    if (!item) return 0;
    int length = static_cast<int>(item->text.size());
    if (!buffer || size <= 0) return length;
    int copied = std::min(length, size - 1);
    item->text.copy(buffer, static_cast<size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

UINT WINAPI GetMenuState(HMENU h, UINT which, UINT flags) {
    Menu *menu = findMenu(h);
    MenuItem *item = menu ? itemOf(*menu, which, flags) : nullptr;
    if (!item) return 0xFFFFFFFFu;
    return item->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
}
