// Ending on SIGINT, SIGTERM and SIGHUP (signals.cpp): the host's cue to
// let go of the desktop, and the end by the signal that came.
#pragma once

namespace startup {

// Catches the three signals (those not ignored at start).  Call once,
// before any other thread starts.
void catchStopSignals();

// Readable once one of them came, and from then on (nothing reads it); -1
// before catchStopSignals() or when it could not set up.
int stopSignalFd();

// Ends the process by the signal that came, with its default action, so
// that the parent sees which one ended it.
[[noreturn]] void endByStopSignal();

}  // namespace startup
