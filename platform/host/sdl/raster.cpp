// Plays a DrawList back into an SDL software surface: Fill as a filled
// rectangle, Text through the dialog font clipped to its rect, Picture
// blended by its alpha and scaled to its rect.  Commands outside the
// surface are clipped away; nothing else can fail.
//
// A new frame usually differs from the last in one control (a key pushed
// and released); changedRegion() finds the rect that covers every
// command that differs, and paint() replays the whole frame clipped to it,
// which gives the same pixels there as a full repaint at a fraction of
// the cost.

#include "host/sdl/raster.h"

#include "host/sdl/font.h"

#include <SDL.h>

#include <algorithm>

namespace host::sdl {

namespace {

SDL_Rect toSdl(const Rect &r) { return SDL_Rect{r.x, r.y, r.width, r.height}; }

void fill(SDL_Surface *target, const DrawCommand &command) {
    const SDL_Rect r = toSdl(command.rect);
    const Color &c = command.color;
    SDL_FillRect(target, &r, SDL_MapRGB(target->format, c.red, c.green, c.blue));
}

void text(SDL_Surface *target, const DrawCommand &command, const DialogFont &font, const SDL_Rect &region) {
    SDL_Rect clip = toSdl(command.rect);
    if (!SDL_IntersectRect(&clip, &region, &clip)) return;
    SDL_Surface *rendered = font.render(command.text, command.color);
    if (!rendered) return;
    SDL_SetClipRect(target, &clip);
    SDL_Rect at{command.rect.x, command.rect.y, rendered->w, rendered->h};
    SDL_BlitSurface(rendered, nullptr, target, &at);
    SDL_SetClipRect(target, &region);
}

bool same(const DrawCommand &a, const DrawCommand &b) {
    return a.kind == b.kind && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.width == b.rect.width &&
           a.rect.height == b.rect.height && a.color.red == b.color.red && a.color.green == b.color.green &&
           a.color.blue == b.color.blue && a.text == b.text && a.image == b.image;
}

void grow(Rect &region, const Rect &r) {
    if (r.width <= 0 || r.height <= 0) return;
    if (region.width <= 0 || region.height <= 0) {
        region = r;
        return;
    }
    const int right = std::max(region.x + region.width, r.x + r.width);
    const int bottom = std::max(region.y + region.height, r.y + r.height);
    region.x = std::min(region.x, r.x);
    region.y = std::min(region.y, r.y);
    region.width = right - region.x;
    region.height = bottom - region.y;
}

void picture(SDL_Surface *target, const DrawCommand &command) {
    if (!command.image) return;
    SDL_Surface *image = surfaceOf(*command.image);
    if (!image) return;
    SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
    SDL_Rect at = toSdl(command.rect);
    if (at.w == image->w && at.h == image->h)
        SDL_BlitSurface(image, nullptr, target, &at);
    else
        SDL_BlitScaled(image, nullptr, target, &at);
    SDL_FreeSurface(image);
}

}  // namespace

SDL_Surface *surfaceOf(const Image &image) {
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < size_t(image.width) * size_t(image.height))
        return nullptr;
    // SDL only reads through this pointer: the surface is a blit source.
    void *pixels = const_cast<uint32_t *>(image.pixels.data());
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32, image.width * 4,
                                              SDL_PIXELFORMAT_ARGB8888);
}

void paint(SDL_Surface *target, const DrawList &frame, const DialogFont &font, const Rect *region) {
    SDL_Rect clip{0, 0, target->w, target->h};
    if (region) {
        const SDL_Rect wanted = toSdl(*region);
        if (!SDL_IntersectRect(&clip, &wanted, &clip)) return;
    }
    SDL_SetClipRect(target, &clip);
    for (const DrawCommand &command : frame) {
        switch (command.kind) {
        case DrawCommand::Kind::Fill:
            fill(target, command);
            break;
        case DrawCommand::Kind::Text:
            text(target, command, font, clip);
            break;
        case DrawCommand::Kind::Picture:
            picture(target, command);
            break;
        }
    }
    SDL_SetClipRect(target, nullptr);
}

Rect changedRegion(const DrawList &before, const DrawList &after, const Rect &bounds) {
    if (before.size() != after.size()) return bounds;
    Rect region{0, 0, 0, 0};
    for (size_t i = 0; i < after.size(); ++i) {
        if (!same(before[i], after[i])) {
            grow(region, before[i].rect);
            grow(region, after[i].rect);
        }
    }
    return region;
}

}  // namespace host::sdl
