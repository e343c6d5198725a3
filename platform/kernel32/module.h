// Modules: what an HINSTANCE stands for here.  A module is a .res image
// (the resources windres compiled); LoadIconA and DialogBoxParamA look
// their resources up in the module the handle names.
//
//     HINSTANCE program = winapi::programInstance();   // the program's own
//     HINSTANCE other = winapi::registerModule(bytes); // e.g. a test's image
//
// programInstance() (program_module.h) is the program's embedded image
// (resource::programImage(), from winapi_program_resources), registered on
// first use; the start-up code passes it to WinMain.  An image that does not parse
// still gives a module, one without resources: every look-up in it fails.
// A handle that names no module finds no resources either.
//
// A null instance stands for the executable's own module, as on the
// platform (DialogBoxParamA(NULL, ...)): the program's, once
// programInstance() has been called (the start-up code calls it before
// WinMain); before that it names none.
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
