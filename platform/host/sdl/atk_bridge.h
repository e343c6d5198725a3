// The core's accessible tree on the AT-SPI accessibility bus, through ATK
// and its bridge (atk_bridge.cpp).
#pragma once

#include <memory>

#include "host/sdl/sdl_host.h"

namespace host::sdl {

// The bridge, served from the host's wait from now on; null, and nothing
// of it running, where no accessibility bus is to be found (no session
// bus, NO_AT_BRIDGE=1) or the host cannot serve it.  Destroy it before the
// host.
std::unique_ptr<WaitPartner> startAccessibility(Host &host);

}  // namespace host::sdl
