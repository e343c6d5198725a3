// The dialog font: "MS Sans Serif" 8 pt, as close as this machine has it.
//
// fontconfig picks the face: MS Sans Serif (or Microsoft Sans Serif) when
// it is installed, else a face metric-compatible with Arial (Liberation
// Sans, Arimo), which keeps dialog texts the width their templates were
// laid out for, and only then the default sans; a user's own fontconfig
// rules apply to every one of these questions.  A face that cannot show
// the program's texts (a symbol or dingbat face) never counts; when none of
// these is fit, the closest fit face of any family is taken.  With no fit
// face at all the host does not start, and the error names the package that
// provides one: a clear error is better than an unreadable dialog.
// FreeType renders the face at the platform's size for 8 pt:
// round(8 * 96 * scale / 72) pixels to the em, 11 at scale 1, hinted and
// anti-aliased.  The metrics are those Win32 reports for a dialog font:
// height = ascent + descent (the face's design ascender and descender at
// that size, rounded up), average width = the width of "A".."Z" "a".."z"
// divided by 26, plus one, halved.
//
// Finding and opening the face need nothing of SDL (the host runs them
// beside SDL's start).  fontconfig is asked one family at a time, and
// no further once a face has opened: each question weighs every installed
// face.
//
// Texts arrive as the program's 8-bit strings (Windows-1252) and are laid
// out glyph by glyph, each pen the sum of the hinted advances before it
// with the face's pair kerning (unrounded), floored to a pixel; a text
// spans from its leftmost ink (or the pen's start) to its rightmost ink or
// the final pen.  That is the layout SDL2_ttf gave these texts through
// HarfBuzz, which the dialogs were checked against and which the web
// host's tables repeat; nothing else of shaping applies to these faces and
// texts.  The dialogs use a few dozen characters; each is rendered once,
// when first needed, and kept, and so is each text drawn (a frame draws
// the same few again and again).

#include "host/sdl/font.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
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

// The program's texts are Windows-1252.  A face fit for them has printable
// ASCII and the code page's quotes, dashes and ellipsis: symbol and dingbat
// faces put their pictures at the letters' codes (fontconfig counts those as
// Latin) and have none of the latter, and a dialog in one is unreadable.
bool showsTheProgramsTexts(FcPattern *font) {
    FcCharSet *chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    for (FcChar32 c = 0x20; c < 0x7F; ++c)
        if (!FcCharSetHasChar(chars, c)) return false;
    for (FcChar32 c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026})
        if (!FcCharSetHasChar(chars, c)) return false;
    return true;
}

std::optional<FontFace> faceOf(FcPattern *font) {
    FcChar8 *file = nullptr, *family = nullptr, *style = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FontFace face{reinterpret_cast<const char *>(file), "", ""};
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
        face.family = reinterpret_cast<const char *>(family);
    if (FcPatternGetString(font, FC_STYLE, 0, &style) == FcResultMatch)
        face.style = reinterpret_cast<const char *>(style);
    return face;
}

FcPattern *patternFor(const char *family, int pixelSize) {
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

std::optional<FontFace> match(const Choice &choice, int pixelSize) {
    FcPattern *pattern = patternFor(choice.ask, pixelSize);
    FcResult result = FcResultNoMatch;
    FcPattern *font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font) return std::nullopt;
    std::optional<FontFace> face;
    if ((choice.accept.empty() || hasFamily(font, choice.accept)) && showsTheProgramsTexts(font)) face = faceOf(font);
    FcPatternDestroy(font);
    return face;
}

// When even the default sans is unfit: the first face of any family, in
// fontconfig's order of likeness to it, that shows the texts.
std::optional<FontFace> firstFitFace(int pixelSize) {
    FcPattern *pattern = patternFor("sans-serif", pixelSize);
    FcResult result = FcResultNoMatch;
    FcFontSet *fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!fonts) return std::nullopt;
    std::optional<FontFace> face;
    for (int i = 0; i < fonts->nfont && !face; ++i)
        if (showsTheProgramsTexts(fonts->fonts[i])) face = faceOf(fonts->fonts[i]);
    FcFontSetDestroy(fonts);
    return face;
}

// The platform's character height for 8 pt at 96 dpi times the scale.
int pixelSizeFor(int scale) { return int(std::lround(8.0 * 96.0 * scale / 72.0)); }

constexpr uint32_t kSoftHyphen = 0xAD;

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

namespace {

// The installed faces, by their families alone.
using FontList = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;
FontList installedFamilies() {
    FcPattern *all = FcPatternCreate();
    FcObjectSet *families = FcObjectSetBuild(FC_FAMILY, static_cast<char *>(nullptr));
    FontList listed(FcFontList(nullptr, all, families), &FcFontSetDestroy);
    FcObjectSetDestroy(families);
    FcPatternDestroy(all);
    return listed;
}

bool anyInstalled(const std::vector<const char *> &names, const FontList &installed) {
    for (int i = 0; installed && i < installed->nfont; ++i)
        if (hasFamily(installed->fonts[i], names)) return true;
    return false;
}

// Offers the installed faces fit for the dialog font to take, best first,
// until take accepts one; false when none was taken.
bool offerDialogFontFaces(const std::function<bool(const FontFace &)> &take) {
    bool taken = false;
    // A question weighs every installed face, so none is asked once a face
    // has been taken, nor when no face of an accepted family is installed
    // (a listing of the families costs a fifth of a question).  The size
    // matters only to faces drawn as bitmaps; any scale will do.
    const FontList installed = installedFamilies();
    bool offered = false;
    for (const Choice &choice : kChoices) {
        if (taken) break;
        if (!choice.accept.empty() && !anyInstalled(choice.accept, installed)) continue;
        if (std::optional<FontFace> face = match(choice, pixelSizeFor(1))) {
            offered = true;
            taken = take(*face);
        }
    }
    if (!offered)
        if (std::optional<FontFace> face = firstFitFace(pixelSizeFor(1))) taken = take(*face);
    return taken;
}

}  // namespace

std::unique_ptr<DialogFont> DialogFont::open(const FontFace &face, int scale, std::string &error) {
    const int pixels = pixelSizeFor(scale);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "cannot start FreeType";
        return nullptr;
    }
    FT_Face opened = nullptr;
    if (FT_New_Face(library, face.file.c_str(), 0, &opened) == 0) {
        if (FT_Set_Pixel_Sizes(opened, 0, FT_UInt(pixels)) == 0) {
            std::string description =
                face.family + " " + face.style + ", " + std::to_string(pixels) + " px (" + face.file + ")";
            return std::unique_ptr<DialogFont>(new DialogFont(library, opened, std::move(description)));
        }
        FT_Done_Face(opened);
    }
    FT_Done_FreeType(library);
    error = "cannot open the dialog font " + face.file + " at " + std::to_string(pixels) + " px";
    return nullptr;
}

std::unique_ptr<DialogFont> DialogFont::find(int scale, FontFace &chosen, std::string &error) {
    std::unique_ptr<DialogFont> font;
    if (FcInit()) {
        offerDialogFontFaces([&](const FontFace &face) {
            font = open(face, scale, error);
            if (font) chosen = face;
            return font != nullptr;
        });
        FcFini();
    }
    if (!font)
        error =
            "no font for the dialogs: neither \"MS Sans Serif\" nor any face for Latin text is installed "
            "(the package fonts-liberation provides one)";
    return font;
}

namespace {

// 26.6 fixed point to whole pixels, rounding down and up.
int floor26(long v) { return int((v & -64) / 64); }
int ceil26(long v) { return int(((v + 63) & -64) / 64); }

}  // namespace

DialogFont::DialogFont(FT_Library library, FT_Face face, std::string description)
    : library_(library), face_(face), description_(std::move(description)) {
    if (FT_IS_SCALABLE(face_)) {
        const FT_Fixed scale = face_->size->metrics.y_scale;
        metrics_.ascent = ceil26(FT_MulFix(face_->ascender, scale));
        metrics_.height = metrics_.ascent - ceil26(FT_MulFix(face_->descender, scale));
    } else {
        metrics_.ascent = ceil26(face_->size->metrics.ascender);
        metrics_.height = metrics_.ascent - ceil26(face_->size->metrics.descender);
    }
    const int alphabet = width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    metrics_.averageWidth = (alphabet / 26 + 1) / 2;
}

DialogFont::~DialogFont() {
    forgetRendered();
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

void DialogFont::forgetRendered() const {
    for (auto &[key, surface] : rendered_) SDL_FreeSurface(surface);
    rendered_.clear();
}

const DialogFont::Glyph &DialogFont::glyph(uint8_t byte) const {
    Glyph &glyph = glyphs_[byte];
    if (glyph.loaded) return glyph;
    glyph.loaded = true;
    uint32_t code = byte;
    if (byte >= 0x80 && byte < 0xA0) code = kHighControls[byte - 0x80] ? kHighControls[byte - 0x80] : '?';
    // The soft hyphen only marks where a word may break: it takes no room
    // and shows nothing, as HarfBuzz had it.
    if (code == kSoftHyphen) return glyph;
    if (FT_Load_Char(face_, code, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    const FT_GlyphSlot slot = face_->glyph;
    glyph.index = FT_Get_Char_Index(face_, code);
    glyph.advance = slot->advance.x;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(slot->bitmap.width);
    glyph.rows = int(slot->bitmap.rows);
    glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.rows));
    for (int y = 0; y < glyph.rows; ++y)
        std::memcpy(glyph.coverage.data() + size_t(y) * size_t(glyph.width),
                    slot->bitmap.buffer + long(y) * slot->bitmap.pitch, size_t(glyph.width));
    return glyph;
}

long DialogFont::kerning(const Glyph &first, std::string_view rest) const {
    if (rest.empty() || !FT_HAS_KERNING(face_)) return 0;
    FT_Vector kern{0, 0};
    if (FT_Get_Kerning(face_, first.index, glyph(static_cast<uint8_t>(rest.front())).index, FT_KERNING_UNFITTED,
                       &kern) != 0)
        return 0;
    return kern.x;
}

DialogFont::Extent DialogFont::extent(std::string_view text) const {
    long pen = 0;
    int left = 0, right = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph &g = glyph(static_cast<uint8_t>(text[i]));
        const int x = floor26(pen) + g.left;
        left = std::min(left, x);
        right = std::max(right, x + g.width);
        pen += g.advance + kerning(g, text.substr(i + 1));
    }
    right = std::max(right, floor26(pen));
    return Extent{left, right};
}

int DialogFont::width(std::string_view text) const {
    if (text.empty()) return 0;
    const Extent e = extent(text);
    return e.right - e.left;
}

SDL_Surface *DialogFont::render(std::string_view text, Color color) const {
    constexpr size_t kMostRendered = 256;
    if (text.empty()) return nullptr;
    std::string key{char(color.red), char(color.green), char(color.blue)};
    key += text;
    if (auto it = rendered_.find(key); it != rendered_.end()) return it->second;
    if (rendered_.size() >= kMostRendered) forgetRendered();
    const Extent e = extent(text);
    const int w = std::max(1, e.right - e.left), h = std::max(1, metrics_.height);
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    const uint32_t rgb = uint32_t(color.red) << 16 | uint32_t(color.green) << 8 | color.blue;
    auto *pixels = static_cast<uint32_t *>(surface->pixels);
    const int stride = surface->pitch / 4;
    for (int i = 0; i < stride * h; ++i) pixels[i] = rgb;  // transparent, in the text's colour
    long pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph &g = glyph(static_cast<uint8_t>(text[i]));
        const int x0 = floor26(pen) + g.left - e.left, y0 = metrics_.ascent - g.top;
        for (int y = 0; y < g.rows; ++y) {
            if (y0 + y < 0 || y0 + y >= h) continue;
            for (int x = 0; x < g.width; ++x) {
                if (x0 + x < 0 || x0 + x >= w) continue;
                uint32_t &pixel = pixels[(y0 + y) * stride + x0 + x];
                // Where glyphs overlap, their coverages are combined bit
                // by bit, as SDL2_ttf combined them: the same pixels.
                const uint32_t ink = (pixel >> 24) | g.coverage[size_t(y * g.width + x)];
                pixel = ink << 24 | rgb;
            }
        }
        pen += g.advance + kerning(g, text.substr(i + 1));
    }
    rendered_.emplace(std::move(key), surface);
    return surface;
}

}  // namespace host::sdl
