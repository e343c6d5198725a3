// The screen changing size while the program runs (screen_change.cpp).
#pragma once

namespace winapi {

// Called before the core waits for input: if the host's screen is no
// longer the size it was, moves the top-level windows onto the new one.
void followScreenChange();

}  // namespace winapi
