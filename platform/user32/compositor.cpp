// The compositor: paints each top-level window, with its frame and all its
// controls, into one draw list for its surface, and hands the host only
// what changed.  Children paint in creation order, so where controls
// overlap the later one is seen (the earlier one still gets the mouse, as
// it is uppermost).  The first frame of a surface is presented before the
// surface is shown, so nothing unpainted ever appears.
//
// It keeps every top-level window's host surface up to date: created when the
// window is first shown, moved, shown or hidden with it, and given a new
// draw list when something on it changed, and destroyed once the window
// is gone.  Nothing is presented twice: a frame equal to the last one is
// not sent again, and a frame that is sent names the rects where it
// differs from the last (damage.cpp), the whole surface when the host has
// nothing of it to keep.  It also tells the host which surface has the keyboard
// (the active window's); raising that surface is the window manager's,
// which keeps the stacking of a host's windows.  What each window shows is
// kept either way (pictureOf), so that a test can look at one window where
// the host has only the composed desktop.
//
// A host that wants one surface only (Host::showsEachWindow false: no
// window manager places its windows, and it composes none itself) gets
// the desktop instead: one screen-sized surface, created once the first
// window is shown, into which the desktop colour and every shown top-level
// window (popup menus among them, at the top) where it stands, in the
// stack's order, are composed as one draw list.  It holds the keyboard for
// good; the core sends keys to its active window.  The host is handed the
// desktop's list only when it changed, and its painter repaints only the
// commands that differ.  When the host's screen (the desktop's window)
// takes another size, the windows are placed anew on it first
// (placement.cpp); the host's close gesture on the desktop closes the
// program's main window (input.cpp).
#include "user32/compositor.h"

#include "kernel32/beep.h"
#include "user32/accessible.h"
#include "user32/damage.h"
#include "user32/desktop_icon.h"
#include "user32/frame.h"
#include "user32/icons.h"
#include "user32/paint.h"
#include "user32/placement.h"
#include "user32/window.h"

#include <unordered_map>

namespace winapi {

namespace {

void paintOwnArea(const Window &w, Painter &p) {
    if (w.windowClass && w.windowClass->paint) w.windowClass->paint(w, p);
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
    // Only what lies on the screen is painted.  A window may be far larger
    // than the screen (a dialog template can ask for any size), and its
    // parts beyond the screen are seen only once it has been moved, which
    // paints it again; painting them all the same would make each frame
    // cost what the template asked for.
    Rect whole{0, 0, top.rect.width, top.rect.height};
    Rect screen = offset(screenArea(), -top.rect.x, -top.rect.y);
    Painter p = Painter(list, whole, screenScale()).clippedTo(screen);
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

// What the host was last given for one top-level window: what it shows,
// and its surface (none when it is composed into the desktop).
struct Shown : WindowPicture {
    host::SurfaceId surface = 0;
};

// The one surface of a host that wants one, and what it was last given.
struct DesktopSurface {
    host::SurfaceId surface = 0;
    Rect rect;
    host::DrawList frame;
};

struct State {
    std::unordered_map<uint32_t, Shown> windows;  // by window handle
    host::SurfaceId keyboard = 0;                 // the surface last given the keyboard
    // For a host that wants one surface only:
    DesktopSurface desktop;
};

State &state() {
    static State s;
    return s;
}

bool composing(const host::Host &host) { return !host.showsEachWindow(); }

// A tone holds the thread: the screen is brought up to date before it.
[[maybe_unused]] const bool flushesBeforeTones = (setBeforeTone(flushDisplay), true);

// Surfaces of windows that are gone go with them.
void dropSurfacesOfGoneWindows(host::Host &host) {
    State &s = state();
    for (auto it = s.windows.begin(); it != s.windows.end();) {
        if (findWindow(HWND(static_cast<LONG>(it->first)))) {
            ++it;
            continue;
        }
        if (it->second.surface) {
            if (it->second.surface == s.keyboard) s.keyboard = 0;
            host.destroySurface(it->second.surface);
        }
        it = s.windows.erase(it);
    }
}

// Creates, moves, paints and shows or hides the window's surface.
void update(host::Host &host, Window &w) {
    State &s = state();
    bool wanted = w.visible();
    auto found = s.windows.find(w.handle.value);
    if (found == s.windows.end()) {
        if (!wanted) return;
        host::SurfaceOptions options;
        options.rect = w.rect;
        options.title = w.text;
        options.icon = surfaceIcon(w);
        options.popup = w.windowClass && w.windowClass->popupMenus;
        host::SurfaceId surface = host.createSurface(options);
        if (!surface) return;
        Shown fresh;
        fresh.surface = surface;
        fresh.rect = w.rect;
        found = s.windows.emplace(w.handle.value, std::move(fresh)).first;
        w.dirty = true;
    }
    Shown &shown = found->second;
    bool resized = false;
    if (!sameRect(shown.rect, w.rect)) {
        host.moveSurface(shown.surface, w.rect);
        resized = shown.rect.width != w.rect.width || shown.rect.height != w.rect.height;
        shown.rect = w.rect;
        w.dirty = true;
    }
    if (wanted && w.dirty) {
        host::DrawList frame = paintTopLevel(w);
        const Rect whole{0, 0, w.rect.width, w.rect.height};
        if (!shown.visible || resized || shown.frame.empty()) {
            host.present(shown.surface, frame, {whole});
            shown.frame = std::move(frame);
        } else if (!sameFrame(frame, shown.frame)) {
            host.present(shown.surface, frame, damageBetween(shown.frame, frame, whole));
            shown.frame = std::move(frame);
        }
        w.dirty = false;
    }
    if (shown.visible != wanted) {
        host.showSurface(shown.surface, wanted);
        shown.visible = wanted;
        if (!wanted && shown.surface == s.keyboard) s.keyboard = 0;
    }
}

// The active window's surface holds the keyboard, once it is on the screen.
void handOnKeyboard(host::Host &host) {
    State &s = state();
    auto found = s.windows.find(desktop().active.value);
    if (!desktop().active || found == s.windows.end() || !found->second.visible) return;
    if (found->second.surface == s.keyboard) return;
    s.keyboard = found->second.surface;
    host.giveKeyboard(s.keyboard);
}

// ---- one surface for the whole desktop ----

// Paints the window again if it changed, keeping what it shows for the
// desktop.
void updateComposed(Window &w) {
    Shown &shown = state().windows[w.handle.value];
    if (!sameRect(shown.rect, w.rect)) {
        shown.rect = w.rect;
        w.dirty = true;
    }
    shown.visible = w.visible();
    if (shown.visible && w.dirty) {
        shown.frame = paintTopLevel(w);
        w.dirty = false;
    }
}

void appendAt(host::DrawList &list, const host::DrawList &frame, int dx, int dy) {
    for (const host::DrawCommand &command : frame) {
        list.push_back(command);
        list.back().rect = offset(command.rect, dx, dy);
    }
}

// The desktop as one draw list in its own pixels: the desktop colour, the
// shown windows lowest first (the open menus are at the top).
host::DrawList composeDesktop(Rect screen) {
    State &s = state();
    host::DrawList list;
    host::DrawCommand background;
    background.rect = Rect{0, 0, screen.width, screen.height};
    background.color = colors::desktop;
    list.push_back(background);
    for (HWND top : topLevelWindows()) {
        auto found = s.windows.find(top.value);
        if (found == s.windows.end() || !found->second.visible) continue;
        appendAt(list, found->second.frame, found->second.rect.x - screen.x, found->second.rect.y - screen.y);
    }
    return list;
}

// The surface is named after the first shown window that no other owns
// (the program's main window), for the task bar.
const Window *firstUnownedShown() {
    for (HWND top : topLevelWindows())
        if (const Window *w = findWindow(top); w && w->visible() && !w->owner) return w;
    return nullptr;
}

void presentDesktop(host::Host &host) {
    DesktopSurface &d = state().desktop;
    const Rect screen = host.screen();
    if (!d.surface) {
        const Window *named = firstUnownedShown();
        if (!named) return;
        host::SurfaceOptions options;
        options.rect = screen;
        options.title = named->text;
        options.icon = surfaceIcon(*named);
        d.surface = host.createSurface(options);
        if (!d.surface) return;
        d.rect = screen;
        d.frame = composeDesktop(screen);
        host.present(d.surface, d.frame, {Rect{0, 0, screen.width, screen.height}});
        host.showSurface(d.surface, true);
        host.giveKeyboard(d.surface);
        return;
    }
    const Rect whole{0, 0, screen.width, screen.height};
    host::DrawList frame = composeDesktop(screen);
    if (!sameRect(d.rect, screen)) {
        host.moveSurface(d.surface, screen);
        d.rect = screen;
        host.present(d.surface, frame, {whole});
    } else if (!sameFrame(frame, d.frame)) {
        host.present(d.surface, frame, damageBetween(d.frame, frame, whole));
    }
    d.frame = std::move(frame);
}

void flushComposed(host::Host &host) {
    dropSurfacesOfGoneWindows(host);
    // The desktop's window took another size: the windows are placed anew
    // on it before they are composed.
    if (const DesktopSurface &d = state().desktop; d.surface && !sameRect(d.rect, host.screen()))
        placeOnResizedScreen(d.rect);
    // The desktop goes with the last window, so that a program started
    // again (a test's, on a host of its own) gets a desktop of its own.
    State &s = state();
    if (s.windows.empty() && s.desktop.surface) {
        host.destroySurface(s.desktop.surface);
        s.desktop = DesktopSurface{};
    }
    for (HWND top : topLevelWindows())
        if (Window *w = findWindow(top)) updateComposed(*w);
    presentDesktop(host);
}

}  // namespace

void flushDisplay() {
    host::Host &host = host::current();
    if (composing(host)) {
        flushComposed(host);
    } else {
        dropSurfacesOfGoneWindows(host);
        for (HWND top : topLevelWindows())
            if (Window *w = findWindow(top)) update(host, *w);
        handOnKeyboard(host);
    }
    accessible::noticeChanges();
}

Rect screenArea() { return host::current().screen(); }

int screenScale() { return std::max(1, host::current().pixelScale()); }

void presentAgain(host::SurfaceId surface) {
    if (const DesktopSurface &d = state().desktop; d.surface && surface == d.surface) {
        host::current().present(surface, d.frame, {Rect{0, 0, d.rect.width, d.rect.height}});
        return;
    }
    for (const auto &[handle, shown] : state().windows)
        if (shown.surface == surface && shown.visible)
            host::current().present(surface, shown.frame, {Rect{0, 0, shown.rect.width, shown.rect.height}});
}

host::SurfaceId surfaceOfWindow(HWND top) {
    auto found = state().windows.find(top.value);
    if (!top || found == state().windows.end() || !findWindow(top)) return 0;
    // Composed into the desktop, a window has no surface of its own.
    return found->second.surface ? found->second.surface : state().desktop.surface;
}

const WindowPicture *pictureOf(HWND top) {
    auto found = state().windows.find(top.value);
    if (!top || found == state().windows.end() || !findWindow(top)) return nullptr;
    return &found->second;
}

std::optional<host::Rect> placeOfSurface(host::SurfaceId surface) {
    if (const DesktopSurface &d = state().desktop; d.surface && surface == d.surface) return d.rect;
    for (const auto &[handle, shown] : state().windows)
        if (surface && shown.surface == surface) return shown.rect;
    return std::nullopt;
}

HWND windowClosedWithDesktop(host::SurfaceId surface) {
    const DesktopSurface &d = state().desktop;
    if (!d.surface || surface != d.surface) return nullptr;
    const Window *main = firstUnownedShown();
    return main ? main->handle : HWND(nullptr);
}

HWND windowOfSurface(host::SurfaceId surface) {
    if (!surface) return nullptr;
    for (const auto &[handle, shown] : state().windows)
        if (shown.surface && shown.surface == surface) {
            HWND h(static_cast<LONG>(handle));
            return findWindow(h) ? h : HWND(nullptr);
        }
    return nullptr;
}

}  // namespace winapi
