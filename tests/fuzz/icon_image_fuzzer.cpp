// The icon decoder (icon_image.cpp) on any bytes, on its own and through
// LoadIcon's look-up: a group naming the bytes as RT_ICON 1 must give
// exactly the picture the decoder gives.
#include "fixture_writer.h"
#include "image_walk.h"
#include "timed_run.h"

namespace {

fixture::ByteVector groupOfOne() {
    fixture::Writer out;
    out.u16(0);  // reserved
    out.u16(1);  // icons
    out.u16(1);
    for (uint8_t b : {32, 32, 16, 0}) out.u8(b);  // 32 x 32, 16 colours
    out.u16(1);                                   // planes
    out.u16(4);                                   // bits
    out.u32(0);                                   // bytes: not looked at
    out.u16(1);                                   // RT_ICON 1
    return out.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return fuzz::runTimed(data, size, [](resource::Bytes input) {
        auto decoded = resource::decodeIcon(input);
        fuzz::checkIcon(decoded);

        fixture::Writer out;
        fixture::writeEmptyResEntry(out);
        fixture::writeResEntry(out, {resource::kTypeIconGroup, {}}, {0, u"G"}, 0, groupOfOne());
        fixture::writeResEntry(out, {resource::kTypeIcon, {}}, {1, {}}, 0,
                               fixture::ByteVector(input.begin(), input.end()));
        auto image = resource::ResImage::parse(out.bytes);
        fuzz::expect(image.has_value(), "a well-formed image parses");
        auto loaded = resource::loadIcon(*image, resource::Name::of("g"));
        fuzz::expect(loaded.has_value() == decoded.has_value() && (!loaded || loaded->pixels == decoded->pixels),
                     "LoadIcon's look-up gives the picture the decoder gives");
    });
}
