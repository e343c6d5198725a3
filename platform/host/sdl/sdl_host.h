// The SDL2 host (sdl_host.cpp): create() makes it, or says why it cannot.
#pragma once

#include "host/host.h"

#include <memory>
#include <string>

namespace host::sdl {

// How the start-up code asks the host to end the program (on a stop
// signal): fd becomes readable.  The host looks at it whenever it waits for
// input and before each tone, and sleeps on it beside the X connection;
// then it lets go of its windows and the audio device and calls end, which
// does not return.
struct StopRequests {
    int fd = -1;
    void (*end)() = nullptr;
};

// The host, or null with the reason (one line) in error.
std::unique_ptr<Host> create(std::string &error, StopRequests stop = {});

}  // namespace host::sdl
