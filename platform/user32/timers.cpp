// SetTimer and KillTimer: WM_TIMER for a window, on the host's clock.  A
// due timer gives one WM_TIMER when nothing else waits, however late it
// is taken, and is then due again one interval after that moment.
#include <vector>

#include "user32/timers.h"
#include "user32/window.h"

namespace winapi {

namespace {

struct Timer {
    HWND window = nullptr;
    UINT id = 0;
    UINT interval = 0;
    uint64_t due = 0;
};

std::vector<Timer> &timers() {
    static std::vector<Timer> list;
    return list;
}

}  // namespace

uint64_t clockMs() { return host::current().nowMs(); }

bool takeDueTimer(MSG &msg) {
    const uint64_t nowMs = clockMs();
    Timer *first = nullptr;
    for (Timer &t : timers())
        if (t.due <= nowMs && (!first || t.due < first->due)) first = &t;
    if (!first) return false;
    first->due = nowMs + first->interval;
    msg = MSG{};
    msg.hwnd = first->window;
    msg.message = WM_TIMER;
    msg.wParam = first->id;
    msg.time = static_cast<DWORD>(nowMs);
    return true;
}

std::optional<uint64_t> nextTimerDeadline() {
    std::optional<uint64_t> next;
    for (const Timer &t : timers())
        if (!next || t.due < *next) next = t.due;
    return next;
}

void killTimersOf(HWND h) {
    std::erase_if(timers(), [h](const Timer &t) { return t.window == h; });
}

}  // namespace winapi

using namespace winapi;

UINT WINAPI SetTimer(HWND h, UINT id, UINT elapse, void *callback) {
    if (!findWindow(h) || callback) return 0;
    uint64_t due = clockMs() + std::max<UINT>(elapse, 1);
    for (Timer &t : timers()) {
        if (t.window == h && t.id == id) {
            t.interval = std::max<UINT>(elapse, 1);
            t.due = due;
            return id ? id : 1;
        }
    }
    timers().push_back(Timer{h, id, std::max<UINT>(elapse, 1), due});
    return id ? id : 1;
}

BOOL WINAPI KillTimer(HWND h, UINT id) {
    auto &list = timers();
    auto before = list.size();
    std::erase_if(list, [&](const Timer &t) { return t.window == h && t.id == id; });
    return list.size() != before ? TRUE : FALSE;
}
