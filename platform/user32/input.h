// Input from the host: raw events are queued as they arrive and turned
// into mouse and keyboard messages only when the message loop takes them,
// so that they go to the windows that exist at that moment (as the
// platform's input queue does).  Modal loops of the layer (menus, moving a
// window) take raw events directly (message_queue.h's nextModalInput).
#pragma once

#include <windows.h>

#include <optional>

#include "host/host.h"
#include "user32/geometry.h"

namespace winapi {

// Waits for the next host event (until the deadline, if any) after
// bringing the display up to date, and queues it; false when none came.
bool waitForInput(std::optional<uint64_t> deadlineMs);

// The next queued raw event, if any.
std::optional<host::InputEvent> takeRawEvent();
// Puts an event back at the front, for the message loop to handle.
void pushBackRawEvent(const host::InputEvent &event);

// The events that every modal loop of the layer answers alike: a frame to
// present again, a close request (left for the message loop, after the
// loop has ended) and the loss of the keyboard.  True when the loop must
// end.
bool endsModalLoop(const host::InputEvent &event);

// Turns queued raw events into the next input message; false when no
// queued event gave one.
bool takeInputMessage(MSG &msg);

// The screen position of a mouse event.
Point screenPosition(const host::InputEvent &event);
// The top-level window a mouse event is over: the one of the surface the
// window system named, or else the uppermost in the core's stack.
HWND topLevelUnder(const host::InputEvent &event);

// Whether the keys that modify others are held, as the last event said.
bool shiftHeld();

}  // namespace winapi
