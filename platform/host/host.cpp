// The one host the core talks to.  The start-up code (or a test) installs
// it before WinMain runs; a core call made with none installed is a bug in
// that code, reported on stderr, and ends the process.
#include "host/host.h"

#include <cstdio>
#include <cstdlib>

namespace host {

namespace {
Host *installed = nullptr;
}

Host &current() {
    if (!installed) {
        std::fputs("wheezle: no host installed before the first window call\n", stderr);
        std::exit(1);
    }
    return *installed;
}

void install(Host *host) { installed = host; }

}  // namespace host
