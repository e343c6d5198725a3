// Window classes and windows: RegisterClassA, CreateWindowExA and
// DestroyWindow, the handle table and the window tree.
//
// Classes: the program registers its own; BUTTON, STATIC, SCROLLBAR, the
// dialog class (#32770) and the popup menu's (#32768) are built in.  Names
// compare without regard to case.  A class is never unregistered.
//
// Windows: a top-level window is placed in screen pixels and may have an
// owner (its owned windows are destroyed with it, and a modal dialog
// disables it); a child (WS_CHILD) lies in its parent's client area.
// WM_NCCREATE and WM_CREATE are sent as the platform sends them, but with
// lParam 0: LPARAM is 32 bits wide here and cannot carry a CREATESTRUCT
// pointer.  DestroyWindow hides the window, destroys its owned windows,
// sends WM_DESTROY to it and then to its children, and WM_NCDESTROY to the
// children and then to it, before the handles go.
#include <cctype>
#include <deque>
#include <unordered_map>

#include "user32/button.h"
#include "user32/defwindowproc.h"
#include "user32/dialog.h"
#include "user32/focus.h"
#include "user32/frame.h"
#include "user32/menu.h"
#include "user32/menu_window.h"
#include "user32/message_queue.h"
#include "user32/placement.h"
#include "user32/scrollbar.h"
#include "user32/static.h"
#include "user32/timers.h"
#include "user32/window.h"

namespace winapi {

// ---- the tables ----------------------------------------------------------------

namespace {

// Keeps the records of classes and windows in one shared table set, and turns Win32 creation and
// destruction calls into changes to it. CreateWindowExA resolves the class and passes a
// CreateParams to createWindow, which enters the record before it sends a message. DestroyWindow
// walks the same tree in reverse and erases the records last. The geometry and chain helpers climb
// parent links through findWindow, so a missing parent ends the climb. An atom is this base plus
// the class's index: the five built-ins take 0xC000 to 0xC004, and the first class the program
// registers gets 0xC005.
constexpr uint16_t kFirstAtom = 0xC000;  // class atoms, as the platform numbers them

// Windows point at their class, so classes sit in a deque, where appending moves no element. A
// Window lives behind a unique_ptr and stays put when the map grows, until forget erases it.
struct Tables {
    std::deque<WindowClass> classes;  // stable addresses
    std::unordered_map<uint32_t, std::unique_ptr<Window>> windows;
    uint32_t nextHandle = 0x00010010;
    Desktop desktop;
};

// A static local is built on first use, so callers in other files do not depend on the order of
// static initialisation.
Tables &tables() {
    static Tables state;
    return state;
}

// The casts to unsigned char are needed because tolower is undefined for negative values, which a
// plain char above 127 may have.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The order of this list fixes the built-ins' atoms. An empty list is the only sign that they are
// still to be added, so it must run before any other class is appended; RegisterClassA ensures
// that by calling findClass first.
void registerBuiltIns(Tables &t) {
    if (!t.classes.empty()) return;
    for (WindowClass c : {buttonClass(), staticClass(), scrollBarClass(), dialogClass(), menuWindowClass()})
        t.classes.push_back(c);
}

}  // namespace

Desktop &desktop() { return tables().desktop; }

// Only the root carries a dirty mark that counts, so a change in a child repaints its whole
// top-level window. An unknown handle does nothing.
void invalidate(HWND h) {
    if (Window *w = findWindow(rootOf(h))) w->dirty = true;
}

size_t windowTableSize() { return tables().windows.size(); }

// The pointer is good only until the window is destroyed, so look it up again after any call that
// can reach a window procedure.
Window *findWindow(HWND handle) {
    if (!handle) return nullptr;
    auto &windows = tables().windows;
    auto it = windows.find(handle.value);
    return it == windows.end() ? nullptr : it->second.get();
}

const WindowClass *findClass(std::string_view name) {
    Tables &t = tables();
    registerBuiltIns(t);
    for (const WindowClass &c : t.classes)
        if (sameName(c.name, name)) return &c;
    return nullptr;
}

namespace {

// A class may be given by name or by atom. Atom 0xC002 selects index 2, the scroll bar class.
const WindowClass *classFromWin32(LPCSTR name) {
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) {
        Tables &t = tables();
        registerBuiltIns(t);
        auto atom = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
        // An atom one past the last class is refused: with only the five built-ins, 0xC005 gives
        // null.
        if (atom < kFirstAtom || static_cast<size_t>(atom - kFirstAtom) >= t.classes.size()) return nullptr;
        return &t.classes[atom - kFirstAtom];
    }
    return findClass(name);
}

}  // namespace

// ---- the tree -------------------------------------------------------------------

HWND rootOf(HWND h) {
    Window *w = findWindow(h);
    while (w && w->isChild()) {
        Window *up = findWindow(w->parent);
        // With its parent gone, the highest window still found counts as the root.
        if (!up) break;
        w = up;
    }
    return w ? w->handle : HWND(nullptr);
}

bool isWithin(HWND h, HWND ancestor) {
    // Only children climb, so a dialog is not within the window that owns it.
    for (Window *w = findWindow(h); w; w = w->isChild() ? findWindow(w->parent) : nullptr)
        if (w->handle == ancestor) return true;
    return false;
}

bool isEnabledChain(HWND h) {
    for (Window *w = findWindow(h); w; w = w->isChild() ? findWindow(w->parent) : nullptr)
        if (!w->enabled()) return false;
    // An unknown handle skips the loop, and without this test it would count as enabled.
    return findWindow(h) != nullptr;
}

bool isShownChain(HWND h) {
    for (Window *w = findWindow(h); w; w = w->isChild() ? findWindow(w->parent) : nullptr)
        if (!w->visible()) return false;
    return findWindow(h) != nullptr;
}

// Children have no frame, so their own corner is their client origin, added to that of each parent
// above. A top-level window at (100, 50) with insets 4 and 23 starts its client area at (104, 73);
// a child at (10, 20) in it starts at (114, 93).
Point clientOrigin(const Window &window) {
    if (window.isChild()) {
        Point p{window.rect.x, window.rect.y};
        if (const Window *parent = findWindow(window.parent)) {
            Point up = clientOrigin(*parent);
            p.x += up.x;
            p.y += up.y;
        }
        return p;
    }
    FrameInsets in = frameInsets(window);
    return Point{window.rect.x + in.left, window.rect.y + in.top};
}

Rect screenRect(const Window &window) {
    if (!window.isChild()) return window.rect;
    Point origin = clientOrigin(window);
    return Rect{origin.x, origin.y, window.rect.width, window.rect.height};
}

Rect clientRect(const Window &window) {
    if (window.isChild()) return Rect{0, 0, window.rect.width, window.rect.height};
    FrameInsets in = frameInsets(window);
    // A window narrower than its frame gets an empty client area, not a negative one: width 5 less
    // 4 and 4 gives 0.
    return Rect{0, 0, std::max(0, window.rect.width - in.left - in.right),
                std::max(0, window.rect.height - in.top - in.bottom)};
}

HWND childAt(HWND parent, Point client) {
    Window *p = findWindow(parent);
    if (!p) return nullptr;
    // The list starts with the uppermost child, so the first hit wins.
    for (HWND child : p->children) {
        Window *c = findWindow(child);
        if (!c || !c->visible() || !contains(c->rect, client)) continue;
        // A mouse-through child is passed over with everything inside it, and the search goes on
        // to the siblings below.
        if (c->windowClass->mouseThrough && c->windowClass->mouseThrough(*c)) continue;
        // The point is moved into the child's own pixels: (15, 25) over a child at (10, 20)
        // becomes (5, 5).
        HWND deeper = childAt(child, Point{client.x - c->rect.x, client.y - c->rect.y});
        return deeper ? deeper : child;
    }
    return nullptr;
}

// ---- creation -------------------------------------------------------------------

HWND createWindow(const CreateParams &params) {
    Tables &t = tables();
    if (!params.windowClass) return nullptr;
    bool child = (params.style & WS_CHILD) != 0;
    if (child && !findWindow(params.parent)) return nullptr;

    auto window = std::make_unique<Window>();
    HWND handle(static_cast<LONG>(t.nextHandle++));
    window->handle = handle;
    window->windowClass = params.windowClass;
    window->proc = params.windowClass->proc;
    // WS_VISIBLE is held back so that the window is still hidden while it handles its creation
    // messages; it is shown at the end.
    window->style = params.style & ~static_cast<DWORD>(WS_VISIBLE);
    window->exStyle = params.exStyle;
    window->id = child ? params.id : 0;
    window->parent = child ? params.parent : HWND(nullptr);
    // An owner given as a child is replaced by its top-level window. DestroyWindow relies on this
    // when it compares owners with the handle being destroyed.
    window->owner = child ? HWND(nullptr) : rootOf(params.owner);
    window->instance = params.instance;
    window->text = params.text;
    window->rect = params.rect;
    window->normalRect = params.rect;
    // The state exists before WM_NCCREATE, so the class's procedure can use it from its first
    // message.
    if (params.windowClass->makeState) window->state = params.windowClass->makeState();

    // The record must be in the table and the tree before any message is sent, as procedures find
    // it by handle. The local pointer is empty from here on.
    t.windows.emplace(handle.value, std::move(window));
    if (child)
        findWindow(params.parent)->children.push_back(handle);
    else
        addToStack(handle);

    // A zero from WM_NCCREATE refuses the window and WM_CREATE is then not sent; WM_CREATE refuses
    // with -1.
    if (!deliver(handle, WM_NCCREATE, 0, 0) || deliver(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if ((params.style & WS_VISIBLE) && findWindow(handle)) {
        if (child) {
            findWindow(handle)->style |= WS_VISIBLE;
            invalidate(handle);
        } else {
            ShowWindow(handle, SW_SHOW);
        }
    }
    // Showing the window can run its procedure too, so it may be gone by now.
    return findWindow(handle) ? handle : HWND(nullptr);
}

// ---- destruction ----------------------------------------------------------------

namespace {

void sendDestroy(HWND h) {
    deliver(h, WM_DESTROY, 0, 0);
    if (Window *w = findWindow(h)) {
        // A copy, because a procedure that destroys a child changes the original list during the
        // walk.
        std::vector<HWND> children = w->children;
        for (HWND child : children) sendDestroy(child);
    }
}

void sendNcDestroy(HWND h) {
    if (Window *w = findWindow(h)) {
        std::vector<HWND> children = w->children;
        for (HWND child : children) sendNcDestroy(child);
    }
    deliver(h, WM_NCDESTROY, 0, 0);
}

// Removes the records from the leaves up, once all the messages have been sent.
void forget(HWND h) {
    Tables &t = tables();
    Window *w = findWindow(h);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) forget(child);
    w = findWindow(h);
    if (!w) return;
    // A timer left behind would go on producing WM_TIMER for a handle that no longer exists.
    killTimersOf(h);
    forgetPostedFor(h);
    if (w->systemMenu) destroyMenu(w->systemMenu);
    if (w->isChild()) {
        if (Window *parent = findWindow(w->parent)) std::erase(parent->children, h);
    } else {
        removeFromStack(h);  // its surface goes at the next flush
    }
    Desktop &d = t.desktop;
    // Procedures may have set these again during the destroy messages, so they are cleared here as
    // well.
    if (d.focus == h) d.focus = nullptr;
    if (d.capture == h) d.capture = nullptr;
    if (d.active == h) d.active = nullptr;
    // This frees the Window and its class state, so nothing may use w afterwards.
    t.windows.erase(h.value);
}

}  // namespace

}  // namespace winapi

using namespace winapi;

// Returns 0 for a missing procedure or name, and for a name already taken in any case, so the
// program cannot replace a built-in such as BUTTON.
ATOM WINAPI RegisterClassA(const WNDCLASSA *wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
    if (!*wc->lpszClassName || findClass(wc->lpszClassName)) return 0;
    Tables &t = tables();
    WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.paint = paintClassBackground;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    t.classes.push_back(std::move(c));
    return static_cast<ATOM>(kFirstAtom + t.classes.size() - 1);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    (void)param;
    CreateParams p;
    p.exStyle = exStyle;
    p.windowClass = classFromWin32(className);
    p.text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    p.style = style;
    bool child = (style & WS_CHILD) != 0;
    p.rect = defaultedWindowRect(style, x, y, width, height);
    if (child) {
        p.parent = parent;
        // For a child the menu argument carries the control identifier; for a top-level window it
        // is not used.
        p.id = static_cast<int>(menu.value);
    } else {
        p.owner = parent;
    }
    p.instance = instance;
    return createWindow(p);
}

BOOL WINAPI DestroyWindow(HWND h) {
    Window *w = findWindow(h);
    if (!w) return FALSE;
    // A procedure that destroys its own window again from WM_DESTROY ends here instead of starting
    // a second round.
    if (w->destroying) return TRUE;
    w->destroying = true;

    // Owned windows go first, as they would be left without an owner.
    if (!w->isChild()) {
        // Collected first, because each destruction removes an entry from the stack being read.
        std::vector<HWND> owned;
        for (HWND top : topLevelWindows())
            if (Window *o = findWindow(top); o && o->owner == h) owned.push_back(top);
        for (HWND o : owned) DestroyWindow(o);
    }

    w = findWindow(h);
    if (!w) return TRUE;
    bool wasVisible = w->visible();
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    Desktop &d = desktop();
    // The capture or focus may be on a descendant, so this must happen while the parent links
    // still exist.
    if (d.capture && isWithin(d.capture, h)) ReleaseCapture();
    if (d.focus && isWithin(d.focus, h)) moveFocus(nullptr);
    if (w->isChild()) {
        if (wasVisible) invalidate(h);
    } else if (d.active == h) {
        passActivationOn(h);
    }
    invalidate(h);

    // Both message passes cover the whole tree before forget removes anything, so handlers can
    // still query its windows. For P, its child C and grandchild G, WM_DESTROY goes P, C, G and
    // WM_NCDESTROY goes G, C, P.
    sendDestroy(h);
    sendNcDestroy(h);
    forget(h);
    return TRUE;
}
