// The compositor: paints each top-level window, with its frame and all its
// controls, into one draw list for its surface, and hands the host only
// what changed.  Children paint in creation order, so where controls
// overlap the later one is seen (the earlier one still gets the mouse, as
// it is uppermost).  The first frame of a surface is presented before the
// surface is shown, so nothing unpainted ever appears.
#include "user32/compositor.h"

#include "user32/controls.h"
#include "user32/desktop_icon.h"
#include "user32/frame.h"
#include "user32/icons.h"
#include "user32/window.h"

namespace winapi {

namespace {

bool sameCommand(const host::DrawCommand &a, const host::DrawCommand &b) {
    return a.kind == b.kind && sameRect(a.rect, b.rect) && a.color.red == b.color.red &&
           a.color.green == b.color.green && a.color.blue == b.color.blue && a.text == b.text && a.image == b.image;
}

bool sameFrame(const host::DrawList &a, const host::DrawList &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameCommand(a[i], b[i])) return false;
    return true;
}

void paintOwnArea(const Window &w, Painter &p) {
    switch (w.kind()) {
    case ClassKind::Application:
        if (w.windowClass && w.windowClass->background)
            p.fill(p.bounds(), systemColor(static_cast<int>(w.windowClass->background.value) - 1));
        break;
    case ClassKind::Dialog:
        p.fill(p.bounds(), colors::face);
        break;
    case ClassKind::Button:
        paintButton(w, p);
        break;
    case ClassKind::Static:
        paintStatic(w, p);
        break;
    case ClassKind::ScrollBar:
        paintScrollBar(w, p);
        break;
    }
}

void paintChildren(const Window &w, Painter &p) {
    for (HWND child : w.children) {
        const Window *c = findWindow(child);
        if (!c || !c->visible()) continue;
        Painter inner = p.within(c->rect);
        paintOwnArea(*c, inner);
        paintChildren(*c, inner);
    }
}

host::DrawList paintTopLevel(const Window &top) {
    host::DrawList list;
    Painter p(list, Rect{0, 0, top.rect.width, top.rect.height}, host::current().pixelScale());
    bool active = desktop().active == top.handle;
    if (top.iconic) {
        paintDesktopIcon(top, p, active);
        return list;
    }
    paintFrame(top, p, active);
    FrameInsets in = frameInsets(top);
    Rect client = clientRect(top);
    Painter inside = p.within(Rect{in.left, in.top, client.width, client.height});
    paintOwnArea(top, inside);
    paintChildren(top, inside);
    return list;
}

// The picture the host may show for the surface (its task-bar icon): the
// window's class icon, or that of the window it belongs to.
const host::Image *surfaceIcon(const Window &w) {
    for (const Window *at = &w; at; at = findWindow(at->owner))
        if (at->windowClass)
            if (const host::Image *image = iconImage(at->windowClass->icon)) return image;
    return nullptr;
}

// The surface the host was last told to give the keyboard.
host::SurfaceId keyboardSurface = 0;

// The active window's surface holds the keyboard, once it is on the screen.
void handOnKeyboard(host::Host &host) {
    Window *active = findWindow(desktop().active);
    if (!active || !active->surface || !active->surfaceShown || active->surface == keyboardSurface) return;
    keyboardSurface = active->surface;
    host.giveKeyboard(keyboardSurface);
}

}  // namespace

void invalidate(HWND h) {
    if (Window *w = findWindow(rootOf(h))) w->dirty = true;
}

void flushDisplay() {
    host::Host &host = host::current();
    std::vector<HWND> tops = topLevelWindows();
    for (HWND top : tops) {
        Window *w = findWindow(top);
        if (!w) continue;
        bool wanted = w->visible();
        if (!w->surface) {
            if (!wanted) continue;
            host::SurfaceOptions options;
            options.rect = w->rect;
            options.title = w->text;
            options.icon = surfaceIcon(*w);
            w->surface = host.createSurface(options);
            w->surfaceRect = w->rect;
            w->surfaceShown = false;
            w->frame.clear();
            w->dirty = true;
            if (!w->surface) continue;
        }
        if (!sameRect(w->surfaceRect, w->rect)) {
            host.moveSurface(w->surface, w->rect);
            w->surfaceRect = w->rect;
            w->dirty = true;
        }
        if (wanted && w->dirty) {
            host::DrawList frame = paintTopLevel(*w);
            if (!w->surfaceShown || !sameFrame(frame, w->frame)) {
                host.present(w->surface, frame);
                w->frame = std::move(frame);
            }
            w->dirty = false;
        }
        if (w->surfaceShown != wanted) {
            host.showSurface(w->surface, wanted);
            w->surfaceShown = wanted;
            if (!wanted && w->surface == keyboardSurface) keyboardSurface = 0;
        }
    }
    handOnKeyboard(host);
}

void presentAgain(host::SurfaceId surface) {
    HWND top = windowOfSurface(surface);
    if (Window *w = findWindow(top); w && w->surfaceShown) host::current().present(surface, w->frame);
}

HWND windowOfSurface(host::SurfaceId surface) {
    if (!surface) return nullptr;
    for (HWND top : topLevelWindows())
        if (Window *w = findWindow(top); w && w->surface == surface) return top;
    return nullptr;
}

void releaseSurface(Window &window) {
    if (window.surface && window.surface == keyboardSurface) keyboardSurface = 0;
    if (window.surface) host::current().destroySurface(window.surface);
    window.surface = 0;
    window.surfaceShown = false;
}

}  // namespace winapi
