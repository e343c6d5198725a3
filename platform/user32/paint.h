// Painting helpers: a Painter appends host draw commands for one surface,
// in a window's own coordinates and clipped to it, and draws the classic
// 3-D look (grey faces lit from the top left) from fills alone.
#pragma once

#include <string_view>

#include "host/host.h"
#include "user32/geometry.h"

namespace winapi {

namespace colors {
constexpr host::Color face{192, 192, 192};
constexpr host::Color light{223, 223, 223};
constexpr host::Color highlight{255, 255, 255};
constexpr host::Color shadow{128, 128, 128};
constexpr host::Color darkShadow{0, 0, 0};
constexpr host::Color window{255, 255, 255};
constexpr host::Color text{0, 0, 0};
constexpr host::Color grayText{128, 128, 128};
constexpr host::Color activeCaption{0, 0, 128};
constexpr host::Color inactiveCaption{128, 128, 128};
constexpr host::Color captionText{255, 255, 255};
constexpr host::Color inactiveCaptionText{192, 192, 192};
constexpr host::Color desktop{0, 128, 128};
constexpr host::Color selection{0, 0, 128};
constexpr host::Color selectionText{255, 255, 255};
}  // namespace colors

// A system colour by its COLOR_ index, as class brushes name them.
host::Color systemColor(int index);

class Painter {
public:
    // Paints into list; (0, 0) is the surface's top-left, clip its extent.
    Painter(host::DrawList &list, Rect clip, int scale);

    // A painter for a part: its origin at part's top-left, clipped to it.
    Painter within(Rect part) const;
    // The same painter, clipped further to part (own coordinates).
    Painter clippedTo(Rect part) const;

    // The painted area in own coordinates (origin at 0, 0).
    Rect bounds() const { return Rect{0, 0, size_.width, size_.height}; }
    // What the clip leaves of it to be seen, in own coordinates: drawing
    // that steps along a shape visits only this part.
    Rect visible() const { return offset(clip_, -origin_.x, -origin_.y); }
    int scale() const { return scale_; }

    void fill(Rect r, host::Color color);
    void text(Point at, std::string_view text, host::Color color);
    void picture(Point at, const host::Image *image);

    // One-pixel-wide (times scale) outline, lit and shaded sides apart.
    void edge(Rect r, host::Color topLeft, host::Color bottomRight);
    // The raised look of a button face or frame (two edges) and the sunken
    // look of a pressed button.
    void raised(Rect r);
    void pressed(Rect r);
    // A dotted rectangle, as the keyboard focus is shown.
    void focusRect(Rect r);

private:
    host::DrawList *list_;
    Point origin_;  // own (0, 0) in surface pixels
    Rect size_;     // own extent (x, y unused)
    Rect clip_;     // in surface pixels
    int scale_;
};

}  // namespace winapi
