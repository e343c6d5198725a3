// STATIC: text (SS_LEFT, SS_CENTER, SS_RIGHT) and icons (SS_ICON).
//
// Text breaks between words to fit the control's width, lines that do not
// fit its height are cut off, and leading blanks are drawn as written.
// '&' marks an underlined letter unless SS_NOPREFIX is set.  An SS_ICON
// control's text names an icon resource of the dialog's module (a name, or
// "#n" for a number), loaded as LoadIconA loads it; the control takes the
// icon's own size.  Without such an icon it stays empty.  Static controls
// take no input: the mouse goes to the window beneath them.
#include <charconv>

#include "user32/accessible.h"
#include "user32/icons.h"
#include "user32/paint.h"
#include "user32/static.h"
#include "user32/text.h"

namespace winapi {

namespace {

struct StaticState : ClassState {
    HICON icon = nullptr;  // SS_ICON: the picture, null when not found
};

bool isIcon(const Window &w) { return (w.style & SS_TYPEMASK) == SS_ICON; }

HICON iconNamed(HINSTANCE instance, const std::string &name) {
    if (name.size() > 1 && name[0] == '#') {
        unsigned number = 0;
        auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
        if (error == std::errc() && end == name.data() + name.size() && number <= 0xFFFF)
            return LoadIconA(instance, MAKEINTRESOURCEA(number));
        return nullptr;
    }
    return LoadIconA(instance, name.c_str());
}

LRESULT CALLBACK staticProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Window *w = findWindow(h);
    if (!w) return 0;
    switch (message) {
    case WM_CREATE:
        if (StaticState *state = stateOf<StaticState>(*w); state && isIcon(*w)) {
            state->icon = iconNamed(w->instance, w->text);
            if (const host::Image *image = iconImage(state->icon)) {
                w->rect.width = image->width;
                w->rect.height = image->height;
            }
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ENABLE:
        invalidate(h);
        return 0;
    default:
        return DefWindowProcA(h, message, wParam, lParam);
    }
}

void paintStatic(const Window &w, Painter &p) {
    if (isIcon(w)) {
        const StaticState *state = stateOf<StaticState>(w);
        if (const host::Image *image = state ? iconImage(state->icon) : nullptr) p.picture(Point{0, 0}, image);
        return;
    }
    Rect r = p.bounds();
    DWORD type = w.style & SS_TYPEMASK;
    bool prefixes = (w.style & SS_NOPREFIX) == 0;
    host::Color color = w.enabled() ? colors::text : colors::grayText;
    int lineHeight = fontHeight();
    int y = 0;
    for (const std::string &line : wrapWords(w.text, r.width)) {
        if (y >= r.height) break;
        Label label = parseLabel(line, prefixes);
        int width = textWidth(label.shown);
        int x = type == SS_CENTER ? (r.width - width) / 2 : type == SS_RIGHT ? r.width - width : 0;
        drawLabel(p, Point{x, y}, label, color);
        y += lineHeight;
    }
}

// An icon is a graphic named by its icon's name; text keeps its '&'
// markers out of its name unless SS_NOPREFIX shows them.
void describeStatic(const Window &w, accessible::Node &node) {
    node.role = isIcon(w) ? accessible::Role::Graphic : accessible::Role::StaticText;
    if (isIcon(w) || (w.style & SS_NOPREFIX)) node.name = w.text;
}

}  // namespace

WindowClass staticClass() {
    return WindowClass{.name = "STATIC",
                       .style = 0,
                       .proc = staticProc,
                       .paint = paintStatic,
                       .makeState = [] { return std::unique_ptr<ClassState>(std::make_unique<StaticState>()); },
                       // The mouse passes through a static control unless it asks for it.
                       .mouseThrough = [](const Window &w) { return !(w.style & SS_NOTIFY); },
                       .describe = describeStatic};
}

}  // namespace winapi
