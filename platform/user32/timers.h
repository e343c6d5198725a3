// Timers (timers.cpp): SetTimer and KillTimer keep them, the message loop
// takes WM_TIMER from here when one is due and nothing else waits.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace winapi {

bool takeDueTimer(uint64_t nowMs, MSG &msg);
std::optional<uint64_t> nextTimerDeadline();
void killTimersOf(HWND h);

}  // namespace winapi
