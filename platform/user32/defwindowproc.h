// The default handling of windows (defwindowproc.cpp) as the layer's other
// files use it.
#pragma once

#include "user32/paint.h"
#include "user32/window.h"

namespace winapi {

// The class background brush over the whole area, as the default handling
// of WM_ERASEBKGND paints it; nothing for a class without one.
void paintClassBackground(const Window &window, Painter &painter);

}  // namespace winapi
