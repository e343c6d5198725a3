// The double-click rule (double_click.cpp).
#pragma once

#include <windows.h>

#include "host/host.h"
#include "user32/geometry.h"

namespace winapi {

// Records a press of the mouse aimed at window (null: at none) and says
// whether it is the second press of a double-click.
bool isSecondClick(const host::InputEvent &press, Point screen, HWND window);
// Forgets the last press recorded, as if it had not come yet: it is to be
// taken again (input.h's takeBackLastInput).
void forgetLastPress();

}  // namespace winapi
