// The table of modules; see module.h.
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
