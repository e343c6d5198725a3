// The SDL2 host (sdl_host.cpp): create() makes it, or says why it cannot.
#pragma once

#include "host/host.h"

#include <memory>
#include <string>

namespace host::sdl {

// The host, or null with the reason (one line) in error.
std::unique_ptr<Host> create(std::string &error);

}  // namespace host::sdl
