// The desktop icon of a minimised window, on a patch of desktop colour:
// the class's 32 x 32 icon (a plain white square when the class has none)
// and the caption centred under it, white, on navy while the window is
// active.  The surface is the same size for every icon, so that icons line
// up in slots along the bottom of the screen.
#include "user32/desktop_icon.h"

#include "user32/compositor.h"
#include "user32/icons.h"
#include "user32/text.h"

namespace winapi {

namespace {

constexpr int kIconPixels = 32;
constexpr int kCellWidth = 76;
constexpr int kTop = 4;  // space above the icon
constexpr int kGap = 3;  // between icon and caption

}  // namespace

Rect desktopIconSize() {
    int s = screenScale();
    return Rect{0, 0, kCellWidth * s, (kTop + kIconPixels + kGap + 2 + 3) * s + fontHeight()};
}

void paintDesktopIcon(const Window &window, Painter &p, bool active) {
    int s = p.scale();
    Rect all = p.bounds();
    p.fill(all, colors::desktop);

    Point iconAt{(all.width - kIconPixels * s) / 2, kTop * s};
    const host::Image *image = window.windowClass ? iconImage(window.windowClass->icon) : nullptr;
    if (image) {
        p.picture(iconAt, image);
    } else {
        Rect blank{iconAt.x, iconAt.y, kIconPixels * s, kIconPixels * s};
        p.fill(blank, colors::window);
        p.edge(blank, colors::darkShadow, colors::darkShadow);
    }

    int width = textWidth(window.text);
    Rect label{(all.width - width) / 2 - 2 * s, (kTop + kIconPixels + kGap) * s, width + 4 * s, fontHeight() + 2 * s};
    if (active) p.fill(label, colors::selection);
    p.text(Point{label.x + 2 * s, label.y + s}, window.text, colors::captionText);
}

}  // namespace winapi
