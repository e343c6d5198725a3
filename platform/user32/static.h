// STATIC, the class of text and icon labels (static.cpp).
#pragma once

#include "user32/window.h"

namespace winapi {

// The built-in class record: name, styles, procedure and painting.
WindowClass staticClass();

}  // namespace winapi
