// A minimised top-level window is drawn as an icon on the desktop: its
// class icon with the window's caption under it.
#pragma once

#include "user32/paint.h"
#include "user32/window.h"

namespace winapi {

// The size of the surface an icon stands on (x and y are 0).
Rect desktopIconSize();

void paintDesktopIcon(const Window &window, Painter &painter, bool active);

}  // namespace winapi
