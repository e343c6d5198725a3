// The dialog font of the SDL host (font.cpp): found through fontconfig,
// measured and rendered with FreeType.
#pragma once

#include "host/host.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;
typedef struct FT_LibraryRec_ *FT_Library;
typedef struct FT_FaceRec_ *FT_Face;

namespace host::sdl {

struct FontFace {
    std::string file;
    std::string family;
    std::string style;
};

class DialogFont {
public:
    // The best installed face that opens at the size for the scale, which
    // goes to chosen (to open it again at another scale); null, with the
    // reason in error, when none does.  Uses fontconfig, and shuts it down
    // after (which gives back its configuration and caches): safe on
    // another thread while nothing else uses fontconfig.
    static std::unique_ptr<DialogFont> find(int scale, FontFace &chosen, std::string &error);
    // The face at the size for the scale; null, with the reason in error,
    // when FreeType cannot open it so.
    static std::unique_ptr<DialogFont> open(const FontFace &face, int scale, std::string &error);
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
    struct Glyph {
        bool loaded = false;
        unsigned index = 0;  // in the face
        long advance = 0;    // 26.6 pixels
        int left = 0, top = 0, width = 0, rows = 0;
        std::vector<uint8_t> coverage;  // width x rows, 0..255
    };
    struct Extent {
        int left, right;  // pixels from the pen's start
    };

    DialogFont(FT_Library library, FT_Face face, std::string description);

    const Glyph &glyph(uint8_t byte) const;
    Extent extent(std::string_view text) const;
    // The pair kerning between a glyph and the first character of rest
    // (26.6 pixels).
    long kerning(const Glyph &first, std::string_view rest) const;
    void forgetRendered() const;

    FT_Library library_;
    FT_Face face_;
    mutable Glyph glyphs_[256];  // by the code page's byte, rendered when first used
    FontMetrics metrics_;
    std::string description_;
    // Rendered texts by colour and text; dropped whole when it grows past
    // what a few dialogs show.
    mutable std::map<std::string, SDL_Surface *> rendered_;
};

// Windows-1252 to UTF-8; bytes the code page leaves undefined become '?'.
std::string ansiToUtf8(std::string_view text);

}  // namespace host::sdl
