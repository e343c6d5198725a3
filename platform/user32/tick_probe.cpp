// The tick probe: lets a test see that the program's thread goes on
// delivering timers (while a menu is tracked, while a window moves), as a
// timer of the test driver's own window shows it under the platform.
//
// The probe is a hidden top-level window of a class of its own, never
// shown, owned by no one and holding no keyboard, with one timer.  Its
// WM_TIMER reaches it through whatever message loop runs on the thread,
// the program's own, a dialog box's or the layer's menu and move loops,
// and each tick is reported through the hook the start-up code gave (a
// line on stderr natively, a number the page exports on the web).  Nothing
// of it exists unless the start-up code is asked for it.
#include "user32/tick_probe.h"

#include "user32/winuser_extra.h"

namespace winapi {

namespace {

void (*reportTick)(unsigned) = nullptr;
unsigned ticks = 0;

LRESULT CALLBACK probeProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        ++ticks;
        if (reportTick) reportTick(ticks);
        return 0;
    }
    return DefWindowProcA(h, message, wParam, lParam);
}

}  // namespace

void startTickProbe(UINT intervalMs, void (*report)(unsigned ticks)) {
    reportTick = report;
    WNDCLASSA wc{};
    wc.lpfnWndProc = probeProc;
    wc.lpszClassName = "WheezleTickProbe";
    RegisterClassA(&wc);
    HWND probe = CreateWindowExA(0, "WheezleTickProbe", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (probe) SetTimer(probe, 1, intervalMs, nullptr);
}

}  // namespace winapi
