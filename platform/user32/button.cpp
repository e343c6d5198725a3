// BUTTON: push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON).
//
// A press of the left button takes the focus and the capture and draws the
// button pushed while the pointer stays on it; letting go on it sends the
// parent WM_COMMAND with BN_CLICKED (wParam MAKEWPARAM(id, BN_CLICKED),
// lParam the button's handle).  Letting go elsewhere, or losing the
// capture, clicks nothing.  Space works the same from the keyboard: down
// pushes, up clicks.  Space let go while the mouse holds the button down
// clicks it there and then and ends the mouse's press, so that letting go
// of the mouse afterwards clicks nothing more.  The focused button is drawn with the heavy outline of
// the default button and a dotted focus rectangle.  Other button styles
// (check boxes, radio buttons, group boxes) are drawn and act as push
// buttons.
#include "user32/button.h"
#include "user32/accessible.h"
#include "user32/paint.h"
#include "user32/text.h"

namespace winapi {

namespace {

struct ButtonState : ClassState {
    bool pushed = false;         // drawn pressed
    bool mouseTracking = false;  // the left button went down on it and is held
    bool spaceHeld = false;      // Space went down while it had the focus
};

Point unpack(LPARAM l) { return Point{GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

void clicked(HWND h) {
    Window *w = findWindow(h);
    if (!w || !w->isChild()) return;
    SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), BN_CLICKED), static_cast<LPARAM>(h.value));
}

void setPushed(Window &w, bool pushed) {
    ButtonState *b = stateOf<ButtonState>(w);
    if (!b || b->pushed == pushed) return;
    b->pushed = pushed;
    invalidate(w.handle);
}

LRESULT CALLBACK buttonProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Window *w = findWindow(h);
    if (!w || !stateOf<ButtonState>(*w)) return 0;
    ButtonState &b = *stateOf<ButtonState>(*w);
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_GETDLGCODE:
        return DLGC_BUTTON | ((w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(h);
        if (!(w = findWindow(h))) return 0;
        SetCapture(h);
        if (!(w = findWindow(h))) return 0;
        stateOf<ButtonState>(*w)->mouseTracking = true;
        setPushed(*w, true);
        return 0;
    case WM_MOUSEMOVE:
        if (b.mouseTracking) setPushed(*w, contains(clientRect(*w), unpack(lParam)) || b.spaceHeld);
        return 0;
    case WM_LBUTTONUP: {
        if (!b.mouseTracking) return 0;
        bool inside = contains(clientRect(*w), unpack(lParam));
        b.mouseTracking = false;
        setPushed(*w, b.spaceHeld);
        ReleaseCapture();
        if (inside) clicked(h);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (b.mouseTracking) {
            b.mouseTracking = false;
            setPushed(*w, b.spaceHeld);
        }
        return 0;

    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            b.spaceHeld = true;
            setPushed(*w, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && b.spaceHeld) {
            const bool mouseToo = b.mouseTracking;
            b.spaceHeld = false;
            b.mouseTracking = false;
            setPushed(*w, false);
            if (mouseToo) ReleaseCapture();
            clicked(h);
        }
        return 0;
    case WM_KILLFOCUS:
        if (b.spaceHeld) {
            b.spaceHeld = false;
            setPushed(*w, b.mouseTracking);
        }
        invalidate(h);
        return 0;
    case WM_SETFOCUS:
    case WM_ENABLE:
        invalidate(h);
        return 0;

    case BM_GETSTATE:
        return (b.pushed ? BST_PUSHED : 0) | (desktop().focus == h ? BST_FOCUS : 0);
    case BM_SETSTYLE:
        w->style = (w->style & ~static_cast<DWORD>(BS_TYPEMASK)) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        if (lParam) invalidate(h);
        return 0;
    case BM_SETSTATE:
        setPushed(*w, wParam != 0);
        return 0;
    case BM_CLICK:
        clicked(h);
        return 0;
    default:
        return DefWindowProcA(h, message, wParam, lParam);
    }
}

void paintButton(const Window &w, Painter &p) {
    Rect r = p.bounds();
    int s = p.scale();
    bool focused = desktop().focus == w.handle;
    bool outlined = (w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    p.fill(r, colors::face);
    if (outlined) {
        p.edge(r, colors::darkShadow, colors::darkShadow);
        r = inset(r, s);
    }
    const ButtonState *state = stateOf<ButtonState>(w);
    const bool pushed = state && state->pushed;
    if (pushed) {
        p.edge(r, colors::shadow, colors::shadow);
    } else {
        p.raised(r);
    }

    Label label = parseLabel(w.text);
    int shift = pushed ? s : 0;
    Point at{(p.bounds().width - textWidth(label.shown)) / 2 + shift, (p.bounds().height - fontHeight()) / 2 + shift};
    if (w.enabled()) {
        drawLabel(p, at, label, colors::text);
    } else {
        drawLabel(p, Point{at.x + s, at.y + s}, label, colors::highlight);
        drawLabel(p, at, label, colors::shadow);
    }
    if (focused) p.focusRect(inset(p.bounds(), 4 * s));
}

void describeButton(const Window &w, accessible::Node &node) {
    node.role = accessible::Role::PushButton;
    node.states |= accessible::Focusable;
    if ((w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) node.states |= accessible::Default;
    if (const ButtonState *b = stateOf<ButtonState>(w); b && b->pushed) node.states |= accessible::Pressed;
}

}  // namespace

WindowClass buttonClass() {
    return WindowClass{.name = "BUTTON",
                       .style = CS_DBLCLKS,
                       .proc = buttonProc,
                       .paint = paintButton,
                       .makeState = [] { return std::unique_ptr<ClassState>(std::make_unique<ButtonState>()); },
                       .describe = describeButton};
}

}  // namespace winapi
