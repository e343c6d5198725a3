// BUTTON, the push-button class (button.cpp).
#pragma once

#include "user32/window.h"

namespace winapi {

// The built-in class record: name, styles, procedure and painting.
WindowClass buttonClass();

}  // namespace winapi
