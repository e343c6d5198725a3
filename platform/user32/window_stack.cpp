// The stack of top-level windows, as the window manager keeps it for every
// host.
//
//   order      lowest first.  A new window goes on top.  Activating a
//              window brings it to the top (bringToTop), and the windows
//              it owns, directly or through others, come along above it:
//              an owned window is never below its owner, so a dialog stays
//              above the window that opened it.  Windows with
//              WS_EX_TOPMOST (popup menus) stay above all the others.
//   hit-test   the mouse is over the uppermost shown window whose
//              rectangle holds it.  A host without a window manager
//              reports the mouse in screen pixels and the core finds the
//              window here; a host with one names the window system's
//              surface, and its answer is taken.
//
// The compositor hands this order to the host.
#include "user32/window_stack.h"

#include <algorithm>

#include "user32/window.h"

namespace winapi {

namespace {

std::vector<HWND> &stack() {
    static std::vector<HWND> order;
    return order;
}

bool topmost(HWND h) {
    const Window *w = findWindow(h);
    return w && (w->exStyle & WS_EX_TOPMOST);
}

// Topmost windows above the others, each group in its order.
void liftTopmost(std::vector<HWND> &order) {
    std::stable_partition(order.begin(), order.end(), [](HWND h) { return !topmost(h); });
}

bool ownedBy(const Window &w, HWND owner) {
    for (const Window *o = findWindow(w.owner); o; o = findWindow(o->owner))
        if (o->handle == owner) return true;
    return false;
}

}  // namespace

const std::vector<HWND> &topLevelWindows() { return stack(); }

void addToStack(HWND top) {
    stack().push_back(top);
    liftTopmost(stack());
}

void removeFromStack(HWND top) { std::erase(stack(), top); }

void bringToTop(HWND top) {
    std::vector<HWND> &order = stack();
    if (std::find(order.begin(), order.end(), top) == order.end()) return;
    std::vector<HWND> rising{top};
    for (HWND h : order) {
        const Window *w = findWindow(h);
        if (h != top && w && ownedBy(*w, top)) rising.push_back(h);
    }
    std::erase_if(order, [&](HWND h) { return std::find(rising.begin(), rising.end(), h) != rising.end(); });
    order.insert(order.end(), rising.begin(), rising.end());
    liftTopmost(order);
}

HWND topLevelAt(Point screen) {
    const std::vector<HWND> &order = stack();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Window *w = findWindow(*it);
        if (w && w->visible() && contains(w->rect, screen)) return *it;
    }
    return nullptr;
}

}  // namespace winapi
