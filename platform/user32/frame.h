// The non-client part of top-level windows: the frame, the caption bar
// with the system-menu box, their sizes, painting and hit testing.
#pragma once

#include "user32/paint.h"
#include "user32/window.h"

namespace winapi {

struct FrameInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    int border = 0;   // frame thickness
    int caption = 0;  // caption bar height, 0 for none
};

// For a top-level window of this style shown normally (not as an icon).
FrameInsets frameInsets(DWORD style, DWORD exStyle);
FrameInsets frameInsets(const Window &window);

// The caption bar and the system-menu box, in window pixels (empty when
// the window has none).
Rect captionRect(const Window &window);
Rect systemMenuBox(const Window &window);

// HTCLIENT, HTCAPTION, HTSYSMENU, HTBORDER or HTNOWHERE for a point in
// window pixels.  An icon is caption all over.
int hitTest(const Window &window, Point windowPoint);

void paintFrame(const Window &window, Painter &painter, bool active);

}  // namespace winapi
