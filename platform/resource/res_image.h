// The .res image (res_image.cpp).
#pragma once

#include <optional>
#include <vector>

#include "resource/names.h"

namespace resource {

struct Entry {
    Name type;
    Name name;
    uint16_t language = 0;
    Bytes data;
};

// The .res image: a sequence of entries, each a RESOURCEHEADER followed by
// its data, both DWORD-aligned; the first entry is the empty one windres
// writes.
class ResImage {
public:
    static std::optional<ResImage> parse(Bytes image);
    // The first entry of that type and name, any language.
    std::optional<Bytes> find(const Name &type, const Name &name) const;
    const std::vector<Entry> &entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace resource
