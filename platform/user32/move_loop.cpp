// Moving a top-level window (SC_MOVE), as a message loop of its own (the
// platform's move-size mode): the window holds the capture, and the loop
// reads its input messages from the queue (message_queue.h's
// nextModalMessage) and dispatches none.  With the mouse the window
// follows the pointer from where the button went down until it is let go.
// From the keyboard each arrow moves it 8 pixels, Return or a click leaves
// it there and Escape puts it back.  An icon moved this way keeps its new
// place.  The loop tells whether the mouse's press was a click: the button
// let go with the window where it was (an icon shows its system menu then).  The loop ends where the window is when the
// capture goes elsewhere or the keyboard is taken away (WM_CANCELMODE), and when the host asks to close a window (that
// request is left for after the loop). Timers keep ticking meanwhile.
#include "user32/move_loop.h"
#include "user32/compositor.h"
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

struct Move {
    HWND top = nullptr;
    bool byMouse = false;
    Point start;     // where the button went down (screen pixels)
    Point original;  // where the window was
    Point current;
    int step = 8;
    bool done = false;
    bool released = false;  // the button was let go
};

void pressKey(Move &m, WPARAM key) {
    switch (key) {
    case VK_LEFT:
        m.current.x -= m.step;
        break;
    case VK_RIGHT:
        m.current.x += m.step;
        break;
    case VK_UP:
        m.current.y -= m.step;
        break;
    case VK_DOWN:
        m.current.y += m.step;
        break;
    case VK_RETURN:
        m.done = true;
        break;
    case VK_ESCAPE:
        m.current = m.original;
        m.done = true;
        break;
    default:
        break;
    }
    moveTo(m.top, m.current);
}

// What one input message does to the move.
void handle(Move &m, const MSG &msg) {
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // Where the button is let go is where the window ends, whatever
        // moves came before.
        if (m.byMouse) {
            m.current = Point{m.original.x + msg.pt.x - m.start.x, m.original.y + msg.pt.y - m.start.y};
            moveTo(m.top, m.current);
            m.done = m.released = msg.message == WM_LBUTTONUP;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        if (!m.byMouse) m.done = true;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        pressKey(m, msg.wParam);
        break;
    default:
        m.done = endsModalLoop(msg);
        break;
    }
}

}  // namespace

bool runMoveLoop(HWND top, bool byMouse, Point start) {
    Window *w = findWindow(top);
    if (!w) return false;
    Move m;
    m.top = top;
    m.byMouse = byMouse;
    m.start = start;
    m.original = Point{w->rect.x, w->rect.y};
    m.current = m.original;
    m.step = 8 * screenScale();
    SetCapture(top);

    while (!m.done) {
        MSG msg;
        bool input = nextModalMessage(msg, top);
        if (!findWindow(top) || GetCapture() != top) return false;
        if (input) handle(m, msg);
    }
    if (GetCapture() == top) ReleaseCapture();
    return m.released && m.current.x == m.original.x && m.current.y == m.original.y;
}

}  // namespace winapi
