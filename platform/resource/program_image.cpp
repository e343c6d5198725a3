// The embedded .res image; the build writes its bytes, as a list of C++
// integer literals, into program_image_bytes.inc whenever the .res changes.
#include "resource/program_image.h"

namespace resource {

namespace {

constexpr uint8_t kProgramImage[] = {
#include "program_image_bytes.inc"
};

}  // namespace

Bytes programImage() { return Bytes(kProgramImage, sizeof kProgramImage); }

}  // namespace resource
