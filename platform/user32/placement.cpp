// Where top-level windows go on the screen.
//
//   overlapped windows   CW_USEDEFAULT puts them an eighth of the screen in
//                        from its top-left corner, three quarters of it in
//                        size; popups and children asking for a default get
//                        0 instead
//   dialogs              the template's position places the client area,
//                        counted from the owner's client origin (an icon's
//                        is its top-left corner; no owner means the
//                        screen's corner); the whole window is then moved
//                        to lie on the screen, a frame's width short of
//                        its right and bottom edges
//   icons                a row along the bottom of the screen from its left
//                        end, as the old desktops arranged them; an icon
//                        moved by the user stays where it was put
//   popup menus          dropped from the box they open from (or a point),
//                        their top-left at its bottom-left corner; where
//                        there is no room below they open upwards from its
//                        top, clear of the box, and they are moved in from
//                        the right edge

#include "user32/placement.h"

#include "user32/compositor.h"
#include "user32/desktop_icon.h"

namespace winapi {

namespace {

// Moved in from the right and bottom edges (to margin pixels short of
// them), then from the left and top ones, so that as much as fits is on
// the screen and the top-left always is.
Rect keepOnScreen(Rect r, int margin = 0) {
    host::Rect screen = screenArea();
    if (right(r) > right(screen) - margin) r.x = right(screen) - margin - r.width;
    if (bottom(r) > bottom(screen) - margin) r.y = bottom(screen) - margin - r.height;
    r.x = std::max(r.x, screen.x);
    r.y = std::max(r.y, screen.y);
    return r;
}

// The point a dialog's template position counts from.
Point ownerOrigin(HWND owner) {
    const Window *o = findWindow(owner);
    if (!o) {
        host::Rect screen = screenArea();
        return Point{screen.x, screen.y};
    }
    if (o->iconic) return Point{o->rect.x, o->rect.y};
    return clientOrigin(*o);
}

}  // namespace

Rect defaultedWindowRect(DWORD style, int x, int y, int width, int height) {
    bool overlapped = (style & (WS_CHILD | WS_POPUP)) == 0;
    if (overlapped) {
        host::Rect screen = screenArea();
        if (x == CW_USEDEFAULT) {
            x = screen.x + screen.width / 8;
            y = screen.y + screen.height / 8;
        }
        if (width == CW_USEDEFAULT) {
            width = screen.width * 3 / 4;
            height = screen.height * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    return Rect{x, y, std::max(0, width), std::max(0, height)};
}

Rect dialogWindowRect(Rect client, const FrameInsets &in, HWND owner) {
    Point origin = ownerOrigin(owner);
    // The platform keeps a dialog moved in from the right or bottom edge
    // its frame's width short of it (measured: the keyboard's bottom edge
    // stands 3 pixels above the screen's).
    return keepOnScreen(Rect{origin.x + client.x - in.left, origin.y + client.y - in.top,
                             client.width + in.left + in.right, client.height + in.top + in.bottom},
                        in.border);
}

Rect keptOnScreen(Rect r) { return keepOnScreen(r); }

Point iconSlotFor(HWND self) {
    host::Rect screen = screenArea();
    Rect cell = desktopIconSize();
    constexpr int kSlots = 64;  // past that, icons share the last slot
    for (int slot = 0;; ++slot) {
        Point p{screen.x + slot * cell.width, bottom(screen) - cell.height};
        bool taken = false;
        for (HWND top : topLevelWindows()) {
            Window *w = findWindow(top);
            if (top == self || !w || !w->iconic || !w->visible() || !w->iconPosition) continue;
            if (w->iconPosition->x == p.x && w->iconPosition->y == p.y) taken = true;
        }
        if (!taken || slot >= kSlots) return p;
    }
}

Rect popupMenuRect(Rect anchor, int width, int height) {
    Rect r{anchor.x, bottom(anchor), width, height};
    if (bottom(r) > bottom(screenArea())) r.y = anchor.y - height;
    return keepOnScreen(r);
}

}  // namespace winapi
