// The message loop: GetMessageA, PeekMessageA, TranslateMessage,
// DispatchMessageA, PostMessageA, SendMessageA and PostQuitMessage.
//
// GetMessageA takes, in this order: a posted message, WM_QUIT once
// PostQuitMessage was called and nothing is posted, input (translated from
// the host's events when taken), and WM_TIMER for a due timer.  With none
// of these it brings the display up to date and waits for the host, until
// the next timer is due at the latest.  The layer's own modal loops (menus,
// moving a window) take their input messages from here and deliver the
// posted messages and the timers that fall due meanwhile to their windows,
// as the platform's do.  There is one thread, so SendMessageA
// calls the window procedure directly.  The message filters of GetMessageA
// and PeekMessageA are not supported: every message qualifies.
#include <deque>

#include "user32/input.h"
#include "user32/message_queue.h"
#include "user32/timers.h"
#include "user32/window.h"

namespace winapi {

namespace {

struct Queue {
    std::deque<MSG> posted;
    bool quit = false;
    int exitCode = 0;
};

Queue &queue() {
    static Queue q;
    return q;
}

MSG stamped(MSG msg) {
    msg.time = static_cast<DWORD>(clockMs());
    return msg;
}

// The next message there is without waiting, if any.
bool nextMessage(MSG &msg) {
    if (takePosted(msg)) return true;
    int code = 0;
    if (takeQuit(code)) {
        msg = MSG{};
        msg.message = WM_QUIT;
        msg.wParam = static_cast<WPARAM>(code);
        return true;
    }
    if (takeInputMessage(msg)) return true;
    return takeDueTimer(msg);
}

}  // namespace

void postToQueue(const MSG &msg) { queue().posted.push_back(stamped(msg)); }

bool takePosted(MSG &msg) {
    Queue &q = queue();
    if (q.posted.empty()) return false;
    msg = q.posted.front();
    q.posted.pop_front();
    return true;
}

void forgetPostedFor(HWND h) {
    std::erase_if(queue().posted, [h](const MSG &m) { return m.hwnd == h; });
}

void setQuit(int exitCode) {
    queue().quit = true;
    queue().exitCode = exitCode;
}

bool takeQuit(int &exitCode) {
    Queue &q = queue();
    if (!q.quit) return false;
    q.quit = false;
    exitCode = q.exitCode;
    return true;
}

bool endsModalLoop(const MSG &msg) {
    if (msg.message == WM_SYSCOMMAND) queue().posted.push_front(msg);
    return msg.message == WM_SYSCOMMAND || msg.message == WM_CANCELMODE;
}

bool nextModalMessage(MSG &msg, HWND loopWindow) {
    for (;;) {
        if (takePosted(msg)) {
            DispatchMessageA(&msg);
            return false;
        }
        if (takeModalInputMessage(msg, loopWindow)) return true;
        if (takeDueTimer(msg)) {
            DispatchMessageA(&msg);
            return false;
        }
        waitForInput(nextTimerDeadline());
    }
}

LRESULT deliver(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Window *w = findWindow(h);
    if (!w || !w->proc) return 0;
    return w->proc(h, message, wParam, lParam);
}

}  // namespace winapi

using namespace winapi;

BOOL WINAPI GetMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax) {
    (void)hWnd;
    (void)filterMin;
    (void)filterMax;
    if (!msg) return -1;
    while (!nextMessage(*msg)) waitForInput(nextTimerDeadline());
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT remove) {
    (void)hWnd;
    (void)filterMin;
    (void)filterMax;
    if (!msg) return FALSE;
    if (!nextMessage(*msg)) return FALSE;
    if (!(remove & PM_REMOVE)) {
        // Put it back where it came from: at the front of the posted queue
        // (or back into the quit flag), as if it had not been taken.
        if (msg->message == WM_QUIT)
            setQuit(static_cast<int>(msg->wParam));
        else
            queue().posted.push_front(*msg);
    }
    return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG *msg) {
    if (!msg) return FALSE;
    bool system = msg->message == WM_SYSKEYDOWN;
    if (msg->message != WM_KEYDOWN && !system) return FALSE;
    // Keys that type a character; letters follow Shift.
    UINT key = msg->wParam;
    char c = 0;
    if (key >= 'A' && key <= 'Z')
        c = static_cast<char>(shiftHeld() ? key : key - 'A' + 'a');
    else if (key >= '0' && key <= '9')
        c = static_cast<char>(key);
    else if (key == VK_SPACE || key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB || key == VK_BACK)
        c = static_cast<char>(key);
    if (!c) return FALSE;
    MSG chr = *msg;
    chr.message = system ? WM_SYSCHAR : WM_CHAR;
    chr.wParam = static_cast<unsigned char>(c);
    // The character comes next, before anything posted earlier.
    queue().posted.push_front(chr);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG *msg) {
    if (!msg || !msg->hwnd) return 0;
    return deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI PostMessageA(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (h && !findWindow(h)) return FALSE;
    MSG msg{};
    msg.hwnd = h;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    postToQueue(msg);
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    return deliver(h, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int exitCode) { setQuit(exitCode); }
