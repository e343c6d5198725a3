// The popup menu: drawn by the layer on a popup surface of its own, run as
// a modal loop until the user chooses or cancels.
//
// Mouse: the item under the pointer is highlighted; letting the button go
// on an enabled item chooses it; a press outside the menu cancels it (the
// press is used up).  Keyboard: Up and Down move the highlight (round the
// ends, over separators), Return chooses the highlighted item, Escape
// cancels, and a letter chooses the item it is underlined in (or, when
// several share it, moves the highlight between them).  Greyed items can
// be highlighted but not chosen.  The host closing a window or taking the
// keyboard away cancels the menu, and so does its window going away.
// Timers keep ticking meanwhile: WM_TIMER reaches every window as it falls
// due, as in the message loop.  A system menu opened by a press on the
// system-menu box closes the window when the box is pressed again as a
// double-click.
#include "user32/menu_popup.h"
#include <algorithm>

#include "user32/compositor.h"
#include "user32/double_click.h"
#include "user32/frame.h"
#include "user32/input.h"
#include "user32/menu.h"
#include "user32/message_queue.h"
#include "user32/paint.h"
#include "user32/placement.h"
#include "user32/text.h"
#include "user32/window.h"

namespace winapi {

namespace {

struct Layout {
    Rect screenRect;
    std::vector<Rect> items;  // surface pixels
    int labelLeft = 0;
    int shortcutRight = 0;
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

Layout layOut(const Menu &menu, Rect anchor) {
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
    Layout layout;
    int y = border;
    for (const MenuItem &item : menu.items) {
        int h = item.separator() ? separatorHeight : itemHeight;
        layout.items.push_back(Rect{border, y, width - 2 * border, h});
        y += h;
    }
    int height = y + border;
    layout.labelLeft = leftPad;
    layout.shortcutRight = width - 2 * border - rightPad;

    layout.screenRect = popupMenuRect(anchor, width, height);
    return layout;
}

host::DrawList paintMenu(const Menu &menu, const Layout &layout, int highlighted) {
    host::DrawList list;
    Painter p(list, Rect{0, 0, layout.screenRect.width, layout.screenRect.height}, screenScale());
    int s = p.scale();
    p.fill(p.bounds(), colors::face);
    p.raised(p.bounds());
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem &item = menu.items[i];
        Rect r = layout.items[i];
        if (item.separator()) {
            int mid = r.y + r.height / 2 - s;
            p.fill(Rect{r.x + s, mid, r.width - 2 * s, s}, colors::shadow);
            p.fill(Rect{r.x + s, mid + s, r.width - 2 * s, s}, colors::highlight);
            continue;
        }
        bool lit = static_cast<int>(i) == highlighted;
        bool enabled = item.selectable();
        if (lit) p.fill(r, colors::selection);
        Painter row = p.within(r);
        int y = (r.height - fontHeight()) / 2;
        Label label = parseLabel(labelPart(item));
        std::string_view shortcut = shortcutPart(item);
        Point labelAt{layout.labelLeft, y};
        Point shortcutAt{layout.shortcutRight - textWidth(shortcut), y};
        auto draw = [&](Point offsetBy, host::Color color) {
            drawLabel(row, Point{labelAt.x + offsetBy.x, labelAt.y + offsetBy.y}, label, color);
            row.text(Point{shortcutAt.x + offsetBy.x, shortcutAt.y + offsetBy.y}, shortcut, color);
        };
        if (enabled) {
            draw(Point{0, 0}, lit ? colors::selectionText : colors::text);
        } else if (lit) {
            draw(Point{0, 0}, colors::shadow);
        } else {
            draw(Point{s, s}, colors::highlight);
            draw(Point{0, 0}, colors::shadow);
        }
    }
    return list;
}

int itemAt(const Layout &layout, Point screen) {
    Point p{screen.x - layout.screenRect.x, screen.y - layout.screenRect.y};
    for (size_t i = 0; i < layout.items.size(); ++i)
        if (contains(layout.items[i], p)) return static_cast<int>(i);
    return -1;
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
};

// Where the user is with an open menu.
struct Choice {
    int highlighted = -1;
    std::optional<UINT> chosen;
    bool done = false;
};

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

void pressKey(const Menu &menu, uint16_t key, Choice &c) {
    switch (key) {
    case VK_UP:
        c.highlighted = stepHighlight(menu, c.highlighted, -1);
        break;
    case VK_DOWN:
        c.highlighted = stepHighlight(menu, c.highlighted, 1);
        break;
    case VK_ESCAPE:
        c.done = true;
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
void point(const Menu &menu, const Layout &layout, Point at, Choice &c) {
    int i = itemAt(layout, at);
    if (i >= 0 && !menu.items[i].separator()) c.highlighted = i;
}

// A press outside the menu cancels it, except the second press of a
// double-click on the box it dropped from, which closes the window.
void pressButton(const Menu &menu, const Layout &layout, const host::InputEvent &ev, Point at, const Dropped &from,
                 Choice &c) {
    HWND under = contains(layout.screenRect, at) ? HWND(nullptr) : topLevelUnder(ev);
    bool second = isSecondClick(ev, at, under);
    if (second && ev.button == 1 && contains(from.closeBox, at) && under == from.window) {
        c.chosen = SC_CLOSE;
        c.done = true;
    } else if (!contains(layout.screenRect, at)) {
        c.done = true;
    } else {
        point(menu, layout, at, c);
    }
}

}  // namespace

std::optional<UINT> trackPopup(HMENU handle, Rect anchor, bool fromKeyboard, Rect closeBox, HWND owner) {
    Menu *menu = findMenu(handle);
    if (!menu || menu->items.empty()) return std::nullopt;
    if (desktop().capture) ReleaseCapture();
    flushDisplay();

    Layout layout = layOut(*menu, anchor);
    Choice c;
    c.highlighted = fromKeyboard ? stepHighlight(*menu, -1, 1) : -1;
    host::SurfaceId surface = openPopupSurface(layout.screenRect, paintMenu(*menu, layout, c.highlighted));
    int presentedHighlight = c.highlighted;
    const Dropped from{closeBox, owner};

    auto position = [&](const host::InputEvent &ev) {
        if (ev.surface == surface)
            return Point{layout.screenRect.x + ev.position.x, layout.screenRect.y + ev.position.y};
        return screenPosition(ev);
    };

    while (!c.done) {
        if (c.highlighted != presentedHighlight) {
            presentPopup(surface, paintMenu(*menu, layout, c.highlighted));
            presentedHighlight = c.highlighted;
        }
        auto ev = nextModalInput();
        // A timer delivered meanwhile may have changed anything: a menu
        // whose window has gone goes with it.
        menu = findMenu(handle);
        if (!menu || (owner && !findWindow(owner))) break;
        if (!ev) continue;
        using Kind = host::InputEvent::Kind;
        switch (ev->kind) {
        case Kind::MouseMove:
            point(*menu, layout, position(*ev), c);
            break;
        case Kind::ButtonDown:
            pressButton(*menu, layout, *ev, position(*ev), from, c);
            break;
        case Kind::ButtonUp:
            choose(*menu, itemAt(layout, position(*ev)), c);
            break;
        case Kind::KeyDown:
            pressKey(*menu, ev->key, c);
            break;
        case Kind::Exposed:
            if (ev->surface == surface)
                presentPopup(surface, paintMenu(*menu, layout, c.highlighted));
            else
                presentAgain(ev->surface);
            break;
        default:
            c.done = endsModalLoop(*ev);
            break;
        }
    }
    closePopupSurface(surface);
    return c.chosen;
}

void openSystemMenu(HWND top, std::optional<Point> at, bool fromKeyboard) {
    Window *w = findWindow(top);
    if (!w || w->isChild() || !(w->style & WS_SYSMENU)) return;
    HMENU menu = systemMenuOf(top);
    w = findWindow(top);
    Rect anchor;
    Rect box;
    if (at) {
        anchor = Rect{at->x, at->y, 0, 0};
    } else if (w->iconic) {
        anchor = Rect{w->rect.x, w->rect.y, 0, 0};
    } else {
        box = offset(systemMenuBox(*w), w->rect.x, w->rect.y);
        anchor = box;
    }
    auto chosen = trackPopup(menu, anchor, fromKeyboard, fromKeyboard ? Rect{} : box, top);
    if (chosen && findWindow(top)) PostMessageA(top, WM_SYSCOMMAND, *chosen, 0);
}

}  // namespace winapi
