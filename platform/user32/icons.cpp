// LoadIconA and LoadCursorA.
//
// LoadIconA finds an icon group of the module by name (without regard to
// case) or number and decodes the image closest to 32 x 32; it returns
// null when the module has no such icon or its data is malformed.  Loading
// the same icon again gives the same handle, and icons are never freed, as
// the platform's shared icons are not.  The only cursor is the standard
// arrow, LoadCursorA(NULL, IDC_ARROW); the host draws the pointer itself.
#include <memory>
#include <vector>

#include "kernel32/module.h"
#include "user32/icons.h"

namespace winapi {

namespace {

struct Icon {
    HINSTANCE instance = nullptr;
    resource::Name name;
    std::unique_ptr<host::Image> image;  // null for the arrow cursor
};

std::vector<Icon> &icons() {
    static std::vector<Icon> table = [] {
        std::vector<Icon> t;
        t.push_back(Icon{nullptr, resource::Name::of(uint16_t{32512}), nullptr});  // IDC_ARROW
        return t;
    }();
    return table;
}

HICON handleOf(size_t index) { return HICON(static_cast<LONG>(index + 1)); }

}  // namespace

const host::Image *iconImage(HICON icon) {
    auto &table = icons();
    if (!icon || icon.value > table.size()) return nullptr;
    return table[icon.value - 1].image.get();
}

}  // namespace winapi

using namespace winapi;

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    const resource::ResImage *resources = moduleResources(instance);
    if (!resources) return nullptr;
    resource::Name wanted = resource::Name::fromWin32(name);
    auto &table = icons();
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i].instance == instance && table[i].name.matches(wanted)) return handleOf(i);
    auto image = resource::loadIcon(*resources, wanted);
    if (!image) return nullptr;
    table.push_back(Icon{instance, wanted, std::make_unique<host::Image>(std::move(*image))});
    return handleOf(table.size() - 1);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (instance || !name || !IS_INTRESOURCE(name)) return nullptr;
    if (reinterpret_cast<uintptr_t>(name) != 32512) return nullptr;
    return handleOf(0);
}
