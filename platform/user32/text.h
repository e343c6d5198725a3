// Text as the platform shows it: '&' marks the letter that chooses a menu
// item or a control ("&&" is a plain '&'), and static text breaks between
// words to fit its width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "font/dialog_font.h"
#include "user32/geometry.h"

namespace winapi {

class Painter;

struct Label {
    std::string shown;   // without the markers
    int underline = -1;  // index in shown of the marked letter, -1 for none
};
Label parseLabel(std::string_view text, bool prefixes = true);

// The marked letter in upper case, 0 for none.
char mnemonicOf(std::string_view text);

// Lines of text broken between words so that each fits width (a word
// longer than the width stands alone on its line, clipped).  Blanks at the
// start of the text stay as written; explicit line breaks are honoured.
std::vector<std::string> wrapWords(std::string_view text, int width);

// Draws a label at a point, with its marked letter underlined.
void drawLabel(Painter &painter, Point at, const Label &label, host::Color color);

// The dialog font at the display's pixel scale, and its measures.
const font::DialogFont &dialogFont();
int textWidth(std::string_view text);
int fontHeight();

}  // namespace winapi
