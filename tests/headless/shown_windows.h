// What the program's windows show, read window by window from the core
// (winapi::pictureOf): the headless host, like the page and Wayland, has
// only the desktop they are all composed into.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "user32/compositor.h"

namespace shown {

// The shown top-level windows, lowest first, as they are composed.
std::vector<const winapi::WindowPicture *> pictures();
// The uppermost shown window of this title, null for none.
const winapi::WindowPicture *titled(std::string_view title);
// The uppermost open popup menu, null for none.
const winapi::WindowPicture *openMenu();

}  // namespace shown
