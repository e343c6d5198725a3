// Moving a top-level window (SC_MOVE), as a modal loop.  With the mouse
// the window follows the pointer from where the button went down until it
// is let go.  From the keyboard each arrow moves it 8 pixels, Return or a
// click leaves it there and Escape puts it back.  An icon moved this way
// keeps its new place.  Timers keep ticking meanwhile.
#include "user32/move_loop.h"
#include "user32/compositor.h"
#include "user32/input.h"
#include "user32/message_queue.h"
#include "user32/window.h"

namespace winapi {

namespace {

void moveTo(HWND top, Point where) {
    Window *w = findWindow(top);
    if (!w) return;
    if (w->rect.x == where.x && w->rect.y == where.y) return;
    w->rect.x = where.x;
    w->rect.y = where.y;
    if (w->iconic)
        w->iconPosition = where;
    else if (!w->maximized)
        w->normalRect = w->rect;
    flushDisplay();
}

}  // namespace

void runMoveLoop(HWND top, bool byMouse, Point start) {
    Window *w = findWindow(top);
    if (!w) return;
    if (desktop().capture) ReleaseCapture();
    const Point original{w->rect.x, w->rect.y};
    Point current = original;
    int step = 8 * screenScale();

    for (bool done = false; !done;) {
        auto ev = nextModalInput();
        if (!findWindow(top)) return;
        if (!ev) continue;
        using Kind = host::InputEvent::Kind;
        switch (ev->kind) {
        case Kind::MouseMove:
            if (byMouse) {
                Point p = screenPosition(*ev);
                current = Point{original.x + p.x - start.x, original.y + p.y - start.y};
                moveTo(top, current);
            }
            break;
        case Kind::ButtonUp:
            if (byMouse && ev->button == 1) done = true;
            break;
        case Kind::ButtonDown:
            if (!byMouse) done = true;
            break;
        case Kind::KeyDown:
            switch (ev->key) {
            case VK_LEFT:
                current.x -= step;
                break;
            case VK_RIGHT:
                current.x += step;
                break;
            case VK_UP:
                current.y -= step;
                break;
            case VK_DOWN:
                current.y += step;
                break;
            case VK_RETURN:
                done = true;
                break;
            case VK_ESCAPE:
                current = original;
                done = true;
                break;
            default:
                break;
            }
            moveTo(top, current);
            break;
        default:
            done = endsModalLoop(*ev);
            break;
        }
    }
}

}  // namespace winapi
