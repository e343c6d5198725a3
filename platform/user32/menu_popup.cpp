// The popup menu: tracked in a message loop of its own (the platform's
// menu mode) while its window (menu_window.cpp) is shown, until the user
// chooses or cancels.
//
// Mouse: the item under the pointer is highlighted; letting the button go
// on an enabled item chooses it; a press outside the menu cancels it and
// goes on to the window under it (but a press on the system-menu box it
// dropped from only closes it).  Keyboard: Up and Down move the highlight (round the
// ends, over separators), Home and End to the first and the last item,
// Return chooses the highlighted item (on a greyed one it closes the
// menu, choosing nothing), Escape
// cancels, and a letter chooses the item it is underlined in (or, when
// several share it, moves the highlight between them).  Greyed items can
// be highlighted but not chosen.  The input arrives as messages from the
// queue (message_queue.h's nextModalMessage), hit-tested by the core's
// stack; the loop reads them itself and dispatches none.  The host closing
// a window (its WM_SYSCOMMAND is left for after the loop), the keyboard
// taken away (WM_CANCELMODE) and the menu's window going away cancel the
// menu.  A system menu opened by a press on the system-menu box closes the
// window when the box is pressed again as a double-click.
//
// Posted messages and timers keep flowing meanwhile: each is delivered to
// its window, the menu's owner included, as in the message loop.  One may
// open another menu (its loop runs inside this one) or a dialog (its loop
// runs inside this one, the menu still shown).  WM_CANCELMODE reaching the
// default window procedure, as it does when a dialog box opens, ends every
// open menu (endMenus); each closes once its own loop runs again.
#include "user32/menu_popup.h"

#include <algorithm>

#include "user32/compositor.h"
#include "user32/double_click.h"
#include "user32/frame.h"
#include "user32/input.h"
#include "user32/menu.h"
#include "user32/menu_window.h"
#include "user32/message_queue.h"
#include "user32/text.h"
#include "user32/window.h"

namespace winapi {

namespace {

std::string_view labelPart(const MenuItem &item) {
    std::string_view text = item.text;
    return text.substr(0, text.find('\t'));
}

int stepHighlight(const Menu &menu, int from, int direction) {
    int n = static_cast<int>(menu.items.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from < 0 ? (direction > 0 ? -1 : 0) : from) + direction * k + n * 2) % n;
        if (!menu.items[i].separator()) return i;
    }
    return from;
}

// The box a system menu dropped from, and its window.
struct Dropped {
    Rect closeBox;
    HWND window = nullptr;
    UINT boxCommand = SC_CLOSE;  // what a double-click on the box chooses
};

// Where the user is with an open menu.
struct Choice {
    int highlighted = -1;
    std::optional<UINT> chosen;
    bool done = false;
    bool escaped = false;  // Escape closed it
    bool passOn = false;   // a press outside closed it: it goes on to the window under it
};

// Counts the calls of endMenus: a menu whose count changed has been ended.
unsigned &menusEnded() {
    static unsigned count = 0;
    return count;
}

// Chooses item i if it can be chosen; greyed items only take the highlight.
void choose(const Menu &menu, int i, Choice &c) {
    if (i < 0 || !menu.items[i].selectable()) return;
    c.chosen = menu.items[i].id;
    c.done = true;
}

// A letter or digit: the one item it is underlined in is chosen; when
// several share it, the highlight moves to the next of them.
void pressMnemonic(const Menu &menu, char key, Choice &c) {
    std::vector<int> matches;
    for (size_t i = 0; i < menu.items.size(); ++i)
        if (!menu.items[i].separator() && mnemonicOf(labelPart(menu.items[i])) == key)
            matches.push_back(static_cast<int>(i));
    if (matches.empty()) return;
    if (matches.size() == 1) {
        c.highlighted = matches[0];
        choose(menu, matches[0], c);
        return;
    }
    auto next = std::find_if(matches.begin(), matches.end(), [&](int m) { return m > c.highlighted; });
    c.highlighted = next != matches.end() ? *next : matches[0];
}

void pressKey(const Menu &menu, WPARAM key, Choice &c) {
    switch (key) {
    case VK_UP:
        c.highlighted = stepHighlight(menu, c.highlighted, -1);
        break;
    case VK_DOWN:
        c.highlighted = stepHighlight(menu, c.highlighted, 1);
        break;
    case VK_HOME:
        c.highlighted = stepHighlight(menu, -1, 1);
        break;
    case VK_END:
        c.highlighted = stepHighlight(menu, -1, -1);
        break;
    case VK_ESCAPE:
        c.done = c.escaped = true;
        break;
    case VK_RETURN:
        choose(menu, c.highlighted, c);
        c.done = true;
        break;
    default:
        if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) pressMnemonic(menu, static_cast<char>(key), c);
        break;
    }
}

// The mouse over the menu lights the item under it.
void point(const Menu &menu, HWND menuWindow, Point at, Choice &c) {
    int i = menuItemAt(menuWindow, at);
    if (i >= 0 && !menu.items[i].separator()) c.highlighted = i;
}

// Whether a press is the second of a double-click on the box the menu
// dropped from: on the box itself, or on the menu where it lies over the
// box (on a screen too small for it to open clear of its icon).
bool secondPressOnTheBox(const MSG &msg, const Dropped &from, Point at) {
    if (!contains(from.closeBox, at)) return false;
    if (msg.hwnd == from.window) return msg.message == WM_NCLBUTTONDBLCLK;
    const bool left = msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN;
    return left && lastPressPairsAimedAt(from.window);
}

// A press outside the menu cancels it and goes on to the window under it,
// except on the system-menu box it dropped from (which only closes it)
// and the second press of a double-click on the box it dropped from, which
// closes the window (or restores the icon it dropped from).
void pressButton(const Menu &menu, HWND menuWindow, const MSG &msg, const Dropped &from, Choice &c) {
    Point at{msg.pt.x, msg.pt.y};
    if (secondPressOnTheBox(msg, from, at)) {
        c.chosen = from.boxCommand;
        c.done = true;
    } else if (!contains(menuWindowRect(menuWindow), at)) {
        c.done = true;
        c.passOn = !(from.boxCommand == SC_CLOSE && contains(from.closeBox, at));
    } else {
        point(menu, menuWindow, at, c);
    }
}

// What one input message does to the open menu.
void respond(const Menu &menu, HWND menuWindow, const MSG &msg, const Dropped &from, Choice &c) {
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        point(menu, menuWindow, Point{msg.pt.x, msg.pt.y}, c);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
        pressButton(menu, menuWindow, msg, from, c);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
        choose(menu, menuItemAt(menuWindow, Point{msg.pt.x, msg.pt.y}), c);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        pressKey(menu, msg.wParam, c);
        break;
    default:
        c.done = endsModalLoop(msg);
        break;
    }
}

}  // namespace

namespace {

// How menu mode with the system menu closed ends.
enum class MenuMode { Left, OpenedByKeys, OpenedByMouse };

// A window in menu mode with its system menu closed, as a menu bar stays
// lit: Space, Return, Up or Down open the menu, as does a press on the box
// it drops from; Escape leaves, as do a press elsewhere (which goes on to
// the window under it) and everything that ends a modal loop; other keys
// do nothing.  The window holds the mouse meanwhile.
MenuMode inMenuMode(HWND top, Rect box) {
    SetCapture(top);
    std::optional<MenuMode> end;
    while (!end) {
        MSG msg;
        bool input = nextModalMessage(msg, top);
        if (!findWindow(top) || GetCapture() != top) return MenuMode::Left;
        if (!input) continue;
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (msg.wParam == VK_SPACE || msg.wParam == VK_RETURN || msg.wParam == VK_UP || msg.wParam == VK_DOWN)
                end = MenuMode::OpenedByKeys;
            else if (msg.wParam == VK_ESCAPE)
                end = MenuMode::Left;
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            end = contains(box, Point{msg.pt.x, msg.pt.y}) ? MenuMode::OpenedByMouse : MenuMode::Left;
            if (end == MenuMode::Left) takeBackLastInput();
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONDBLCLK:
            end = MenuMode::Left;
            takeBackLastInput();
            break;
        default:
            if (endsModalLoop(msg)) end = MenuMode::Left;
            break;
        }
    }
    if (GetCapture() == top) ReleaseCapture();
    return *end;
}

}  // namespace

std::optional<UINT> trackPopup(HMENU handle, Rect anchor, bool fromKeyboard, Rect closeBox, HWND owner, UINT boxCommand,
                               bool *escaped) {
    Menu *menu = findMenu(handle);
    if (!menu || menu->items.empty()) return std::nullopt;
    if (desktop().capture) ReleaseCapture();
    flushDisplay();

    Choice c;
    c.highlighted = fromKeyboard ? stepHighlight(*menu, -1, 1) : -1;
    HWND menuWindow = openMenuWindow(handle, anchor, owner, c.highlighted);
    if (!menuWindow) return std::nullopt;
    const Dropped from{closeBox, owner, boxCommand};
    const unsigned endedBefore = menusEnded();

    while (!c.done && menusEnded() == endedBefore) {
        highlightMenuItem(menuWindow, c.highlighted);
        MSG msg;
        bool input = nextModalMessage(msg, menuWindow);
        // A timer delivered meanwhile may have changed anything: a menu
        // whose window has gone goes with it.
        menu = findMenu(handle);
        if (!menu || !findWindow(menuWindow) || (owner && !findWindow(owner))) break;
        if (input) respond(*menu, menuWindow, msg, from, c);
    }
    DestroyWindow(menuWindow);
    flushDisplay();
    if (c.passOn) takeBackLastInput();
    if (escaped) *escaped = c.escaped;
    return c.chosen;
}

void endMenus() { ++menusEnded(); }

void openSystemMenu(HWND top, std::optional<Point> at, bool fromKeyboard) {
    Window *w = findWindow(top);
    if (!w || w->isChild() || !(w->style & WS_SYSMENU)) return;
    HMENU menu = systemMenuOf(top);
    w = findWindow(top);
    Rect anchor;
    Rect box;
    UINT boxCommand = SC_CLOSE;
    if (at) {
        anchor = Rect{at->x, at->y, 0, 0};
    } else if (w->iconic) {
        // Opened by a click on the icon, the icon is the box: the click's
        // second half of a double-click there restores it.
        anchor = Rect{w->rect.x, w->rect.y, 0, 0};
        box = w->rect;
        boxCommand = SC_RESTORE;
    } else {
        box = offset(systemMenuBox(*w), w->rect.x, w->rect.y);
        anchor = box;
    }
    // A menu opened at the pointer, or inside another menu, is gone with
    // its Escape; one dropped from its window leaves the window in menu
    // mode.
    static int depth = 0;
    const bool lingers = !at && depth == 0;
    ++depth;
    for (;;) {
        bool escaped = false;
        auto chosen = trackPopup(menu, anchor, fromKeyboard, fromKeyboard ? Rect{} : box, top, boxCommand, &escaped);
        if (chosen && findWindow(top)) PostMessageA(top, WM_SYSCOMMAND, *chosen, 0);
        if (chosen || !escaped || !lingers) break;
        MenuMode mode = inMenuMode(top, box);
        if (mode == MenuMode::Left) break;
        fromKeyboard = mode == MenuMode::OpenedByKeys;
    }
    --depth;
}

void runMenuMode(HWND top) {
    Window *w = findWindow(top);
    if (!w || w->isChild() || !(w->style & WS_SYSMENU)) return;
    const Rect box = w->iconic ? w->rect : offset(systemMenuBox(*w), w->rect.x, w->rect.y);
    MenuMode mode = inMenuMode(top, box);
    if (mode != MenuMode::Left) openSystemMenu(top, std::nullopt, mode == MenuMode::OpenedByKeys);
}

}  // namespace winapi
