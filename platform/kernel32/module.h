// Modules, what an HINSTANCE stands for here (module.cpp).
#pragma once

#include <windows.h>

#include "resource/resources.h"

namespace winapi {

// The bytes must live as long as the module is used.
HINSTANCE registerModule(resource::Bytes image);
// Null for a handle that is no module or a module without resources.
const resource::ResImage *moduleResources(HINSTANCE instance);
// The module a null instance stands for (null while there is none).
HINSTANCE executableModule();
void setExecutableModule(HINSTANCE instance);

}  // namespace winapi
