// The thread's queue of posted messages and the quit flag, and delivery
// to window procedures (message_queue.cpp).
#pragma once

#include <windows.h>

namespace winapi {

void postToQueue(const MSG &msg);
bool takePosted(MSG &msg);
void forgetPostedFor(HWND h);

void setQuit(int exitCode);
bool takeQuit(int &exitCode);

// For the layer's own modal loops (a tracked menu, a window being moved,
// working on loopWindow): true with the next input message for the loop
// (input.h's takeModalInputMessage), waiting for it; false once a posted
// message, or a timer that fell due, has been delivered to its window
// meanwhile, as the platform's loops deliver them, so that the loop looks
// again at what it works on.  The quit flag is left for the loops outside.
bool nextModalMessage(MSG &msg, HWND loopWindow);
// The input messages that end every modal loop of the layer alike:
// WM_CANCELMODE, and the host's request to close a window (WM_SYSCOMMAND),
// which is put back to be taken once the loop has ended.  True for them.
bool endsModalLoop(const MSG &msg);

// Calls the window's procedure (or fails quietly for a bad handle).
LRESULT deliver(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace winapi
