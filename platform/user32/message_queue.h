// The thread's queue of posted messages, the quit flag and the timers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace winapi {

void postToQueue(const MSG &msg);
bool takePosted(MSG &msg);
void forgetPostedFor(HWND h);

void setQuit(int exitCode);
bool takeQuit(int &exitCode);

// Timers: WM_TIMER is produced when one is due and nothing else waits.
bool takeDueTimer(uint64_t nowMs, MSG &msg);
std::optional<uint64_t> nextTimerDeadline();
void killTimersOf(HWND h);

// Calls the window's procedure (or fails quietly for a bad handle).
LRESULT deliver(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace winapi
