// Painter: draw commands in a window's own coordinates, clipped to it.
#include "user32/paint.h"

namespace winapi {

host::Color systemColor(int index) {
    switch (index) {
    case 1:
        return colors::desktop;  // COLOR_BACKGROUND
    case 2:
        return colors::activeCaption;  // COLOR_ACTIVECAPTION
    case 3:
        return colors::inactiveCaption;  // COLOR_INACTIVECAPTION
    case 4:
        return colors::face;  // COLOR_MENU
    case 5:
        return colors::window;  // COLOR_WINDOW
    case 8:
        return colors::text;  // COLOR_WINDOWTEXT
    case 12:
        return colors::shadow;  // COLOR_APPWORKSPACE
    case 15:
        return colors::face;  // COLOR_BTNFACE
    case 16:
        return colors::shadow;  // COLOR_BTNSHADOW
    default:
        return colors::window;
    }
}

Painter::Painter(host::DrawList &list, Rect clip, int scale)
    : list_(&list),
      origin_{clip.x, clip.y},
      size_{0, 0, clip.width, clip.height},
      clip_(clip),
      scale_(std::max(1, scale)) {}

Painter Painter::within(Rect part) const {
    Painter inner = *this;
    inner.origin_ = Point{origin_.x + part.x, origin_.y + part.y};
    inner.size_ = Rect{0, 0, part.width, part.height};
    inner.clip_ = intersect(clip_, Rect{inner.origin_.x, inner.origin_.y, part.width, part.height});
    return inner;
}

Painter Painter::clippedTo(Rect part) const {
    Painter inner = *this;
    inner.clip_ = intersect(clip_, offset(part, origin_.x, origin_.y));
    return inner;
}

void Painter::fill(Rect r, host::Color color) {
    Rect onSurface = intersect(clip_, offset(r, origin_.x, origin_.y));
    if (isEmpty(onSurface)) return;
    host::DrawCommand c;
    c.kind = host::DrawCommand::Kind::Fill;
    c.rect = onSurface;
    c.color = color;
    list_->push_back(std::move(c));
}

void Painter::text(Point at, std::string_view text, host::Color color) {
    if (text.empty() || isEmpty(clip_)) return;
    // The text starts at its own point; the clip can only cut its right
    // and bottom ends.
    int x = origin_.x + at.x, y = origin_.y + at.y;
    int x1 = right(clip_), y1 = bottom(clip_);
    if (x >= x1 || y >= y1) return;
    host::DrawCommand c;
    c.kind = host::DrawCommand::Kind::Text;
    c.rect = Rect{x, y, x1 - x, y1 - y};
    c.color = color;
    c.text = std::string(text);
    list_->push_back(std::move(c));
}

void Painter::picture(Point at, const host::Image *image) {
    if (!image || image->width <= 0 || image->height <= 0) return;
    Rect onSurface{origin_.x + at.x, origin_.y + at.y, image->width * scale_, image->height * scale_};
    if (isEmpty(intersect(clip_, onSurface))) return;
    host::DrawCommand c;
    c.kind = host::DrawCommand::Kind::Picture;
    c.rect = onSurface;
    c.image = image;
    list_->push_back(std::move(c));
}

void Painter::edge(Rect r, host::Color topLeft, host::Color bottomRight) {
    int s = scale_;
    fill(Rect{r.x, r.y, r.width, s}, topLeft);
    fill(Rect{r.x, r.y, s, r.height}, topLeft);
    fill(Rect{r.x, bottom(r) - s, r.width, s}, bottomRight);
    fill(Rect{right(r) - s, r.y, s, r.height}, bottomRight);
}

void Painter::raised(Rect r) {
    edge(r, colors::light, colors::darkShadow);
    edge(inset(r, scale_), colors::highlight, colors::shadow);
}

void Painter::pressed(Rect r) {
    edge(r, colors::shadow, colors::highlight);
    edge(inset(r, scale_), colors::darkShadow, colors::light);
}

void Painter::focusRect(Rect r) {
    if (isEmpty(r)) return;
    // Every other pixel along each side.  Only the dots within the clip are
    // visited: a control may be far larger than the surface (its size comes
    // from the template), and the dots outside would cost a step each.
    int s = scale_, step = 2 * s;
    Rect seen = visible();
    auto firstDot = [step](int start, int from) {
        return from <= start ? start : start + (from - start + step - 1) / step * step;
    };
    for (int x = firstDot(r.x, seen.x - s + 1); x < std::min(right(r), right(seen)); x += step) {
        fill(Rect{x, r.y, s, s}, colors::text);
        fill(Rect{x, bottom(r) - s, s, s}, colors::text);
    }
    for (int y = firstDot(r.y + step, seen.y - s + 1); y < std::min(bottom(r) - s, bottom(seen)); y += step) {
        fill(Rect{r.x, y, s, s}, colors::text);
        fill(Rect{right(r) - s, y, s, s}, colors::text);
    }
}

}  // namespace winapi
