// The program's own resources, embedded in the binary (program_image.cpp).
#pragma once

#include "resource/resources.h"

namespace resource {

Bytes programImage();

}  // namespace resource
