// The .res image: the file windres writes, a run of entries, each a
// RESOURCEHEADER and the resource's data.
//
// An entry is DataSize and HeaderSize (DWORDs), TYPE and NAME (each 0xFFFF
// and a WORD, or a zero-terminated UTF-16 string), padding to a DWORD,
// DataVersion, MemoryFlags, LanguageId, Version and Characteristics; the
// data starts HeaderSize bytes after the entry and the next entry at the
// following DWORD boundary.  The image opens with an empty entry (type 0,
// name 0, no data), which tells a 32-bit image from a 16-bit one.  Any entry
// that does not fit the image fails the whole parse: a half-read image
// would give look-ups that succeed or fail by accident.
#include "resource/res_image.h"
#include "resource/byte_reader.h"
#include "resource/names.h"

namespace resource {

namespace {

// DataSize, HeaderSize, two ordinals and the fixed fields after the names.
constexpr uint32_t kSmallestHeader = 4 + 4 + 4 + 4 + 16;

bool isEmptyEntry(const Entry &entry) {
    return entry.type.isNumber && entry.type.number == 0 && entry.name.isNumber && entry.name.number == 0 &&
           entry.data.empty();
}

// One entry starting at `start`; on success `next` is where the following
// entry starts (the image's size after the last one).
std::optional<Entry> parseEntry(Bytes image, size_t start, size_t &next) {
    ByteReader header(image.subspan(start));
    uint32_t dataSize = header.u32();
    uint32_t headerSize = header.u32();
    Entry entry;
    entry.type = readNameOrOrdinal(header);
    entry.name = readNameOrOrdinal(header);
    header.alignTo(4);
    header.u32();  // DataVersion
    header.u16();  // MemoryFlags
    entry.language = header.u16();
    header.u32();  // Version
    header.u32();  // Characteristics
    if (!header.ok()) return std::nullopt;
    // The fields read must lie inside the header, and the data must start
    // DWORD-aligned as the format promises.
    if (headerSize < kSmallestHeader || headerSize < header.offset() || headerSize % 4 != 0) return std::nullopt;

    size_t left = image.size() - start;
    if (headerSize > left || dataSize > left - headerSize) return std::nullopt;
    entry.data = image.subspan(start + headerSize, dataSize);

    size_t dataEnd = start + headerSize + dataSize;
    size_t padding = (4 - dataEnd % 4) % 4;
    // The last entry's padding may be missing or cut short; any other entry
    // must be followed by its whole padding.
    next = padding <= image.size() - dataEnd ? dataEnd + padding : image.size();
    return entry;
}

}  // namespace

std::optional<ResImage> ResImage::parse(Bytes image) {
    ResImage result;
    size_t offset = 0;
    while (offset < image.size()) {
        size_t next = 0;
        auto entry = parseEntry(image, offset, next);
        if (!entry) return std::nullopt;
        if (result.entries_.empty() && !isEmptyEntry(*entry)) return std::nullopt;
        result.entries_.push_back(std::move(*entry));
        offset = next;
    }
    if (result.entries_.empty()) return std::nullopt;
    return result;
}

std::optional<Bytes> ResImage::find(const Name &type, const Name &name) const {
    for (const Entry &entry : entries_) {
        if (entry.type.matches(type) && entry.name.matches(name)) return entry.data;
    }
    return std::nullopt;
}

}  // namespace resource
