// The dialog class, #32770, whose procedure is the default dialog procedure
// (dialog.cpp).
#pragma once

#include "user32/window.h"

namespace winapi {

// The built-in class record: name, styles, procedure and painting.
WindowClass dialogClass();

}  // namespace winapi
