// The web host (web_host.cpp): the Win32 core in a browser page.
#pragma once

#include "host/host.h"

#include <memory>

namespace host::web {

std::unique_ptr<Host> create();

}  // namespace host::web
