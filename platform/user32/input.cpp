// From host events to Win32 input messages.
//
// Mouse: the window under the pointer gets it (the capture window, while
// one holds the capture), as client messages in its client pixels or as
// non-client messages (WM_NC*, the hit-test code in wParam, screen pixels
// in lParam) over frame and caption.  The top-level window under it is the
// one whose surface the window system reported the event on, or, from a
// host without a window manager, the uppermost in the core's own stack
// (window_stack.cpp).  A press activates its top-level window.  A second
// press of a double-click (double_click.cpp) is WM_*BUTTONDBLCLK for
// classes with CS_DBLCLKS and always on the non-client area.
//
// Keyboard: the window with the focus gets WM_KEYDOWN and WM_KEYUP, or
// WM_SYSKEYDOWN and WM_SYSKEYUP while Alt is held (and for F10); the
// event's surface is activated first.
//
// A disabled window (the owner of a running modal dialog, say) takes no
// input.  As on the platform, a press on it activates the enabled window
// it owns instead (the modal dialog), and keys meant for it go there, so
// a window manager that gave the owner's surface the keyboard does not
// leave the user stuck.
//
// Host requests: CloseRequest becomes WM_SYSCOMMAND SC_CLOSE for the
// surface's window, or, on the desktop of one surface, WM_CLOSE for the
// program's main window (the desktop going away ends the program, as a
// close of its main window does); Exposed presents it again, FocusLost cancels any
// capture (drags and held buttons end without acting).
//
// The layer's own modal loops (a tracked menu, a window being moved) take
// their input as messages too, translated for the loop's window while the
// loop itself takes them: keys go to that window; the mouse goes to the
// capture, or else to the top-level window under it as the stack finds it
// (no child, enabled or not) and, over no other window, to the loop's
// window; nothing is activated; and FocusLost ends the loop with
// WM_CANCELMODE to its window.  A message loop run from inside (a dialog
// opened by a posted command) takes its input as usual.
#include <deque>

#include "user32/compositor.h"
#include "user32/double_click.h"
#include "user32/focus.h"
#include "user32/frame.h"
#include "user32/input.h"
#include "user32/window.h"

namespace winapi {

namespace {

struct InputState {
    std::deque<host::InputEvent> raw;
    uint8_t modifiers = 0;
    WPARAM buttons = 0;
    HWND modalLoop = nullptr;                   // the window of the modal loop taking input now
    std::optional<host::InputEvent> lastTaken;  // the event of the last message taken
};

InputState &input() {
    static InputState state;
    return state;
}

LPARAM pack(Point p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

WPARAM heldFlags() {
    InputState &in = input();
    WPARAM flags = in.buttons;
    if (in.modifiers & host::ModShift) flags |= MK_SHIFT;
    if (in.modifiers & host::ModControl) flags |= MK_CONTROL;
    return flags;
}

// The message for a mouse event in a client area; second is true for the
// second press of a double-click.
UINT clientMouseMessage(const host::InputEvent &ev, bool second, const Window &w) {
    bool right = ev.button == 3;
    switch (ev.kind) {
    case host::InputEvent::Kind::MouseMove:
        return WM_MOUSEMOVE;
    case host::InputEvent::Kind::ButtonDown:
        if (second && (w.windowClass->style & CS_DBLCLKS)) return right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
        return right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    default:
        return right ? WM_RBUTTONUP : WM_LBUTTONUP;
    }
}

UINT nonClientMouseMessage(const host::InputEvent &ev, bool second) {
    bool right = ev.button == 3;
    switch (ev.kind) {
    case host::InputEvent::Kind::MouseMove:
        return WM_NCMOUSEMOVE;
    case host::InputEvent::Kind::ButtonDown:
        if (second) return right ? WM_NCRBUTTONDBLCLK : WM_NCLBUTTONDBLCLK;
        return right ? WM_NCRBUTTONDOWN : WM_NCLBUTTONDOWN;
    default:
        return right ? WM_NCRBUTTONUP : WM_NCLBUTTONUP;
    }
}

void trackButtons(const host::InputEvent &ev) {
    WPARAM bit = ev.button == 1 ? MK_LBUTTON : ev.button == 3 ? MK_RBUTTON : 0;
    if (ev.kind == host::InputEvent::Kind::ButtonDown) input().buttons |= bit;
    if (ev.kind == host::InputEvent::Kind::ButtonUp) input().buttons &= ~bit;
}

// The uppermost visible, enabled top-level window that top owns, directly
// or through others: where a disabled window sends the user.
HWND enabledPopupOf(HWND top) {
    const auto &tops = topLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window *w = findWindow(*it);
        if (!w || *it == top || !w->visible() || !w->enabled()) continue;
        for (Window *o = findWindow(w->owner); o; o = findWindow(o->owner)) {
            if (o->handle == top) return *it;
        }
    }
    return nullptr;
}

// The window a mouse event is for, and how: its hit-test code (HTCLIENT
// for client messages); null when it is for none.
struct MouseTarget {
    HWND window = nullptr;
    int hit = HTNOWHERE;
};

// For a modal loop of the layer: the top-level window under the mouse, as
// the stack finds it, or else the loop's own window.
MouseTarget aimModalMouse(const host::InputEvent &ev, Point screen, HWND loop) {
    HWND top = topLevelUnder(ev);
    if (const Window *t = findWindow(top); t && t->visible() && top != loop) {
        int hit = hitTest(*t, Point{screen.x - t->rect.x, screen.y - t->rect.y});
        if (hit != HTNOWHERE) return MouseTarget{top, hit};
    }
    return MouseTarget{loop, HTCLIENT};
}

MouseTarget aimMouse(const host::InputEvent &ev, Point screen) {
    using Kind = host::InputEvent::Kind;
    Desktop &d = desktop();
    if (findWindow(d.capture)) return MouseTarget{d.capture, HTCLIENT};
    if (HWND loop = input().modalLoop; findWindow(loop)) return aimModalMouse(ev, screen, loop);

    HWND top = topLevelUnder(ev);
    Window *t = findWindow(top);
    if (!t || !t->visible()) return {};
    if (!t->enabled()) {
        if (ev.kind == Kind::ButtonDown)
            if (HWND popup = enabledPopupOf(top); popup && d.active != popup) activate(popup);
        return {};
    }
    if (ev.kind == Kind::ButtonDown && d.active != top) activate(top);
    t = findWindow(top);
    if (!t) return {};

    int hit = hitTest(*t, Point{screen.x - t->rect.x, screen.y - t->rect.y});
    if (hit == HTNOWHERE) return {};
    if (hit != HTCLIENT) return MouseTarget{top, hit};
    Point origin = clientOrigin(*t);
    HWND target = childAt(top, Point{screen.x - origin.x, screen.y - origin.y});
    if (!target) target = top;
    if (!isEnabledChain(target)) return {};
    return MouseTarget{target, HTCLIENT};
}

bool mouseMessage(const host::InputEvent &ev, MSG &msg) {
    using Kind = host::InputEvent::Kind;
    if (ev.kind != Kind::MouseMove && ev.button != 1 && ev.button != 3) {
        // The other buttons make no messages here, but their press still
        // activates the window under it, as every press does.
        if (ev.kind == Kind::ButtonDown) aimMouse(ev, screenPosition(ev));
        return false;
    }
    trackButtons(ev);
    Point screen = screenPosition(ev);
    MouseTarget aimed = aimMouse(ev, screen);
    bool second = ev.kind == Kind::ButtonDown && isSecondClick(ev, screen, aimed.window);
    Window *w = findWindow(aimed.window);
    if (!w) return false;
    msg = MSG{};
    msg.pt = POINT{screen.x, screen.y};
    msg.hwnd = aimed.window;
    if (aimed.hit != HTCLIENT) {
        msg.message = nonClientMouseMessage(ev, second);
        msg.wParam = static_cast<WPARAM>(aimed.hit);
        msg.lParam = pack(screen);
        return true;
    }
    Point origin = clientOrigin(*w);
    msg.message = clientMouseMessage(ev, second, *w);
    msg.wParam = heldFlags();
    msg.lParam = pack(Point{screen.x - origin.x, screen.y - origin.y});
    return true;
}

// The window a key goes to: the modal loop's, or the focus in the window
// the key was meant for (activating it first); null for none.
HWND aimKey(const host::InputEvent &ev) {
    if (HWND loop = input().modalLoop; findWindow(loop)) return loop;
    Desktop &d = desktop();
    HWND top = windowOfSurface(ev.surface);
    if (!findWindow(top)) top = d.active;
    if (Window *aimed = findWindow(top); aimed && !aimed->enabled()) top = enabledPopupOf(top);
    Window *t = findWindow(top);
    if (!t || !t->enabled()) return nullptr;
    if (d.active != top) activate(top);
    HWND target = d.focus && isWithin(d.focus, top) ? d.focus : top;
    return findWindow(target) ? target : HWND(nullptr);
}

bool keyMessage(const host::InputEvent &ev, MSG &msg) {
    HWND target = aimKey(ev);
    if (!target) return false;

    bool up = ev.kind == host::InputEvent::Kind::KeyUp;
    bool alt = (ev.modifiers & host::ModAlt) && !(ev.modifiers & host::ModControl);
    msg = MSG{};
    msg.hwnd = target;
    // F10 is a system key of its own: it leads to the menus, as Alt does.
    const bool system = alt || ev.key == VK_F10;
    msg.message = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    msg.wParam = ev.key;
    DWORD flags = 1;                         // repeat count
    if (alt) flags |= 1u << 29;              // context: Alt held
    if (ev.repeat || up) flags |= 1u << 30;  // key was down before
    if (up) flags |= 1u << 31;               // being released
    msg.lParam = static_cast<LPARAM>(flags);
    return true;
}

bool translate(const host::InputEvent &ev, MSG &msg) {
    using Kind = host::InputEvent::Kind;
    InputState &in = input();
    switch (ev.kind) {
    case Kind::MouseMove:
    case Kind::ButtonDown:
    case Kind::ButtonUp:
        in.modifiers = ev.modifiers;
        return mouseMessage(ev, msg);
    case Kind::KeyDown:
    case Kind::KeyUp:
        in.modifiers = ev.modifiers;
        return keyMessage(ev, msg);
    case Kind::CloseRequest: {
        if (HWND main = windowClosedWithDesktop(ev.surface)) {
            msg = MSG{};
            msg.hwnd = main;
            msg.message = WM_CLOSE;
            return true;
        }
        HWND top = windowOfSurface(ev.surface);
        Window *t = findWindow(top);
        if (!t || !t->enabled()) return false;
        msg = MSG{};
        msg.hwnd = top;
        msg.message = WM_SYSCOMMAND;
        msg.wParam = SC_CLOSE;
        return true;
    }
    case Kind::Exposed:
        presentAgain(ev.surface);
        return false;
    case Kind::FocusLost:
        in.modifiers = 0;
        in.buttons = 0;
        if (desktop().capture) ReleaseCapture();
        if (!findWindow(in.modalLoop)) return false;
        msg = MSG{};
        msg.hwnd = in.modalLoop;
        msg.message = WM_CANCELMODE;
        return true;
    }
    return false;
}

std::optional<host::InputEvent> takeRawEvent() {
    auto &raw = input().raw;
    if (raw.empty()) return std::nullopt;
    host::InputEvent ev = raw.front();
    raw.pop_front();
    return ev;
}

}  // namespace

bool waitForInput(std::optional<uint64_t> deadlineMs) {
    flushDisplay();
    host::InputEvent ev;
    if (!host::current().waitEvent(ev, deadlineMs)) return false;
    input().raw.push_back(ev);
    return true;
}

bool takeInputMessage(MSG &msg) {
    while (auto ev = takeRawEvent()) {
        if (translate(*ev, msg)) {
            msg.time = static_cast<DWORD>(ev->timeMs);
            input().lastTaken = *ev;
            return true;
        }
    }
    return false;
}

void takeBackLastInput() {
    InputState &in = input();
    if (!in.lastTaken) return;
    if (in.lastTaken->kind == host::InputEvent::Kind::ButtonDown) forgetLastPress();
    in.raw.push_front(*in.lastTaken);
    in.lastTaken.reset();
}

bool takeModalInputMessage(MSG &msg, HWND loopWindow) {
    HWND outer = input().modalLoop;
    input().modalLoop = loopWindow;
    bool taken = takeInputMessage(msg);
    input().modalLoop = outer;
    return taken;
}

HWND topLevelUnder(const host::InputEvent &event) {
    if (event.surface) return windowOfSurface(event.surface);
    return topLevelAt(screenPosition(event));
}

Point screenPosition(const host::InputEvent &event) {
    if (std::optional<Rect> at = placeOfSurface(event.surface))
        return Point{at->x + event.position.x, at->y + event.position.y};
    return event.position;
}

bool shiftHeld() { return (input().modifiers & host::ModShift) != 0; }

}  // namespace winapi
