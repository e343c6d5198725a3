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

// Calls the window's procedure (or fails quietly for a bad handle).
LRESULT deliver(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace winapi
