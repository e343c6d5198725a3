// Labels with '&' markers, word wrapping, and the dialog font's measures
// (the core's own bitmap font, font/dialog_font.h, at the host's scale).
#include "user32/text.h"

#include <cctype>

#include "user32/compositor.h"
#include "user32/paint.h"

namespace winapi {

Label parseLabel(std::string_view text, bool prefixes) {
    Label label;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A '&' at the very end has no letter to mark and is shown as it stands. For example,
        // "&&A&b" gives shown "&Ab" with underline 2.
        if (prefixes && c == '&' && i + 1 < text.size()) {
            ++i;
            // The index is taken before the letter is appended, so it points at that letter. Only
            // the first marker counts; later ones are still removed from the shown text.
            if (text[i] != '&' && label.underline < 0) label.underline = static_cast<int>(label.shown.size());
            label.shown += text[i];
            continue;
        }
        label.shown += c;
    }
    return label;
}

char mnemonicOf(std::string_view text) {
    Label label = parseLabel(text);
    if (label.underline < 0) return 0;
    // toupper is undefined for negative values, which a plain char above 127 may have, hence the
    // cast.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(label.shown[label.underline])));
}

// Looked up on each call, so the measures follow the current screen scale.
const font::DialogFont &dialogFont() { return font::DialogFont::at(screenScale()); }

int textWidth(std::string_view text) { return dialogFont().width(text); }

int fontHeight() { return dialogFont().metrics().height; }

std::vector<std::string> wrapWords(std::string_view text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets empty text yield one empty line, and text ending in a line break yield a last
    // empty one: "a\n" gives "a" and "".
    while (start <= text.size()) {
        size_t newline = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, newline == std::string_view::npos ? text.npos : newline - start);
        std::string line;
        size_t i = 0;
        while (i < paragraph.size()) {
            // A word with the blanks before it (blanks at the very start of
            // a line are kept; between words they separate).
            size_t wordStart = i;
            while (i < paragraph.size() && paragraph[i] == ' ') ++i;
            size_t wordEnd = i;
            while (wordEnd < paragraph.size() && paragraph[wordEnd] != ' ') ++wordEnd;
            std::string_view piece = paragraph.substr(wordStart, wordEnd - wordStart);
            // A word goes onto an empty line however wide it is, so every pass makes progress.
            // When a line breaks, the blanks before the word are dropped; otherwise piece keeps
            // them.
            if (!line.empty() && textWidth(line + std::string(piece)) > width) {
                lines.push_back(line);
                line = std::string(paragraph.substr(i, wordEnd - i));
            } else {
                line += piece;
            }
            i = wordEnd;
        }
        lines.push_back(line);
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

void drawLabel(Painter &painter, Point at, const Label &label, host::Color color) {
    painter.text(at, label.shown, color);
    if (label.underline < 0) return;
    // The underline starts after the width of the text before the letter, is as wide as the letter
    // and one scale unit thick.
    int before = textWidth(std::string_view(label.shown).substr(0, label.underline));
    int letter = textWidth(std::string_view(label.shown).substr(label.underline, 1));
    painter.fill(Rect{at.x + before, at.y + dialogFont().metrics().ascent + 1, letter, painter.scale()}, color);
}

}  // namespace winapi
