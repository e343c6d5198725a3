// Looking at windows and changing their simple properties: IsWindow,
// IsWindowEnabled, IsWindowVisible, IsIconic, IsZoomed, GetParent,
// GetWindow, FindWindowA, GetWindowRect, GetClientRect, ClientToScreen,
// ScreenToClient, GetWindowTextA, SetWindowTextA, GetClassNameA,
// GetWindowLongA, GetDlgCtrlID, InvalidateRect.  A bad handle gives the
// documented failure value (0, FALSE or null), never a crash.
#include <cctype>
#include <cstring>

#include "user32/window.h"

using namespace winapi;

namespace {

// Answers queries by looking the handle up and reading the window's record, with positions
// computed by screenRect, clientRect and clientOrigin. The few changes made are to the text and
// the dirty mark, and no message is sent for them. Text leaves through copyOut, which cuts it to
// size - 1 characters, ends it with a zero and returns the count without that zero: "Hello" into a
// buffer of 4 gives "Hel" and 3.
int copyOut(const std::string &text, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    int copied = std::min(static_cast<int>(text.size()), size - 1);
    text.copy(buffer, static_cast<size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

// b must not be null; FindWindowA tests the class name before calling this.
bool sameText(const std::string &a, const char *b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Points at the live list, which changes as windows come and go, so GetWindow works on a copy.
// Null when a child's parent is gone.
const std::vector<HWND> *siblingsOf(const Window &w) {
    if (!w.isChild()) return &topLevelWindows();
    Window *parent = findWindow(w.parent);
    return parent ? &parent->children : nullptr;
}

}  // namespace

BOOL WINAPI IsWindow(HWND h) { return findWindow(h) ? TRUE : FALSE; }

BOOL WINAPI IsWindowEnabled(HWND h) {
    Window *w = findWindow(h);
    // Looks at the window's own flag only, unlike IsWindowVisible, which also needs every parent
    // to be shown.
    return w && w->enabled() ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND h) { return isShownChain(h) ? TRUE : FALSE; }

BOOL WINAPI IsIconic(HWND h) {
    Window *w = findWindow(h);
    return w && w->iconic ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND h) {
    Window *w = findWindow(h);
    return w && w->maximized ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND h) {
    Window *w = findWindow(h);
    if (!w) return nullptr;
    return w->isChild() ? w->parent : w->owner;
}

HWND WINAPI GetWindow(HWND h, UINT command) {
    Window *w = findWindow(h);
    if (!w) return nullptr;
    // Owner and child are answered from the record itself, before the sibling list is needed.
    if (command == GW_OWNER) return w->isChild() ? HWND(nullptr) : w->owner;
    if (command == GW_CHILD) return w->children.empty() ? HWND(nullptr) : w->children.front();
    const std::vector<HWND> *siblings = siblingsOf(*w);
    if (!siblings || siblings->empty()) return nullptr;
    // Children are kept uppermost first; top-level windows uppermost last.
    std::vector<HWND> order = *siblings;
    // After this the front is uppermost for both kinds. A stack of A, B, C, lowest first, becomes
    // C, B, A, so the window after B is A.
    if (!w->isChild()) std::reverse(order.begin(), order.end());
    auto it = std::find(order.begin(), order.end(), h);
    switch (command) {
    case GW_HWNDFIRST:
        return order.front();
    case GW_HWNDLAST:
        return order.back();
    case GW_HWNDNEXT:
        return it != order.end() && it + 1 != order.end() ? *(it + 1) : HWND(nullptr);
    case GW_HWNDPREV:
        return it != order.end() && it != order.begin() ? *(it - 1) : HWND(nullptr);
    default:
        return nullptr;
    }
}

HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    const auto &tops = topLevelWindows();
    // Walks from the uppermost window down, so of several matches the one on top is returned.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window *w = findWindow(*it);
        if (!w) continue;
        if (className && !IS_INTRESOURCE(className) && !(w->windowClass && sameText(w->windowClass->name, className)))
            continue;
        // Titles must match exactly, case included, while class names match in any case. A null
        // title accepts every window.
        if (windowName && w->text != windowName) continue;
        return *it;
    }
    return nullptr;
}

BOOL WINAPI GetWindowRect(HWND h, LPRECT r) {
    Window *w = findWindow(h);
    if (!w || !r) return FALSE;
    // The right and bottom edges lie just outside the window: x 10 with width 100 gives right 110.
    Rect s = screenRect(*w);
    *r = RECT{s.x, s.y, s.x + s.width, s.y + s.height};
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND h, LPRECT r) {
    Window *w = findWindow(h);
    if (!w || !r) return FALSE;
    Rect c = clientRect(*w);
    *r = RECT{0, 0, c.width, c.height};
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND h, POINT *p) {
    Window *w = findWindow(h);
    if (!w || !p) return FALSE;
    // With the client origin at (104, 73), the client point (5, 5) becomes (109, 78);
    // ScreenToClient subtracts the same origin.
    Point origin = clientOrigin(*w);
    p->x += origin.x;
    p->y += origin.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND h, POINT *p) {
    Window *w = findWindow(h);
    if (!w || !p) return FALSE;
    Point origin = clientOrigin(*w);
    p->x -= origin.x;
    p->y -= origin.y;
    return TRUE;
}

int WINAPI GetWindowTextA(HWND h, LPSTR buffer, int size) {
    Window *w = findWindow(h);
    if (!w) {
        // The buffer is emptied even for an unknown handle, so the caller never reads stale text.
        // GetClassNameA leaves its buffer untouched in that case.
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return copyOut(w->text, buffer, size);
}

BOOL WINAPI SetWindowTextA(HWND h, LPCSTR text) {
    Window *w = findWindow(h);
    if (!w) return FALSE;
    // Null or a resource number clears the text.
    w->text = text && !IS_INTRESOURCE(text) ? text : "";
    invalidate(h);
    return TRUE;
}

int WINAPI GetClassNameA(HWND h, LPSTR buffer, int size) {
    Window *w = findWindow(h);
    if (!w || !w->windowClass) return 0;
    return copyOut(w->windowClass->name, buffer, size);
}

LONG WINAPI GetWindowLongA(HWND h, int index) {
    Window *w = findWindow(h);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWL_ID:
        return w->id;
    default:
        // An unsupported index gives 0, which a caller cannot tell from a field that really is 0.
        return 0;
    }
}

int WINAPI GetDlgCtrlID(HWND h) {
    Window *w = findWindow(h);
    return w && w->isChild() ? w->id : 0;
}

BOOL WINAPI InvalidateRect(HWND h, const RECT *r, BOOL erase) {
    (void)r;
    (void)erase;
    // A null handle marks every top-level window. Otherwise the whole top-level window above h is
    // repainted, whatever rectangle is given.
    if (!h) {
        for (HWND top : topLevelWindows()) invalidate(top);
        return TRUE;
    }
    if (!findWindow(h)) return FALSE;
    invalidate(h);
    return TRUE;
}
