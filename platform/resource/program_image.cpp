// The program's own resources: the .res image that windres compiled from
// res/WHEEZLE.rc, embedded in the binary by the build.
//
// Use it with the readers of resources.h:
//     auto image = resource::ResImage::parse(resource::programImage());
// The bytes live as long as the program.  The image is whatever windres
// wrote, unchecked: parse() decides whether it is usable, and a bad image
// gives failed look-ups, not a crash.  A binary that needs no resources
// (a unit test of the core, say) does not link this library and supplies
// its own bytes instead.
//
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
