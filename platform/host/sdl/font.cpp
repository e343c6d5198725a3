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

#include "host/sdl/font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <cmath>
#include <optional>
#include <vector>

namespace host::sdl {

namespace {

// Families tried in order; a match counts only when fontconfig answers with
// one of the accepted names, since it answers every query with something.
struct Choice {
    const char *ask;
    std::vector<const char *> accept;  // empty: whatever comes back
};

const Choice kChoices[] = {
    {"MS Sans Serif", {"MS Sans Serif", "Microsoft Sans Serif"}},
    {"Microsoft Sans Serif", {"Microsoft Sans Serif"}},
    {"Arial", {"Arial", "Liberation Sans", "Arimo"}},
    {"Liberation Sans", {"Liberation Sans"}},
    {"sans-serif", {}},
};

bool hasFamily(FcPattern *font, const std::vector<const char *> &names) {
    FcChar8 *family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        for (const char *name : names)
            if (strcasecmp(reinterpret_cast<const char *>(family), name) == 0) return true;
    return false;
}

std::optional<FontFace> match(const Choice &choice, int pixelSize) {
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(choice.ask));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font) return std::nullopt;

    std::optional<FontFace> face;
    FcChar8 *file = nullptr, *family = nullptr, *style = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
        (choice.accept.empty() || hasFamily(font, choice.accept))) {
        face = FontFace{reinterpret_cast<const char *>(file), "", ""};
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
            face->family = reinterpret_cast<const char *>(family);
        if (FcPatternGetString(font, FC_STYLE, 0, &style) == FcResultMatch)
            face->style = reinterpret_cast<const char *>(style);
    }
    FcPatternDestroy(font);
    return face;
}

// The platform's character height for 8 pt at 96 dpi times the scale.
int pixelSizeFor(int scale) { return int(std::lround(8.0 * 96.0 * scale / 72.0)); }

// Windows-1252's 0x80..0x9F; 0 where the code page has no character.
const uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void appendUtf8(std::string &out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string ansiToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        uint32_t code = byte;
        if (byte >= 0x80 && byte < 0xA0) code = kHighControls[byte - 0x80] ? kHighControls[byte - 0x80] : '?';
        appendUtf8(out, code);
    }
    return out;
}

std::vector<FontFace> dialogFontFaces() {
    std::vector<FontFace> faces;
    if (!FcInit()) return faces;
    // The size matters only to faces drawn as bitmaps; any scale will do.
    for (const Choice &choice : kChoices)
        if (std::optional<FontFace> face = match(choice, pixelSizeFor(1))) faces.push_back(*face);
    return faces;
}

std::unique_ptr<DialogFont> DialogFont::open(const std::vector<FontFace> &faces, int scale, std::string &error) {
    const int pixels = pixelSizeFor(scale);
    for (const FontFace &face : faces) {
        // SDL2_ttf's point size at its default 72 dpi is the em in pixels.
        TTF_Font *font = TTF_OpenFont(face.file.c_str(), pixels);
        if (!font) continue;
        std::string description =
            face.family + " " + face.style + ", " + std::to_string(pixels) + " px (" + face.file + ")";
        return std::unique_ptr<DialogFont>(new DialogFont(font, std::move(description)));
    }
    error = "no font for \"MS Sans Serif\" or any sans-serif face is installed";
    return nullptr;
}

DialogFont::DialogFont(TTF_Font *font, std::string description) : font_(font), description_(std::move(description)) {
    TTF_SetFontKerning(font_, 0);
    metrics_.ascent = TTF_FontAscent(font_);
    metrics_.height = metrics_.ascent - TTF_FontDescent(font_);
    const int alphabet = width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    metrics_.averageWidth = (alphabet / 26 + 1) / 2;
}

DialogFont::~DialogFont() {
    forgetRendered();
    TTF_CloseFont(font_);
}

void DialogFont::forgetRendered() const {
    for (auto &[key, surface] : rendered_) SDL_FreeSurface(surface);
    rendered_.clear();
}

int DialogFont::width(std::string_view text) const {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, ansiToUtf8(text).c_str(), &w, &h) != 0) return 0;
    return w;
}

SDL_Surface *DialogFont::render(std::string_view text, Color color) const {
    constexpr size_t kMostRendered = 256;
    if (text.empty()) return nullptr;
    std::string key{char(color.red), char(color.green), char(color.blue)};
    key += text;
    if (auto it = rendered_.find(key); it != rendered_.end()) return it->second;
    if (rendered_.size() >= kMostRendered) forgetRendered();
    const SDL_Color c{color.red, color.green, color.blue, 255};
    SDL_Surface *surface = TTF_RenderUTF8_Blended(font_, ansiToUtf8(text).c_str(), c);
    if (surface) rendered_.emplace(std::move(key), surface);
    return surface;
}

}  // namespace host::sdl
