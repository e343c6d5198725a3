// The software painter: a DrawList played back into a Canvas.
//
//   Fill     the rect in the colour, opaque.
//   Text     the dialog font's glyphs (font/dialog_font.h) at the scale,
//            the text's box at (rect.x, rect.y), clipped to rect; each
//            pixel takes the colour by the glyphs' coverage (where glyphs
//            overlap, their coverages are combined bit by bit).
//   Picture  the image blended by its alpha, scaled to the rect by nearest
//            pixels when the sizes differ.
// Everything is clipped to the canvas and to the region asked for, so a bad
// rect paints nothing outside; nothing else can fail.
//
// A new frame usually differs from the last in one control (a key pushed
// and released); the core names the rects that changed (its damage), and
// paint() replays the whole frame clipped to each, which gives the same
// pixels there as a full repaint at a fraction of the cost.
// Blending rounds to the nearest value, so every host that plays the same
// list gets the same pixels.

#include "host/raster/raster.h"

#include <algorithm>
#include <vector>

#include "font/dialog_font.h"

namespace host::raster {

namespace {

// ---- rects ------------------------------------------------------------------

Rect intersect(const Rect &a, const Rect &b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return Rect{0, 0, 0, 0};
    return Rect{left, top, right - left, bottom - top};
}

bool empty(const Rect &r) { return r.width <= 0 || r.height <= 0; }

// ---- pixels -----------------------------------------------------------------

constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t rgbOf(const Color &c) { return kOpaque | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue; }

// One channel of source over destination at alpha 0..255, rounded.
uint32_t mix(uint32_t source, uint32_t destination, uint32_t alpha) {
    return (source * alpha + destination * (255 - alpha) + 127) / 255;
}

uint32_t over(uint32_t source, uint32_t destination, uint32_t alpha) {
    if (alpha == 0) return destination;
    if (alpha >= 255) return kOpaque | source;
    return kOpaque | mix(source >> 16 & 0xFF, destination >> 16 & 0xFF, alpha) << 16 |
           mix(source >> 8 & 0xFF, destination >> 8 & 0xFF, alpha) << 8 | mix(source & 0xFF, destination & 0xFF, alpha);
}

uint32_t &at(const Canvas &c, int x, int y) { return c.pixels[size_t(y) * size_t(c.stride) + size_t(x)]; }

// ---- commands -----------------------------------------------------------------

void fill(const Canvas &target, const DrawCommand &command, const Rect &clip) {
    const Rect r = intersect(command.rect, clip);
    const uint32_t rgb = rgbOf(command.color);
    for (int y = r.y; y < r.y + r.height; ++y) std::fill_n(&at(target, r.x, y), r.width, rgb);
}

void text(const Canvas &target, const DrawCommand &command, const font::DialogFont &font, const Rect &clip) {
    if (command.text.empty()) return;
    const int width = std::max(1, font.width(command.text)), height = std::max(1, font.metrics().height);
    const Rect box{command.rect.x, command.rect.y, width, height};
    const Rect shown = intersect(intersect(box, command.rect), clip);
    if (empty(shown)) return;
    std::vector<uint8_t> ink(size_t(width) * size_t(height), 0);
    font.layOut(command.text, [&](const font::PlacedGlyph &g) {
        for (int y = std::max(0, -g.y); y < g.rows && g.y + y < height; ++y)
            for (int x = std::max(0, -g.x); x < g.width && g.x + x < width; ++x)
                ink[size_t(g.y + y) * size_t(width) + size_t(g.x + x)] |=
                    g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
    });
    const uint32_t rgb = rgbOf(command.color);
    for (int y = shown.y; y < shown.y + shown.height; ++y)
        for (int x = shown.x; x < shown.x + shown.width; ++x) {
            uint32_t &pixel = at(target, x, y);
            pixel = over(rgb, pixel, ink[size_t(y - box.y) * size_t(width) + size_t(x - box.x)]);
        }
}

void picture(const Canvas &target, const DrawCommand &command, const Rect &clip) {
    const Image *image = command.image;
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() < size_t(image->width) * size_t(image->height))
        return;
    const Rect &r = command.rect;
    const Rect shown = intersect(r, clip);
    for (int y = shown.y; y < shown.y + shown.height; ++y) {
        const int sy = int(int64_t(y - r.y) * image->height / r.height);
        for (int x = shown.x; x < shown.x + shown.width; ++x) {
            const int sx = int(int64_t(x - r.x) * image->width / r.width);
            const uint32_t source = image->pixels[size_t(sy) * size_t(image->width) + size_t(sx)];
            uint32_t &pixel = at(target, x, y);
            pixel = over(source & 0xFFFFFF, pixel, source >> 24);
        }
    }
}

}  // namespace

void paint(const Canvas &target, const DrawList &frame, int scale, const Rect *region) {
    if (!target.pixels || target.stride < target.width) return;
    Rect clip{0, 0, target.width, target.height};
    if (region) clip = intersect(clip, *region);
    if (empty(clip)) return;
    const font::DialogFont &font = font::DialogFont::at(scale);
    for (const DrawCommand &command : frame) {
        switch (command.kind) {
        case DrawCommand::Kind::Fill:
            fill(target, command, clip);
            break;
        case DrawCommand::Kind::Text:
            text(target, command, font, clip);
            break;
        case DrawCommand::Kind::Picture:
            picture(target, command, clip);
            break;
        }
    }
}

}  // namespace host::raster
