// Activation, the keyboard focus and the mouse capture, and the rules that
// move them: the core's one home for "who gets the keyboard".
//
//   activation   one top-level window is active (its caption is lit), it
//                is brought to the top of the stack with the windows it
//                owns, and its surface has the host's keyboard (the
//                compositor tells the host).  Showing a window activates it unless the show
//                command says otherwise; a window that is hidden, destroyed
//                or disabled hands the activation to its owner, or else to
//                the uppermost other window that can take it.
//   focus        the active window or one of its controls.  Activating a
//                window gives it the focus itself; a dialog passes it on
//                (its default procedure, at WM_SETFOCUS) to the control
//                that last had it, or else to its first visible, enabled
//                tab stop.  So a dialog whose WM_INITDIALOG returns FALSE
//                still opens with the focus on its first tab stop, as on
//                the platform; TRUE puts it on the control in wParam.
//   default      the push button that Return presses, drawn with a heavy
//   button       frame.  Keyboard navigation (TAB, the arrows) onto a push
//                button makes it the default and takes the look from any
//                other; navigation onto a control that is no push button
//                gives it back to the template's own default button, if
//                there is one.  Any other move of the focus between the
//                dialog's controls (a click, SetFocus) takes the look from
//                a button that got it by navigation.  The focus the dialog
//                manager gives (the first, a restored one) makes nothing
//                the default: Return right after a dialog opens, with no
//                default button in its template, sends IDOK, as on the
//                platform.
//   capture      SetCapture sends the mouse to one window while a button
//                is held; disabling a window takes the focus and the
//                capture from it and from its children (EnableWindow).
//
// Here: the rules, and SetFocus, GetFocus, GetActiveWindow, SetCapture,
// ReleaseCapture, GetCapture and EnableWindow.
#include "user32/focus.h"
#include "user32/window.h"

namespace winapi {

namespace {

bool canTakeActivation(HWND h, HWND except) {
    Window *w = findWindow(h);
    return w && h != except && !w->isChild() && w->visible() && w->enabled() && !w->destroying &&
           !w->windowClass->popupMenus;
}

// The dialog a control belongs to, if its top-level window is one.
Window *dialogOf(HWND h) {
    Window *root = findWindow(rootOf(h));
    return root && root->dialog() ? root : nullptr;
}

// ---- the default push button ------------------------------------------------------

bool isPushButton(HWND h) {
    return (SendMessageA(h, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool looksDefault(HWND h) { return (SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0; }

void setDefaultLook(HWND h, bool on) { SendMessageA(h, BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE); }

// Gives the default look to one control of the dialog (null: to none).
void makeDefault(Window &dialog, HWND button) {
    std::vector<HWND> children = dialog.children;
    for (HWND child : children)
        if (child != button && looksDefault(child)) setDefaultLook(child, false);
    if (button && !looksDefault(button)) setDefaultLook(button, true);
}

// A move of the focus from one control of a dialog to another takes the
// default look from a button that got it by navigation.
void dropBorrowedDefault(HWND from, HWND to) {
    Window *dialog = dialogOf(from);
    if (!dialog || dialog != dialogOf(to) || from == dialog->handle || !findWindow(from)) return;
    Window *button = findWindow(from);
    if (button->id != dialog->dialog()->templateDefault && looksDefault(from)) setDefaultLook(from, false);
}

}  // namespace

void focusByKeyboard(HWND dialog, HWND control) {
    SetFocus(control);
    Window *d = findWindow(dialog);
    if (!d || !d->dialog() || GetFocus() != control) return;
    if (isPushButton(control))
        makeDefault(*d, control);
    else if (d->dialog()->templateDefault)
        makeDefault(*d, GetDlgItem(dialog, d->dialog()->templateDefault));
}

HWND defaultButtonOf(HWND dialog) {
    Window *d = findWindow(dialog);
    if (!d) return nullptr;
    for (HWND child : d->children)
        if (Window *c = findWindow(child); c && c->visible() && c->enabled() && looksDefault(child)) return child;
    return nullptr;
}

void moveFocus(HWND to) {
    Desktop &d = desktop();
    if (d.focus == to) return;
    HWND old = d.focus;
    dropBorrowedDefault(old, to);
    d.focus = to;
    if (Window *dialog = dialogOf(to); dialog && to != dialog->handle) dialog->dialog()->savedFocus = to;
    if (findWindow(old)) {
        SendMessageA(old, WM_KILLFOCUS, to.value, 0);
        invalidate(old);
    }
    if (findWindow(to) && d.focus == to) {
        SendMessageA(to, WM_SETFOCUS, old.value, 0);
        invalidate(to);
    }
}

void activate(HWND top) {
    Window *w = findWindow(top);
    if (!w || w->isChild() || w->windowClass->popupMenus) return;
    Desktop &d = desktop();
    bringToTop(top);
    if (d.active != top) {
        HWND old = d.active;
        d.active = top;
        invalidate(old);
        invalidate(top);
    }
    // The window itself takes the focus; a dialog hands it on to a control
    // when its WM_SETFOCUS reaches the default dialog procedure.
    if (d.focus && isWithin(d.focus, top)) return;
    moveFocus(top);
}

void passDialogFocusOn(HWND dialog) {
    Window *w = findWindow(dialog);
    if (!w || !w->dialog() || desktop().focus != dialog) return;
    HWND saved = w->dialog()->savedFocus;
    bool savedUsable = findWindow(saved) && isWithin(saved, dialog) && isShownChain(saved) && isEnabledChain(saved);
    HWND want = savedUsable ? saved : GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (want) moveFocus(want);
}

void focusAfterInit(HWND dialog, HWND control, bool asked) {
    if (asked && findWindow(dialog) && findWindow(control)) SetFocus(control);
}

void passActivationOn(HWND gone) {
    Desktop &d = desktop();
    Window *g = findWindow(gone);
    HWND next = nullptr;
    if (g && canTakeActivation(g->owner, gone)) {
        next = g->owner;
    } else {
        const auto &tops = topLevelWindows();
        for (auto it = tops.rbegin(); it != tops.rend(); ++it)
            if (canTakeActivation(*it, gone)) {
                next = *it;
                break;
            }
    }
    if (d.active == gone) {
        d.active = nullptr;
        invalidate(gone);
    }
    if (next) {
        activate(next);
    } else if (d.focus && isWithin(d.focus, gone)) {
        moveFocus(nullptr);
    }
}

}  // namespace winapi

using namespace winapi;

HWND WINAPI GetFocus(void) { return desktop().focus; }

HWND WINAPI SetFocus(HWND h) {
    Desktop &d = desktop();
    HWND old = d.focus;
    if (!h) {
        moveFocus(nullptr);
        return old;
    }
    if (!findWindow(h)) return nullptr;
    HWND root = rootOf(h);
    if (d.active != root) activate(root);
    moveFocus(h);
    return old;
}

HWND WINAPI GetActiveWindow(void) { return desktop().active; }

HWND WINAPI GetCapture(void) { return desktop().capture; }

HWND WINAPI SetCapture(HWND h) {
    Desktop &d = desktop();
    HWND old = d.capture;
    if (!findWindow(h)) return old;
    d.capture = h;
    if (old && old != h) SendMessageA(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(h.value));
    return old;
}

BOOL WINAPI ReleaseCapture(void) {
    Desktop &d = desktop();
    HWND old = d.capture;
    d.capture = nullptr;
    if (old) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

BOOL WINAPI EnableWindow(HWND h, BOOL enable) {
    Window *w = findWindow(h);
    if (!w) return FALSE;
    BOOL wasDisabled = w->enabled() ? FALSE : TRUE;
    if (enable == !wasDisabled) return wasDisabled;
    if (enable)
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
    else
        w->style |= WS_DISABLED;
    Desktop &d = desktop();
    if (!enable) {
        if (d.capture && isWithin(d.capture, h)) ReleaseCapture();
        if (d.focus && isWithin(d.focus, h)) moveFocus(nullptr);
    }
    SendMessageA(h, WM_ENABLE, enable ? TRUE : FALSE, 0);
    invalidate(h);
    return wasDisabled;
}
