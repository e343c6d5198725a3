// The .res image reader (res_image.cpp) on any bytes: what it accepts is
// walked as the layer walks a module's resources (image_walk.h).
#include "image_walk.h"
#include "timed_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return fuzz::runTimed(data, size, [](resource::Bytes input) {
        auto image = resource::ResImage::parse(input);
        if (!image) return;
        for (const resource::Entry &entry : image->entries()) {
            fuzz::expect(entry.data.data() >= input.data() &&
                             entry.data.data() + entry.data.size() <= input.data() + input.size(),
                         "an entry's data lies inside the image");
        }
        fuzz::walkImage(*image, static_cast<uint8_t>(input.size()));
    });
}
