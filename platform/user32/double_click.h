// The double-click rule (double_click.cpp).
#pragma once

#include <windows.h>

#include "host/host.h"
#include "user32/geometry.h"

namespace winapi {

// Records a press of the mouse aimed at window (null: at none) and says
// whether it is the second press of a double-click.
bool isSecondClick(const host::InputEvent &press, Point screen, HWND window);
// Whether the last press recorded would have been the second of a
// double-click had it been aimed at window: a menu opened by the first
// press may lie over the window by the second.
bool lastPressPairsAimedAt(HWND window);
// Forgets the last press recorded, as if it had not come yet: it is to be
// taken again (input.h's takeBackLastInput).
void forgetLastPress();

}  // namespace winapi
