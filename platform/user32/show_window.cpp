// ShowWindow and the window states it switches between: hidden, normal,
// maximised and minimised (an icon on the desktop).  UpdateWindow paints at
// once; MoveWindow places a window.
//
// Where an icon stands is placement.h's business.  SW_MINIMIZE does not activate the icon (the active window, if
// it was this one, hands the activation on); SW_SHOWMINIMIZED does.
#include "user32/compositor.h"
#include "user32/desktop_icon.h"
#include "user32/focus.h"
#include "user32/placement.h"
#include "user32/window.h"

namespace winapi {

namespace {

// The rectangle to restore is saved only when leaving the normal state. A maximised window being
// minimised already holds it in normalRect, and saving again would replace it with the full-screen
// rectangle.
void becomeIcon(Window &w) {
    if (!w.iconic && !w.maximized) w.normalRect = w.rect;
    w.iconic = true;
    w.maximized = false;
    // A slot is looked up only the first time. Later minimising reuses iconPosition, which
    // MoveWindow updates when the icon is moved.
    if (!w.iconPosition) w.iconPosition = iconSlotFor(w.handle);
    Rect cell = desktopIconSize();
    w.rect = Rect{w.iconPosition->x, w.iconPosition->y, cell.width, cell.height};
}

void becomeNormal(Window &w) {
    // A window that is already normal keeps its rect, since normalRect may date from before later
    // moves.
    if (w.iconic || w.maximized) w.rect = w.normalRect;
    w.iconic = false;
    w.maximized = false;
}

void becomeMaximized(Window &w) {
    if (!w.iconic && !w.maximized) w.normalRect = w.rect;
    w.iconic = false;
    w.maximized = true;
    w.rect = screenArea();
}

}  // namespace

}  // namespace winapi

using namespace winapi;

BOOL WINAPI ShowWindow(HWND h, int command) {
    Window *w = findWindow(h);
    if (!w) return FALSE;
    BOOL wasVisible = w->visible() ? TRUE : FALSE;

    if (w->isChild()) {
        if (command == SW_HIDE)
            w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        else
            w->style |= WS_VISIBLE;
        invalidate(h);
        // The focus must not stay in a hidden control, whether it is h itself or a window inside
        // it.
        if (command == SW_HIDE && desktop().focus && isWithin(desktop().focus, h)) moveFocus(nullptr);
        return wasVisible;
    }

    bool activates = true;
    switch (command) {
    case SW_HIDE:
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        invalidate(h);
        if (desktop().active == h) passActivationOn(h);
        return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        activates = false;
        becomeIcon(*w);
        break;
    case SW_SHOWMINIMIZED:
        becomeIcon(*w);
        break;
    case SW_SHOWMAXIMIZED:
        becomeMaximized(*w);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        becomeNormal(*w);
        break;
    case SW_SHOWNOACTIVATE:
        activates = false;
        becomeNormal(*w);
        break;
    // Shows the window in whatever state it has, so an icon stays an icon.
    case SW_SHOWNA:
        activates = false;
        break;
    case SW_SHOW:
    default:
        break;
    }
    w->style |= WS_VISIBLE;
    w->dirty = true;
    invalidate(h);
    // A disabled window shown with an activating command takes neither branch: it appears and the
    // activation stays where it was.
    if (activates && w->enabled())
        activate(h);
    else if (!activates && desktop().active == h)
        passActivationOn(h);
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND h) {
    if (!findWindow(h)) return FALSE;
    // The handle is only checked for existence; the flush itself is not limited to that window.
    flushDisplay();
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint) {
    (void)repaint;
    Window *w = findWindow(h);
    if (!w) return FALSE;
    w->rect = Rect{x, y, std::max(0, width), std::max(0, height)};
    // Moving an icon also moves the place it returns to when next minimised; normalRect is left
    // alone.
    if (!w->isChild() && w->iconic) w->iconPosition = Point{x, y};
    invalidate(h);
    // The parent is redrawn too, because a moved child can uncover part of it.
    if (w->isChild()) invalidate(w->parent);
    return TRUE;
}
