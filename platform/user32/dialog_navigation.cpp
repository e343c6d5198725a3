// The keyboard in dialogs: IsDialogMessageA, GetNextDlgTabItem and
// GetNextDlgGroupItem.
//
//   TAB, Shift+TAB   next or previous control with WS_TABSTOP, in template
//                    order, round the end
//   arrow keys       next (Right, Down) or previous (Left, Up) control of
//                    the focused control's group: a group starts at a
//                    control with WS_GROUP and runs to the next one; static
//                    controls are passed over.  A control that asks for the
//                    arrows (WM_GETDLGCODE: DLGC_WANTARROWS, as a focused
//                    scroll bar does) gets them instead.
//   Return           WM_COMMAND with the default push button's identifier
//                    (BN_CLICKED, lParam its handle), otherwise IDOK; TAB
//                    and the arrows make a push button they reach the
//                    default (focus.cpp has the rules)
//   Escape           WM_COMMAND IDCANCEL
// Every other message for the dialog or its controls is translated and
// dispatched here (Space reaches the focused button, Alt+F4 and Alt+Space
// reach DefWindowProcA), so IsDialogMessageA returns TRUE for all of them.
// Only controls that are visible and enabled take part.
#include "user32/focus.h"
#include "user32/input.h"
#include "user32/window.h"

namespace winapi {

namespace {

bool takesPart(HWND h) {
    Window *w = findWindow(h);
    return w && w->visible() && w->enabled();
}

bool isStatic(HWND h) { return (SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) != 0; }

// The dialog's direct child that h is or lies in, null when none.
HWND controlOf(HWND dialog, HWND h) {
    for (Window *w = findWindow(h); w && w->isChild(); w = findWindow(w->parent))
        if (w->parent == dialog) return w->handle;
    return nullptr;
}

// Steps round the dialog's controls from start (exclusive; from the ends
// when start is null) until one passes the test.
template <class Test> HWND step(HWND dialog, HWND start, bool previous, Test test) {
    Window *d = findWindow(dialog);
    if (!d || d->children.empty()) return nullptr;
    const auto &children = d->children;
    size_t n = children.size();
    size_t at = n;
    for (size_t i = 0; i < n; ++i)
        if (children[i] == start) at = i;
    for (size_t k = 1; k <= n; ++k) {
        size_t i;
        if (at == n)
            i = previous ? n - k : k - 1;
        else
            i = previous ? (at + n - k) % n : (at + k) % n;
        if (test(children[i])) return children[i];
    }
    return nullptr;
}

// The group a control lies in: [first, last] indices among the children.
std::pair<size_t, size_t> groupOf(const Window &dialog, HWND control) {
    const auto &children = dialog.children;
    size_t at = 0;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == control) at = i;
    auto startsGroup = [&](size_t i) {
        Window *w = findWindow(children[i]);
        return w && (w->style & WS_GROUP);
    };
    size_t first = at;
    while (first > 0 && !startsGroup(first)) --first;
    size_t last = at;
    while (last + 1 < children.size() && !startsGroup(last + 1)) ++last;
    return {first, last};
}

void command(HWND dialog, int id, HWND control) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), static_cast<LPARAM>(control.value));
}

HWND nextForArrow(HWND dialog, HWND from, bool previous) {
    // Static text is passed over; going once round the group is enough.
    Window *d = findWindow(dialog);
    HWND at = from;
    for (size_t i = 0; d && i <= d->children.size(); ++i) {
        HWND next = GetNextDlgGroupItem(dialog, at, previous ? TRUE : FALSE);
        if (!next) return nullptr;
        if (!isStatic(next)) return next;
        if (next == from) return nullptr;
        at = next;
    }
    return nullptr;
}

bool navigateDialog(HWND dialog, const MSG &msg) {
    HWND focused = controlOf(dialog, GetFocus());
    if (msg.message == WM_CHAR && (msg.wParam == '\t' || msg.wParam == '\r' || msg.wParam == VK_ESCAPE))
        return true;  // their key was handled below
    if (msg.message != WM_KEYDOWN) return false;

    LRESULT wants = msg.hwnd != dialog ? SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, 0) : 0;
    if (wants & DLGC_WANTALLKEYS) return false;

    switch (msg.wParam) {
    case VK_TAB: {
        if (wants & DLGC_WANTTAB) return false;
        HWND next = GetNextDlgTabItem(dialog, focused, shiftHeld() ? TRUE : FALSE);
        if (next) focusByKeyboard(dialog, next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (wants & DLGC_WANTARROWS) return false;
        HWND next = nextForArrow(dialog, focused, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        if (next) focusByKeyboard(dialog, next);
        return true;
    }
    case VK_RETURN:
        if (HWND button = defaultButtonOf(dialog)) {
            command(dialog, findWindow(button)->id, button);
        } else {
            command(dialog, IDOK, GetDlgItem(dialog, IDOK));
        }
        return true;
    case VK_ESCAPE:
        command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
        return true;
    default:
        return false;
    }
}

}  // namespace

}  // namespace winapi

using namespace winapi;

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (!msg || !findWindow(dialog) || !isWithin(msg->hwnd, dialog)) return FALSE;
    if (!navigateDialog(dialog, *msg)) {
        TranslateMessage(msg);
        DispatchMessageA(msg);
    }
    return TRUE;
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    return step(dialog, controlOf(dialog, control), previous != FALSE, [](HWND h) {
        Window *w = findWindow(h);
        return takesPart(h) && (w->style & WS_TABSTOP);
    });
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Window *d = findWindow(dialog);
    if (!d || d->children.empty()) return nullptr;
    const auto &children = d->children;
    HWND from = controlOf(dialog, control);
    if (!from) {
        // No control to start from: the first (or last) of the first group.
        auto [first, last] = groupOf(*d, children.front());
        for (size_t k = 0; k <= last - first; ++k) {
            HWND candidate = children[previous ? last - k : first + k];
            if (takesPart(candidate)) return candidate;
        }
        return nullptr;
    }
    auto [first, last] = groupOf(*d, from);
    size_t count = last - first + 1;
    size_t at = 0;
    for (size_t i = first; i <= last; ++i)
        if (children[i] == from) at = i - first;
    for (size_t k = 1; k <= count; ++k) {
        size_t offset = previous ? (at + count - k) % count : (at + k) % count;
        HWND candidate = children[first + offset];
        if (takesPart(candidate)) return candidate;
    }
    return nullptr;
}
