// Frames, caption bars and their hit testing, in the classic look: a
// raised grey frame (4 pixels for sizeable windows, 3 for dialog frames,
// 1 for WS_BORDER), a caption bar in navy when the window is active (grey
// otherwise) with the caption in white, and the system-menu box at its
// left end.  Sizes follow the dialog font: the caption bar is its height
// plus 5 pixels; lines scale with the host's pixel scale.
#include "user32/frame.h"

#include "user32/compositor.h"
#include "user32/text.h"

namespace winapi {

namespace {

int scale() { return screenScale(); }

void boldText(Painter &p, Point at, std::string_view text, host::Color color) {
    p.text(at, text, color);
    p.text(Point{at.x + p.scale(), at.y}, text, color);
}

}  // namespace

FrameInsets frameInsets(DWORD style, DWORD exStyle) {
    (void)exStyle;
    int s = scale();
    FrameInsets in;
    if (style & WS_THICKFRAME)
        in.border = 4 * s;
    else if ((style & WS_DLGFRAME) || (style & DS_MODALFRAME))
        in.border = 3 * s;
    else if (style & WS_BORDER)
        in.border = s;
    if ((style & WS_CAPTION) == WS_CAPTION) in.caption = fontHeight() + 5 * s;
    in.left = in.right = in.bottom = in.border;
    in.top = in.border + in.caption;
    return in;
}

FrameInsets frameInsets(const Window &window) {
    if (window.isChild() || window.iconic) return FrameInsets{};
    return frameInsets(window.style, window.exStyle);
}

Rect captionRect(const Window &window) {
    FrameInsets in = frameInsets(window);
    if (in.caption == 0) return Rect{};
    return Rect{in.border, in.border, window.rect.width - 2 * in.border, in.caption - scale()};
}

Rect systemMenuBox(const Window &window) {
    Rect caption = captionRect(window);
    if (isEmpty(caption) || !(window.style & WS_SYSMENU)) return Rect{};
    return Rect{caption.x, caption.y, caption.height, caption.height};
}

int hitTest(const Window &window, Point p) {
    Rect whole{0, 0, window.rect.width, window.rect.height};
    if (!contains(whole, p)) return HTNOWHERE;
    if (window.iconic) return HTCAPTION;
    FrameInsets in = frameInsets(window);
    Rect client{in.left, in.top, window.rect.width - in.left - in.right, window.rect.height - in.top - in.bottom};
    if (contains(client, p)) return HTCLIENT;
    if (contains(systemMenuBox(window), p)) return HTSYSMENU;
    if (contains(captionRect(window), p)) return HTCAPTION;
    return HTBORDER;
}

void paintFrame(const Window &window, Painter &p, bool active) {
    FrameInsets in = frameInsets(window);
    Rect whole = p.bounds();
    int s = p.scale();
    if (in.border >= 2 * s) {
        p.fill(whole, colors::face);
        p.raised(whole);
    } else if (in.border > 0) {
        p.edge(whole, colors::darkShadow, colors::darkShadow);
    }

    Rect caption = captionRect(window);
    if (isEmpty(caption)) return;
    p.fill(caption, active ? colors::activeCaption : colors::inactiveCaption);
    Rect box = systemMenuBox(window);
    int textLeft = caption.x + 4 * s;
    if (!isEmpty(box)) {
        p.fill(box, colors::face);
        p.raised(box);
        Rect bar{box.x + 3 * s, box.y + box.height / 2 - s, box.width - 6 * s, 3 * s};
        p.fill(offset(bar, 0, s), colors::shadow);
        p.fill(bar, colors::highlight);
        textLeft = right(box) + 4 * s;
    }
    Painter inCaption = p.within(caption);
    boldText(inCaption, Point{textLeft - caption.x, (caption.height - fontHeight()) / 2}, window.text,
             active ? colors::captionText : colors::inactiveCaptionText);
}

}  // namespace winapi
