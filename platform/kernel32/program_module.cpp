/*
 * Registers the embedded image once, through a function-local static, and returns that same handle
 * on later calls.
 */
#include "kernel32/program_module.h"

#include "kernel32/module.h"
#include "resource/program_image.h"

namespace winapi {

HINSTANCE programInstance() {
    static const HINSTANCE instance = [] {
        HINSTANCE module = registerModule(resource::programImage());
        // Lets a null instance stand for this module.
        setExecutableModule(module);
        return module;
    }();
    return instance;
}

}  // namespace winapi
