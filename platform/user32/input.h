// Input from the host: raw events are queued as they arrive and turned
// into mouse and keyboard messages only when a message loop takes them,
// so that they go to the windows that exist at that moment (as the
// platform's input queue does).
#pragma once

#include <windows.h>

#include <optional>

#include "host/host.h"
#include "user32/geometry.h"

namespace winapi {

// Waits for the next host event (until the deadline, if any) after
// bringing the display up to date, and queues it; false when none came.
bool waitForInput(std::optional<uint64_t> deadlineMs);

// Turns queued raw events into the next input message; false when no
// queued event gave one.
bool takeInputMessage(MSG &msg);
// The same for a modal loop of the layer (a tracked menu, a window being
// moved) that works on loopWindow: keys go to it; the mouse goes to the
// capture, or to the top-level window under it without activating it, or
// over none to loopWindow; the loss of the keyboard becomes WM_CANCELMODE
// for loopWindow.
bool takeModalInputMessage(MSG &msg, HWND loopWindow);

// Puts the raw event of the last input message taken back at the head of
// the queue, to be taken again, aimed anew: a press that ended a menu goes
// on to the window under it.
void takeBackLastInput();

// The screen position of a mouse event.
Point screenPosition(const host::InputEvent &event);
// The top-level window a mouse event is over: the one of the surface the
// window system named, or else the uppermost in the core's stack.
HWND topLevelUnder(const host::InputEvent &event);

// Whether the keys that modify others are held, as the last event said.
bool shiftHeld();

}  // namespace winapi
