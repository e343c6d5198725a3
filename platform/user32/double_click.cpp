// The double-click rule, the same for every host: hosts report each press
// alike, with the time it happened, and the core decides.
//
// A press is the second of a double-click when the one before it was of
// the same button, aimed at the same window, at most GetDoubleClickTime()
// (500 ms) earlier, and inside the double-click rectangle centred on it:
// SM_CXDOUBLECLK x SM_CYDOUBLECLK, 4 x 4 pixels times the screen's pixel
// scale, its edges outside (so at scale 1 the second press may be one
// pixel off the first either way, not two).  A third press starts again:
// it is a first press.  Whether the
// window hears WM_LBUTTONDBLCLK is its class's business (CS_DBLCLKS,
// input.cpp); the non-client area always does.
//
// Here too: GetDoubleClickTime, GetSystemMetrics for the rectangle.
#include "user32/double_click.h"

#include <cstdlib>

#include "user32/compositor.h"
#include "user32/window.h"
#include "user32/winuser_extra.h"

namespace winapi {

namespace {

constexpr UINT kDoubleClickMs = 500;
constexpr int kDoubleClickSize = 4;

struct LastPress {
    bool any = false;
    bool wasSecond = false;
    uint64_t timeMs = 0;
    Point at;
    int button = 0;
    HWND window = nullptr;
};

LastPress &lastPress() {
    static LastPress last;
    return last;
}

// The one before the last, for forgetLastPress.
LastPress &pressBefore() {
    static LastPress before;
    return before;
}

// Whether a press of button at screen, at timeMs, aimed at window, is the
// second of a double-click after first.
bool pairs(const LastPress &first, uint64_t timeMs, Point screen, int button, HWND window) {
    const int halfWidth = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    const int halfHeight = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    return first.any && !first.wasSecond && window && first.window == window && first.button == button &&
           timeMs >= first.timeMs && timeMs - first.timeMs <= GetDoubleClickTime() &&
           std::abs(screen.x - first.at.x) < halfWidth && std::abs(screen.y - first.at.y) < halfHeight;
}

}  // namespace

bool isSecondClick(const host::InputEvent &press, Point screen, HWND window) {
    LastPress &last = lastPress();
    const bool second = pairs(last, press.timeMs, screen, press.button, window);
    pressBefore() = last;
    last = LastPress{true, second, press.timeMs, screen, press.button, window};
    return second;
}

bool lastPressPairsAimedAt(HWND window) {
    const LastPress &last = lastPress();
    return last.any && pairs(pressBefore(), last.timeMs, last.at, last.button, window);
}

void forgetLastPress() { lastPress() = pressBefore(); }

}  // namespace winapi

using namespace winapi;

UINT WINAPI GetDoubleClickTime(void) { return kDoubleClickMs; }

int WINAPI GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return kDoubleClickSize * screenScale();
    default:
        return 0;
    }
}

HWND WINAPI WindowFromPoint(POINT point) {
    HWND top = topLevelAt(Point{point.x, point.y});
    const Window *t = findWindow(top);
    if (!t) return nullptr;
    const Point origin = clientOrigin(*t);
    const HWND child = childAt(top, Point{point.x - origin.x, point.y - origin.y});
    return child ? child : top;
}
