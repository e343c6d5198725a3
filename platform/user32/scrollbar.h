// SCROLLBAR, the scroll-bar control class (scrollbar.cpp).
#pragma once

#include "user32/window.h"

namespace winapi {

// The built-in class record: name, styles, procedure and painting.
WindowClass scrollBarClass();

// Auto-repeat of a held arrow or trough: the first repeat comes after the
// first delay, the next ones at the interval.
constexpr UINT kScrollFirstDelayMs = 300;
constexpr UINT kScrollRepeatMs = 50;

}  // namespace winapi
