// The dialog font of the SDL host (font.cpp): found through fontconfig,
// measured and rendered with SDL2_ttf.
#pragma once

#include "host/host.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace host::sdl {

struct FontFace {
    std::string file;
    std::string family;
    std::string style;
};

// The installed faces fit for the dialog font, best first; empty when
// fontconfig finds none.  Uses fontconfig only: safe on another thread
// while nothing else uses it.
std::vector<FontFace> dialogFontFaces();

class DialogFont {
public:
    // The first of the faces that opens at the size for the scale; null,
    // with the reason in error, when none does.  Needs TTF_Init.
    static std::unique_ptr<DialogFont> open(const std::vector<FontFace> &faces, int scale, std::string &error);
    ~DialogFont();
    DialogFont(const DialogFont &) = delete;
    DialogFont &operator=(const DialogFont &) = delete;

    const FontMetrics &metrics() const { return metrics_; }
    int width(std::string_view text) const;
    // The text drawn in color on a transparent surface, or null for an
    // empty text.  The font keeps the surface (a frame draws the same few
    // texts again and again) until the next call of render at the latest.
    SDL_Surface *render(std::string_view text, Color color) const;
    // Which face at which size, for diagnostics.
    const std::string &description() const { return description_; }

private:
    DialogFont(TTF_Font *font, std::string description);

    void forgetRendered() const;

    TTF_Font *font_;
    FontMetrics metrics_;
    std::string description_;
    // Rendered texts by colour and text; dropped whole when it grows past
    // what a few dialogs show.
    mutable std::map<std::string, SDL_Surface *> rendered_;
};

// Windows-1252 to UTF-8; bytes the code page leaves undefined become '?'.
std::string ansiToUtf8(std::string_view text);

}  // namespace host::sdl
