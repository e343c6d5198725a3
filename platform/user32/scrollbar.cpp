// SCROLLBAR: the scroll-bar control (SBS_HORZ; SBS_VERT bars act the
// same along their length but are drawn as horizontal ones), with
// SetScrollRange, SetScrollPos, GetScrollPos and GetScrollRange (SB_CTL).
//
// It reports to its parent as WM_HSCROLL (WM_VSCROLL for SBS_VERT), the
// code in the low word of wParam, the thumb position in the high word for
// the two thumb codes, its own handle in lParam:
//   arrow pressed       SB_LINELEFT / SB_LINERIGHT at once, again after
//                       kScrollFirstDelayMs and then every kScrollRepeatMs
//                       while the pointer stays on the arrow
//   trough pressed      SB_PAGELEFT / SB_PAGERIGHT, repeating the same way
//                       while the pointer stays on that side of the thumb
//   thumb dragged       SB_THUMBTRACK for every move that changes the
//                       position, SB_THUMBPOSITION where it is let go; a
//                       pointer taken further across the bar than
//                       kThumbBandBars times its thickness puts the thumb
//                       back where the drag began, until it comes back
//   every action        ends with SB_ENDSCROLL (at the release, or when the
//                       capture is lost)
//   keys (focused)      arrows SB_LINELEFT / SB_LINERIGHT, Page Up / Down
//                       SB_PAGELEFT / SB_PAGERIGHT, Home SB_LEFT, End
//                       SB_RIGHT, and SB_ENDSCROLL when the key is let go
// The bar never moves its own thumb: the parent does with SetScrollPos.
// While the thumb is dragged it is drawn where the pointer holds it.  The
// bar takes the focus on a click only if it has WS_TABSTOP.
#include "user32/scrollbar.h"
#include "user32/accessible.h"
#include "user32/paint.h"

namespace winapi {

namespace {

constexpr UINT kRepeatTimer = 1;

// How far across a bar, in its own thicknesses beyond either edge, the
// pointer may go while it drags the thumb: further out the drag is
// abandoned for as long as it stays there, and the thumb stands where it
// was grabbed.
constexpr int kThumbBandBars = 8;

enum class ScrollPart { None, LineLeft, LineRight, PageLeft, PageRight, Thumb };

struct ScrollBarState : ClassState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    ScrollPart tracking = ScrollPart::None;  // what the held mouse button works
    Point cursor;                            // last mouse position, client pixels
    int grabOffset = 0;                      // cursor x minus thumb left at the grab
    int trackPosition = 0;                   // where a dragged thumb stands
    int grabPosition = 0;                    // where the thumb stood at the grab
    bool keyHeld = false;                    // a scrolling key is down
};

// The state of a window known to be a scroll bar.
ScrollBarState &scrollOf(const Window &w) { return *stateOf<ScrollBarState>(w); }

struct Geometry {
    int width = 0, height = 0;
    int arrow = 0;   // each arrow button's width
    int thumb = 0;   // thumb width, 0 when there is no room for one
    int travel = 0;  // how far the thumb's left edge can move
};

Geometry geometryOf(const Window &w) {
    Geometry g;
    g.width = w.rect.width;
    g.height = w.rect.height;
    g.arrow = std::min(g.height, g.width / 2);
    int track = g.width - 2 * g.arrow;
    g.thumb = track >= 8 ? std::min(g.height, track) : 0;
    g.travel = track - g.thumb;
    return g;
}

int thumbLeft(const Geometry &g, const ScrollBarState &s, int position) {
    if (s.maximum <= s.minimum || g.travel <= 0) return g.arrow;
    return g.arrow + mulDiv(position - s.minimum, g.travel, s.maximum - s.minimum);
}

int positionAt(const Geometry &g, const ScrollBarState &s, int left) {
    if (g.travel <= 0) return s.minimum;
    int offset = std::clamp(left - g.arrow, 0, g.travel);
    return s.minimum + mulDiv(offset, s.maximum - s.minimum, g.travel);
}

ScrollPart partAt(const Geometry &g, const ScrollBarState &s, Point p) {
    if (p.x < 0 || p.y < 0 || p.x >= g.width || p.y >= g.height) return ScrollPart::None;
    if (p.x < g.arrow) return ScrollPart::LineLeft;
    if (p.x >= g.width - g.arrow) return ScrollPart::LineRight;
    if (g.thumb == 0) return ScrollPart::None;
    int left = thumbLeft(g, s, s.position);
    if (p.x < left) return ScrollPart::PageLeft;
    if (p.x >= left + g.thumb) return ScrollPart::PageRight;
    return ScrollPart::Thumb;
}

WORD codeFor(ScrollPart part) {
    switch (part) {
    case ScrollPart::LineLeft:
        return SB_LINELEFT;
    case ScrollPart::LineRight:
        return SB_LINERIGHT;
    case ScrollPart::PageLeft:
        return SB_PAGELEFT;
    default:
        return SB_PAGERIGHT;
    }
}

void notify(HWND h, WORD code, int position = 0) {
    Window *w = findWindow(h);
    if (!w || !w->isChild()) return;
    UINT message = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(w->parent, message, MAKEWPARAM(code, static_cast<WORD>(position)), static_cast<LPARAM>(h.value));
}

Point unpack(LPARAM l) { return Point{GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

Window *scrollBar(HWND h) {
    Window *w = findWindow(h);
    return w && stateOf<ScrollBarState>(*w) ? w : nullptr;
}

void press(HWND h, Point at) {
    Window *w = findWindow(h);
    Geometry g = geometryOf(*w);
    ScrollPart part = partAt(g, scrollOf(*w), at);
    if (part == ScrollPart::None) return;
    if (w->style & WS_TABSTOP) {
        SetFocus(h);
        if (!(w = findWindow(h))) return;
    }
    SetCapture(h);
    if (!(w = findWindow(h))) return;
    ScrollBarState &s = scrollOf(*w);
    s.tracking = part;
    s.cursor = at;
    invalidate(h);
    if (part == ScrollPart::Thumb) {
        s.grabOffset = at.x - thumbLeft(g, s, s.position);
        s.trackPosition = s.position;
        s.grabPosition = s.position;
        return;
    }
    SetTimer(h, kRepeatTimer, kScrollFirstDelayMs, nullptr);
    notify(h, codeFor(part));
}

void release(HWND h) {
    Window *w = findWindow(h);
    ScrollPart part = scrollOf(*w).tracking;
    int position = scrollOf(*w).trackPosition;
    scrollOf(*w).tracking = ScrollPart::None;
    KillTimer(h, kRepeatTimer);
    invalidate(h);
    ReleaseCapture();
    if (part == ScrollPart::Thumb) notify(h, SB_THUMBPOSITION, position);
    notify(h, SB_ENDSCROLL);
}

void drag(Window &w, Point at) {
    ScrollBarState &s = scrollOf(w);
    s.cursor = at;
    invalidate(w.handle);
    if (s.tracking != ScrollPart::Thumb) return;
    Geometry g = geometryOf(w);
    const int band = kThumbBandBars * g.height;
    const bool inBand = at.y >= -band && at.y < g.height + band;
    int position = inBand ? positionAt(g, s, at.x - s.grabOffset) : s.grabPosition;
    if (position == s.trackPosition) return;
    s.trackPosition = position;
    notify(w.handle, SB_THUMBTRACK, position);
}

void repeat(HWND h) {
    Window *w = findWindow(h);
    ScrollBarState &s = scrollOf(*w);
    if (s.tracking == ScrollPart::None || s.tracking == ScrollPart::Thumb) {
        KillTimer(h, kRepeatTimer);
        return;
    }
    SetTimer(h, kRepeatTimer, kScrollRepeatMs, nullptr);
    // Paging stops once the thumb has come to the pointer.
    if (partAt(geometryOf(*w), s, s.cursor) == s.tracking) notify(h, codeFor(s.tracking));
}

bool keyAction(WPARAM key, WORD &code) {
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        code = SB_LINELEFT;
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        code = SB_LINERIGHT;
        return true;
    case VK_PRIOR:
        code = SB_PAGELEFT;
        return true;
    case VK_NEXT:
        code = SB_PAGERIGHT;
        return true;
    case VK_HOME:
        code = SB_LEFT;
        return true;
    case VK_END:
        code = SB_RIGHT;
        return true;
    default:
        return false;
    }
}

// ---- drawing ----------------------------------------------------------------

// A small solid triangle pointing left or right, centred in box.  Its size
// follows the box's, and a template may make a bar far larger than the
// screen: only the columns within the clip are visited.
void arrowGlyph(Painter &p, Rect box, bool pointsLeft, host::Color color) {
    int s = p.scale();
    int size = std::max(2, std::min(box.width, box.height) / 4);  // columns
    int cx = box.x + box.width / 2, cy = box.y + box.height / 2;
    int left = cx - size * s / 2;
    Rect seen = p.visible();
    int first = std::max(0, (seen.x - left) / s), last = std::min(size, (right(seen) - left + s - 1) / s);
    int from = pointsLeft ? first : size - last, to = pointsLeft ? last : size - first;
    for (int i = from; i < to; ++i) {
        int column = pointsLeft ? i : size - 1 - i;  // the tip is one pixel high
        p.fill(Rect{left + column * s, cy - i * s, s, (2 * i + 1) * s}, color);
    }
}

void arrowButton(Painter &p, Rect box, bool pointsLeft, bool pushed, bool enabled) {
    int s = p.scale();
    p.fill(box, colors::face);
    if (pushed)
        p.edge(box, colors::shadow, colors::shadow);
    else
        p.raised(box);
    Rect glyph = pushed ? offset(box, s, s) : box;
    if (enabled) {
        arrowGlyph(p, glyph, pointsLeft, colors::text);
    } else {
        arrowGlyph(p, offset(glyph, s, s), pointsLeft, colors::highlight);
        arrowGlyph(p, glyph, pointsLeft, colors::shadow);
    }
}

LRESULT CALLBACK scrollBarProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Window *w = scrollBar(h);
    if (!w) return 0;
    ScrollBarState &s = scrollOf(*w);
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (s.tracking == ScrollPart::None) press(h, unpack(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (s.tracking != ScrollPart::None) drag(*w, unpack(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (s.tracking != ScrollPart::None) release(h);
        return 0;
    case WM_CAPTURECHANGED:
        if (s.tracking != ScrollPart::None) {
            s.tracking = ScrollPart::None;
            KillTimer(h, kRepeatTimer);
            invalidate(h);
            notify(h, SB_ENDSCROLL);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) repeat(h);
        return 0;
    case WM_KEYDOWN: {
        WORD code = 0;
        if (!keyAction(wParam, code)) return 0;
        s.keyHeld = true;
        notify(h, code);
        return 0;
    }
    case WM_KEYUP: {
        WORD code = 0;
        if (!keyAction(wParam, code) || !s.keyHeld) return 0;
        s.keyHeld = false;
        notify(h, SB_ENDSCROLL);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        invalidate(h);
        return 0;
    default:
        return DefWindowProcA(h, message, wParam, lParam);
    }
}

void paintScrollBar(const Window &w, Painter &p) {
    Geometry g = geometryOf(w);
    const ScrollBarState &s = scrollOf(w);
    bool enabled = w.enabled();
    p.fill(p.bounds(), colors::light);

    auto heldOn = [&](ScrollPart part) { return s.tracking == part && partAt(g, s, s.cursor) == part; };
    arrowButton(p, Rect{0, 0, g.arrow, g.height}, true, heldOn(ScrollPart::LineLeft), enabled);
    arrowButton(p, Rect{g.width - g.arrow, 0, g.arrow, g.height}, false, heldOn(ScrollPart::LineRight), enabled);

    if (g.thumb > 0 && enabled && s.maximum > s.minimum) {
        int position = s.tracking == ScrollPart::Thumb ? s.trackPosition : s.position;
        Rect thumb{thumbLeft(g, s, position), 0, g.thumb, g.height};
        p.fill(thumb, colors::face);
        p.raised(thumb);
        if (desktop().focus == w.handle) p.focusRect(inset(thumb, 3 * p.scale()));
    }
}

void describeScrollBar(const Window &w, accessible::Node &node) {
    node.role = accessible::Role::ScrollBar;
    node.states |= accessible::Focusable;
    const ScrollBarState &bar = scrollOf(w);
    node.range = accessible::Range{bar.position, bar.minimum, bar.maximum};
}

}  // namespace

WindowClass scrollBarClass() {
    return WindowClass{.name = "SCROLLBAR",
                       .style = CS_DBLCLKS,
                       .proc = scrollBarProc,
                       .paint = paintScrollBar,
                       .makeState = [] { return std::unique_ptr<ClassState>(std::make_unique<ScrollBarState>()); },
                       .describe = describeScrollBar};
}

}  // namespace winapi

using namespace winapi;

BOOL WINAPI SetScrollRange(HWND h, int bar, int minimum, int maximum, BOOL redraw) {
    (void)redraw;
    Window *w = scrollBar(h);
    if (!w || bar != SB_CTL) return FALSE;
    ScrollBarState &s = scrollOf(*w);
    s.minimum = std::min(minimum, maximum);
    s.maximum = std::max(minimum, maximum);
    s.position = std::clamp(s.position, s.minimum, s.maximum);
    invalidate(h);
    return TRUE;
}

int WINAPI SetScrollPos(HWND h, int bar, int position, BOOL redraw) {
    (void)redraw;
    Window *w = scrollBar(h);
    if (!w || bar != SB_CTL) return 0;
    ScrollBarState &s = scrollOf(*w);
    int previous = s.position;
    s.position = std::clamp(position, s.minimum, s.maximum);
    invalidate(h);
    return previous;
}

int WINAPI GetScrollPos(HWND h, int bar) {
    Window *w = scrollBar(h);
    if (!w || bar != SB_CTL) return 0;
    return scrollOf(*w).position;
}

BOOL WINAPI GetScrollRange(HWND h, int bar, int *minimum, int *maximum) {
    Window *w = scrollBar(h);
    if (!w || bar != SB_CTL || !minimum || !maximum) return FALSE;
    *minimum = scrollOf(*w).minimum;
    *maximum = scrollOf(*w).maximum;
    return TRUE;
}
