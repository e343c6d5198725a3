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
#include "kernel32/module.h"

#include <memory>
#include <optional>
#include <vector>

namespace winapi {

namespace {

// Module handles start here so that they are not mistaken for small
// numbers such as a window's, and step like the platform's, by pages.
constexpr uint32_t kFirstModule = 0x400000;
constexpr uint32_t kModuleStep = 0x10000;

std::vector<std::optional<resource::ResImage>> &modules() {
    static std::vector<std::optional<resource::ResImage>> all;
    return all;
}

HINSTANCE &executable() {
    static HINSTANCE module = nullptr;
    return module;
}

}  // namespace

HINSTANCE executableModule() { return executable(); }

void setExecutableModule(HINSTANCE instance) { executable() = instance; }

HINSTANCE registerModule(resource::Bytes image) {
    auto &all = modules();
    all.push_back(resource::ResImage::parse(image));
    return HINSTANCE(static_cast<LONG>(kFirstModule + (all.size() - 1) * kModuleStep));
}

const resource::ResImage *moduleResources(HINSTANCE instance) {
    uint32_t value = instance.value;
    if (value < kFirstModule || (value - kFirstModule) % kModuleStep != 0) return nullptr;
    size_t index = (value - kFirstModule) / kModuleStep;
    auto &all = modules();
    if (index >= all.size() || !all[index]) return nullptr;
    return &*all[index];
}

}  // namespace winapi
