// The dialog font: "MS Sans Serif" 8 pt, as close as this machine has it.
//
// fontconfig picks the face: MS Sans Serif (or Microsoft Sans Serif) when
// it is installed, else a face metric-compatible with Arial (Liberation
// Sans, Arimo), which keeps dialog texts the width their templates were
// laid out for, and only then the default sans.  SDL2_ttf renders it at
// the platform's size for 8 pt: round(8 * 96 * scale / 72) pixels to the
// em, 11 at scale 1.  The metrics are those Win32 reports for a dialog
// font: height = ascent + descent, average width = the width of "A".."Z"
// "a".."z" divided by 26, plus one, halved.
//
// Finding the face (fontconfig reading its configuration, some
// milliseconds) is apart from opening it, so that it can run while SDL
// connects to the display.
//
// Texts arrive as the program's 8-bit strings (Windows-1252) and are
// rendered as they are: no kerning, as GetTextExtentPoint measures.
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
