// The program's own module (program_module.cpp): its embedded resources,
// registered on first use, which also makes it the executable's module.
// Kept apart from the module table (module.h) so that a binary with
// resources of its own, a test of the core say, need not link the
// program's image.
#pragma once

#include <windows.h>

namespace winapi {

HINSTANCE programInstance();

}  // namespace winapi
