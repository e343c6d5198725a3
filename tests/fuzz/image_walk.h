// What the layer does with the resources it reads, for the fuzz targets to
// run on whatever a reader accepted: every promise the layer relies on is
// checked with fuzz::expect, so a reader that accepts what it should not
// shows up as a crash even when nothing is read out of bounds.
#pragma once

#include <cstdint>
#include <optional>

#include "host/host.h"
#include "resource/resources.h"

namespace fuzz {

// A decoded icon is a picture the compositor may draw: 1 to 256 pixels
// each way, one pixel value for each.
void checkIcon(const std::optional<host::Image> &icon);

// Every entry of the image as the layer meets it: found again by its type
// and name (and by the string a program would pass for that name), dialogs
// parsed and the first few of them played (dialog_player.h), icon groups
// looked up as LoadIcon does, icon images decoded.
void walkImage(const resource::ResImage &image, uint8_t variant);

}  // namespace fuzz
