// A test's probe of the program's thread (tick_probe.cpp): a timer that
// reports its ticks.
#pragma once

#include <windows.h>

namespace winapi {

// Creates the probe's hidden window with a timer of intervalMs, whose every
// tick calls report with the ticks so far.  Call on the program's thread
// before WinMain, and only when a test asks for it.
void startTickProbe(UINT intervalMs, void (*report)(unsigned ticks));

}  // namespace winapi
