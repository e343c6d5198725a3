// The popup menu's window.  A menu is shown by a top-level window of the
// built-in class "#32768", as on the platform: created, stacked and shown
// through the window stack like any other, painted by the compositor from
// its class's state (which menu, where its items are, which is lit), and
// sent its mouse messages by the core's hit-testing.  Its style is the
// platform's: WS_POPUP | WS_CLIPSIBLINGS, and WS_EX_TOPMOST, so that it
// stays above every other window.  The class's windows never take the
// activation (its owner stays the active window, with the keyboard) and
// have no task-bar entry (WindowClass::popupMenus).  The loop that tracks it is
// menu_popup.cpp's.
//
// Layout: a raised frame round the items, each item as high as the dialog
// font plus 6 pixels (a separator 8), the labels in one column and the
// shortcuts (after a tab) right-aligned in another.  Greyed items are
// drawn embossed, or in grey when lit.  A menu that has gone since its
// window opened shows an empty face.
#include "user32/menu_window.h"

#include <algorithm>

#include "user32/accessible.h"
#include "user32/compositor.h"
#include "user32/menu.h"
#include "user32/paint.h"
#include "user32/placement.h"
#include "user32/text.h"

namespace winapi {

namespace {

struct MenuWindowState : ClassState {
    HMENU menu = nullptr;
    std::vector<Rect> items;  // window pixels
    int labelLeft = 0;
    int shortcutRight = 0;
    int highlighted = -1;
};

std::string_view labelPart(const MenuItem &item) {
    std::string_view text = item.text;
    return text.substr(0, text.find('\t'));
}

std::string_view shortcutPart(const MenuItem &item) {
    std::string_view text = item.text;
    size_t tab = text.find('\t');
    return tab == std::string_view::npos ? std::string_view{} : text.substr(tab + 1);
}

// Lays the menu's items out in state; returns the window's size.
Rect layOut(const Menu &menu, MenuWindowState &state) {
    int s = screenScale();
    int border = 3 * s, leftPad = 18 * s, rightPad = 16 * s, gap = 16 * s;
    int itemHeight = fontHeight() + 6 * s, separatorHeight = 8 * s;
    int labels = 0, shortcuts = 0;
    for (const MenuItem &item : menu.items) {
        if (item.separator()) continue;
        labels = std::max(labels, textWidth(parseLabel(labelPart(item)).shown));
        shortcuts = std::max(shortcuts, textWidth(shortcutPart(item)));
    }
    int width = 2 * border + leftPad + labels + (shortcuts ? gap + shortcuts : 0) + rightPad;
    int y = border;
    for (const MenuItem &item : menu.items) {
        int h = item.separator() ? separatorHeight : itemHeight;
        state.items.push_back(Rect{border, y, width - 2 * border, h});
        y += h;
    }
    state.labelLeft = leftPad;
    state.shortcutRight = width - 2 * border - rightPad;
    return Rect{0, 0, width, y + border};
}

void paintItem(Painter &p, const MenuItem &item, Rect r, bool lit, const MenuWindowState &state) {
    int s = p.scale();
    if (item.separator()) {
        int mid = r.y + r.height / 2 - s;
        p.fill(Rect{r.x + s, mid, r.width - 2 * s, s}, colors::shadow);
        p.fill(Rect{r.x + s, mid + s, r.width - 2 * s, s}, colors::highlight);
        return;
    }
    if (lit) p.fill(r, colors::selection);
    Painter row = p.within(r);
    int y = (r.height - fontHeight()) / 2;
    Label label = parseLabel(labelPart(item));
    std::string_view shortcut = shortcutPart(item);
    Point labelAt{state.labelLeft, y};
    Point shortcutAt{state.shortcutRight - textWidth(shortcut), y};
    auto draw = [&](Point offsetBy, host::Color color) {
        drawLabel(row, Point{labelAt.x + offsetBy.x, labelAt.y + offsetBy.y}, label, color);
        row.text(Point{shortcutAt.x + offsetBy.x, shortcutAt.y + offsetBy.y}, shortcut, color);
    };
    if (item.selectable()) {
        draw(Point{0, 0}, lit ? colors::selectionText : colors::text);
    } else if (lit) {
        draw(Point{0, 0}, colors::shadow);
    } else {
        draw(Point{s, s}, colors::highlight);
        draw(Point{0, 0}, colors::shadow);
    }
}

void paintMenuWindow(const Window &w, Painter &p) {
    p.fill(p.bounds(), colors::face);
    p.raised(p.bounds());
    const MenuWindowState *state = stateOf<MenuWindowState>(w);
    const Menu *menu = state ? findMenu(state->menu) : nullptr;
    if (!menu) return;
    for (size_t i = 0; i < menu->items.size() && i < state->items.size(); ++i)
        paintItem(p, menu->items[i], state->items[i], static_cast<int>(i) == state->highlighted, *state);
}

MenuWindowState *menuStateOf(HWND h) {
    Window *w = findWindow(h);
    return w ? stateOf<MenuWindowState>(*w) : nullptr;
}

// A menu, its items as children: each named by its label, the lit one
// holding the focus, greyed ones disabled.
void describeMenuWindow(const Window &w, accessible::Node &node) {
    node.role = accessible::Role::Menu;
    node.states &= ~accessible::Focusable;
    const MenuWindowState *shown = stateOf<MenuWindowState>(w);
    const Menu *menu = shown ? findMenu(shown->menu) : nullptr;
    if (!menu) return;
    Point origin = clientOrigin(w);
    for (size_t i = 0; i < menu->items.size() && i < shown->items.size(); ++i) {
        const MenuItem &item = menu->items[i];
        accessible::Node child;
        child.key = accessible::Key{w.handle.value, static_cast<int>(i)};
        child.role = item.separator() ? accessible::Role::Separator : accessible::Role::MenuItem;
        if (!item.separator()) child.name = parseLabel(labelPart(item)).shown;
        if (!item.separator() && !item.selectable()) child.states |= accessible::Disabled;
        if (!item.separator()) child.states |= accessible::Focusable;
        if (static_cast<int>(i) == shown->highlighted) child.states |= accessible::Focused;
        const Rect &r = shown->items[i];
        child.rect = Rect{origin.x + r.x, origin.y + r.y, r.width, r.height};
        node.children.push_back(std::move(child));
    }
}

}  // namespace

WindowClass menuWindowClass() {
    return WindowClass{.name = "#32768",
                       .style = 0,
                       .proc = DefWindowProcA,
                       .paint = paintMenuWindow,
                       .makeState = [] { return std::unique_ptr<ClassState>(std::make_unique<MenuWindowState>()); },
                       .popupMenus = true,
                       .describe = describeMenuWindow};
}

HWND openMenuWindow(HMENU handle, Rect anchor, HWND owner, int highlighted) {
    const Menu *menu = findMenu(handle);
    if (!menu || menu->items.empty()) return nullptr;
    MenuWindowState laidOut;
    Rect size = layOut(*menu, laidOut);
    CreateParams params;
    params.windowClass = findClass("#32768");
    params.style = WS_POPUP | WS_CLIPSIBLINGS;
    params.exStyle = WS_EX_TOPMOST;
    params.rect = popupMenuRect(anchor, size.width, size.height);
    params.owner = owner;
    HWND h = createWindow(params);
    MenuWindowState *state = menuStateOf(h);
    if (!state) return nullptr;
    laidOut.menu = handle;
    laidOut.highlighted = highlighted;
    *state = std::move(laidOut);
    ShowWindow(h, SW_SHOWNA);
    return h;
}

void highlightMenuItem(HWND menuWindow, int i) {
    MenuWindowState *state = menuStateOf(menuWindow);
    if (!state || state->highlighted == i) return;
    state->highlighted = i;
    invalidate(menuWindow);
}

int menuItemAt(HWND menuWindow, Point screen) {
    const Window *w = findWindow(menuWindow);
    const MenuWindowState *state = w ? stateOf<MenuWindowState>(*w) : nullptr;
    if (!state) return -1;
    Point p{screen.x - w->rect.x, screen.y - w->rect.y};
    for (size_t i = 0; i < state->items.size(); ++i)
        if (contains(state->items[i], p)) return static_cast<int>(i);
    return -1;
}

Rect menuWindowRect(HWND menuWindow) {
    const Window *w = findWindow(menuWindow);
    return w && menuStateOf(menuWindow) ? w->rect : Rect{};
}

}  // namespace winapi
