// DefWindowProcA: what a window does with the messages its procedure
// leaves alone, and the system commands that everything ends up in.
//
// Gestures become system commands, sent as WM_SYSCOMMAND so that a program
// may take any of them over:
//   press on the caption (or anywhere on an icon)   SC_MOVE | HTCAPTION
//   a click on an icon that moved nothing           SC_MOUSEMENU
//   press on the system-menu box                    SC_MOUSEMENU | HTSYSMENU
//   double-click on the system-menu box             SC_CLOSE
//   double-click on an icon                         SC_RESTORE
//   double-click on the caption of a window with a maximise box
//                                                   SC_MAXIMIZE or SC_RESTORE
//   right-click on the caption or an icon           the system menu at the
//                                                   pointer (WM_CONTEXTMENU)
//   Alt+F4                                          SC_CLOSE
//   Alt+Space                                       SC_KEYMENU, ' '
//   F10                                             SC_KEYMENU, 0
//   Alt+Return while an icon is active              SC_RESTORE
//                                                   (Return alone: nothing)
// Keys and the context-menu request that reach a child go to its
// top-level window.
//
// The default system commands, with the low four bits of wParam ignored
// (the platform keeps its own flags there, such as the hit-test code of a
// mouse move):
//   SC_CLOSE      sends WM_CLOSE, whose default destroys the window
//   SC_MOVE       moves the window: following the mouse while the button
//                 is held when the low bits say HTCAPTION, from the keyboard
//                 otherwise (see move_loop.cpp)
//   SC_MINIMIZE   makes the window an icon; an icon stays as it is
//   SC_MAXIMIZE   maximises the window, SC_RESTORE shows it normally again
//   SC_KEYMENU, SC_MOUSEMENU   open the system menu (SC_KEYMENU with
//                 lParam 0 enters menu mode with the menu still closed)
//   SC_SIZE and anything else  do nothing (no window here is sized by
//                 the user)
// WM_CANCELMODE ends the menus being tracked and the window's capture (and
// with it a move of the window).
#include "user32/defwindowproc.h"
#include "user32/frame.h"
#include "user32/menu_popup.h"
#include "user32/move_loop.h"
#include "user32/window.h"

namespace winapi {

namespace {

constexpr WPARAM kCommandMask = 0xFFF0;

Point pointOf(LPARAM lParam) { return Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT systemCommand(HWND h, WPARAM wParam, LPARAM lParam) {
    Window *w = findWindow(h);
    if (!w || w->isChild()) return 0;
    switch (wParam & kCommandMask) {
    case SC_CLOSE:
        SendMessageA(h, WM_CLOSE, 0, 0);
        break;
    case SC_MOVE: {
        bool byMouse = (wParam & ~kCommandMask) == HTCAPTION;
        Point start = byMouse ? pointOf(lParam) : Point{w->rect.x, w->rect.y};
        if (w->maximized) break;
        // A click on an icon that moved nothing is the platform's way to
        // its system menu, as Alt+Space would open it.
        if (runMoveLoop(h, byMouse, start)) {
            w = findWindow(h);
            if (w && w->iconic) SendMessageA(h, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        }
        break;
    }
    case SC_MINIMIZE:
        if (!w->iconic) ShowWindow(h, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        if (!w->maximized) ShowWindow(h, SW_SHOWMAXIMIZED);
        break;
    case SC_RESTORE:
        if (w->iconic || w->maximized) ShowWindow(h, SW_RESTORE);
        break;
    case SC_KEYMENU:
        // Alt+Space names the system menu; F10 alone only enters menu mode.
        if (lParam == 0)
            runMenuMode(h);
        else
            openSystemMenu(h, std::nullopt, true);
        break;
    case SC_MOUSEMENU:
        openSystemMenu(h, std::nullopt, false);
        break;
    default:
        break;
    }
    return 0;
}

// The context-menu request: a top-level window shows its system menu when
// the pointer is on its caption or it is an icon.
void contextMenu(HWND h, LPARAM lParam) {
    Window *w = findWindow(h);
    if (!w) return;
    if (w->isChild()) {
        SendMessageA(w->parent, WM_CONTEXTMENU, static_cast<WPARAM>(h.value), lParam);
        return;
    }
    Point at = pointOf(lParam);
    int hit = hitTest(*w, Point{at.x - w->rect.x, at.y - w->rect.y});
    if (hit == HTCAPTION || hit == HTSYSMENU) openSystemMenu(h, at, false);
}

// The keystroke's context bit: Alt was held.
bool altHeld(LPARAM lParam) { return (static_cast<DWORD>(lParam) & (1u << 29)) != 0; }

}  // namespace

void paintClassBackground(const Window &w, Painter &p) {
    if (w.windowClass && w.windowClass->background)
        p.fill(p.bounds(), systemColor(static_cast<int>(w.windowClass->background.value) - 1));
}

}  // namespace winapi

using namespace winapi;

LRESULT WINAPI DefWindowProcA(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Window *w = findWindow(h);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;

    case WM_CLOSE:
        DestroyWindow(h);
        return 0;

    case WM_SYSCOMMAND:
        return systemCommand(h, wParam, lParam);

    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION)
            SendMessageA(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        else if (wParam == HTSYSMENU)
            SendMessageA(h, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
        return 0;

    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTSYSMENU) {
            SendMessageA(h, WM_SYSCOMMAND, SC_CLOSE, lParam);
        } else if (wParam == HTCAPTION) {
            if (w->iconic)
                SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE | HTCAPTION, lParam);
            else if (w->style & WS_MAXIMIZEBOX)
                SendMessageA(h, WM_SYSCOMMAND, (w->maximized ? SC_RESTORE : SC_MAXIMIZE) | HTCAPTION, lParam);
        }
        return 0;

    case WM_NCRBUTTONUP:
        if (wParam == HTCAPTION || wParam == HTSYSMENU)
            SendMessageA(h, WM_CONTEXTMENU, static_cast<WPARAM>(h.value), lParam);
        return 0;

    case WM_CONTEXTMENU:
        contextMenu(h, lParam);
        return 0;

    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && altHeld(lParam)) {
            SendMessageA(rootOf(h), WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (wParam == VK_F10 && !altHeld(lParam)) {
            SendMessageA(rootOf(h), WM_SYSCOMMAND, SC_KEYMENU, 0);
        } else if (wParam == VK_RETURN && !w->isChild() && w->iconic) {
            SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        return 0;

    case WM_SYSCHAR:
        if (wParam == ' ' && altHeld(lParam)) SendMessageA(rootOf(h), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;

    case WM_CANCELMODE:
        endMenus();
        if (GetCapture() == h) ReleaseCapture();
        return 0;

    // WM_GETTEXT and WM_SETTEXT would need a pointer in the 32-bit
    // lParam: GetWindowTextA and SetWindowTextA work on the window directly.
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());

    default:
        return 0;
    }
}
