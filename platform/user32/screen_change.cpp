// The screen changing size while the program runs: a browser's window
// resized, a phone turned from upright to lying.  The icons stand in a row
// along the screen's foot from its left end, and dialogs opened from an
// icon above it, so each top-level window keeps its distance from the
// screen's bottom-left corner; whatever then lies off the new screen is
// moved in, as far as it must and top-left first (placement.h's rule for
// a dialog).  A maximised window fills the new screen; a window's place to
// restore to (an icon's or a maximised window's) moves the same way.
#include "user32/screen_change.h"

#include <optional>

#include "user32/compositor.h"
#include "user32/placement.h"
#include "user32/window.h"
#include "user32/window_stack.h"
#include "user32/winuser_extra.h"

namespace winapi {

namespace {

std::optional<Rect> &lastScreen() {
    static std::optional<Rect> last;
    return last;
}

bool sameSize(const Rect &a, const Rect &b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

Rect followed(Rect r, const Rect &before, const Rect &now) {
    r.x += now.x - before.x;
    r.y += (now.y + now.height) - (before.y + before.height);
    return keptOnScreen(r);
}

}  // namespace

void followScreenChange() {
    const Rect now = screenArea();
    std::optional<Rect> &last = lastScreen();
    if (!last || sameSize(*last, now)) {
        last = now;
        return;
    }
    const Rect before = *last;
    last = now;
    const std::vector<HWND> tops = topLevelWindows();
    for (HWND top : tops) {
        Window *w = findWindow(top);
        if (!w) continue;
        if (w->iconic || w->maximized) w->normalRect = followed(w->normalRect, before, now);
        const Rect r = w->maximized ? now : followed(w->rect, before, now);
        if (!sameSize(r, w->rect)) MoveWindow(top, r.x, r.y, r.width, r.height, TRUE);
    }
}

}  // namespace winapi
