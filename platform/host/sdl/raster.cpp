#include "host/sdl/raster.h"

#include "host/sdl/font.h"

#include <SDL.h>

namespace host::sdl {

namespace {

SDL_Rect toSdl(const Rect &r)
{
    return SDL_Rect{r.x, r.y, r.width, r.height};
}

void fill(SDL_Surface *target, const DrawCommand &command)
{
    const SDL_Rect r = toSdl(command.rect);
    const Color &c = command.color;
    SDL_FillRect(target, &r, SDL_MapRGB(target->format, c.red, c.green, c.blue));
}

void text(SDL_Surface *target, const DrawCommand &command, const DialogFont &font)
{
    SDL_Surface *rendered = font.render(command.text, command.color);
    if (!rendered)
        return;
    const SDL_Rect clip = toSdl(command.rect);
    SDL_SetClipRect(target, &clip);
    SDL_Rect at{command.rect.x, command.rect.y, rendered->w, rendered->h};
    SDL_BlitSurface(rendered, nullptr, target, &at);
    SDL_SetClipRect(target, nullptr);
}

void picture(SDL_Surface *target, const DrawCommand &command)
{
    if (!command.image)
        return;
    SDL_Surface *image = surfaceOf(*command.image);
    if (!image)
        return;
    SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
    SDL_Rect at = toSdl(command.rect);
    if (at.w == image->w && at.h == image->h)
        SDL_BlitSurface(image, nullptr, target, &at);
    else
        SDL_BlitScaled(image, nullptr, target, &at);
    SDL_FreeSurface(image);
}

}  // namespace

SDL_Surface *surfaceOf(const Image &image)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < size_t(image.width) * size_t(image.height))
        return nullptr;
    // SDL only reads through this pointer: the surface is a blit source.
    void *pixels = const_cast<uint32_t *>(image.pixels.data());
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32,
                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

void paint(SDL_Surface *target, const DrawList &frame, const DialogFont &font)
{
    for (const DrawCommand &command : frame) {
        switch (command.kind) {
        case DrawCommand::Kind::Fill:
            fill(target, command);
            break;
        case DrawCommand::Kind::Text:
            text(target, command, font);
            break;
        case DrawCommand::Kind::Picture:
            picture(target, command);
            break;
        }
    }
}

}  // namespace host::sdl
