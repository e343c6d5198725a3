// Timers (timers.cpp): SetTimer and KillTimer keep them, the message loop
// takes WM_TIMER from here when one is due and nothing else waits.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace winapi {

// The host's clock, in ms: what timers, and the times of messages, count by.
uint64_t clockMs();

// A due timer's WM_TIMER, if one is due now.
bool takeDueTimer(MSG &msg);
std::optional<uint64_t> nextTimerDeadline();
void killTimersOf(HWND h);

}  // namespace winapi
