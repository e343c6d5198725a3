// Icons and cursors: the table behind HICON and HCURSOR.
#pragma once

#include <windows.h>

#include "host/host.h"

namespace winapi {

// The picture of an icon, null for a handle that names none (or a cursor).
const host::Image *iconImage(HICON icon);

}  // namespace winapi
