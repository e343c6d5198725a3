// The program's own module: its embedded resources.  Kept apart from the
// module table so that a binary with resources of its own (a test of the
// core) need not link the program's image.
#include "kernel32/module.h"
#include "resource/program_image.h"

namespace winapi {

HINSTANCE programInstance() {
    static const HINSTANCE instance = [] {
        HINSTANCE module = registerModule(resource::programImage());
        setExecutableModule(module);
        return module;
    }();
    return instance;
}

}  // namespace winapi
