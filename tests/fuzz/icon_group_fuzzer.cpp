// The icon-group reader (icon_group.cpp) on any bytes, and LoadIcon's
// look-up through the group: the entry closest to 32 x 32, then its
// RT_ICON, here the program's own two images (1 and 2) or none.
#include "fixture_writer.h"
#include "image_walk.h"
#include "resource/program_image.h"
#include "timed_run.h"

namespace {

constexpr size_t kEntrySize = 14;  // GRPICONDIRENTRY
constexpr size_t kHeaderSize = 6;  // GRPICONDIR

// The empty entry and the program's icon images, written once.
const fixture::ByteVector &imagesPart() {
    static const fixture::ByteVector bytes = [] {
        fixture::Writer out;
        fixture::writeEmptyResEntry(out);
        auto program = resource::ResImage::parse(resource::programImage());
        for (uint16_t id : {1, 2}) {
            auto data = program->find(resource::Name::of(resource::kTypeIcon), resource::Name::of(id));
            fixture::writeResEntry(out, {resource::kTypeIcon, {}}, {id, {}}, 0,
                                   fixture::ByteVector(data->begin(), data->end()));
        }
        return out.bytes;
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return fuzz::runTimed(data, size, [](resource::Bytes input) {
        auto entries = resource::parseIconGroup(input);
        if (entries)
            fuzz::expect(kHeaderSize + entries->size() * kEntrySize <= input.size(),
                         "every entry was read from the group");

        fixture::Writer out;
        out.append(imagesPart());
        fixture::writeResEntry(out, {resource::kTypeIconGroup, {}}, {0, u"G"}, 0,
                               fixture::ByteVector(input.begin(), input.end()));
        auto image = resource::ResImage::parse(out.bytes);
        fuzz::expect(image.has_value(), "a well-formed image parses");
        auto icon = resource::loadIcon(*image, resource::Name::of("G"));
        fuzz::checkIcon(icon);
        if (icon) fuzz::expect(entries && !entries->empty(), "an icon comes only through a group that parses");
    });
}
