// The SDL2 host (sdl_host.cpp): create() makes it, or says why it cannot.
#pragma once

#include "host/host.h"

#include <poll.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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

// Something else the host's wait serves beside the display, on the
// program's thread (the accessibility bridge, atk_bridge.cpp): its
// descriptors are slept on with the X connection, so that an idle program
// still wakes only for what arrives.
class WaitPartner {
public:
    virtual ~WaitPartner() = default;
    // Before a sleep: appends what to watch, and shortens timeoutMs (-1:
    // none) to its own next deadline.
    virtual void prepare(std::vector<pollfd> &watched, int &timeoutMs) = 0;
    // After it, always: handles what is due, given its own entries back as
    // poll left them.
    virtual void dispatch(pollfd *watched, size_t count) = 0;
    // An input event of its own to report (a screen reader's press), if any.
    virtual bool takeEvent(InputEvent &event) = 0;
};

// Whether the host sleeps in poll(), so that a partner can be served (on
// X11; SDL's own wait on Wayland serves none).
bool servesPartners(const Host &host);
// The partner the host's wait serves from now on (null: none).  The host
// must be one create() made.
void serveAlso(Host &host, WaitPartner *partner);

}  // namespace host::sdl
