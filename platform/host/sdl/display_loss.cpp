// The end when the display server goes away, for X11 and Wayland alike.
//
// A program sounding a tone, or one stalled in the audio device, talks to
// no display server and would not notice that its server went away; so a
// thread sleeps on the connection until it hangs up, and ends the process
// with one line and status 1.  The end is _exit(): at that point other
// threads (the audio device's) still run, and nothing is left to tidy up
// that the end of the process does not release.

#include "host/sdl/display_loss.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>  // program_invocation_short_name

namespace host::sdl {

void endForLostDisplay(const std::string &what) {
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) {
        for (;;) pause();  // another finder is ending the process
    }
    const std::string line =
        std::string(program_invocation_short_name) + ": lost the " + what + " (killed or shut down)\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    _exit(1);
}

HangUpWatch::HangUpWatch(int connection, std::string what) : what_(std::move(what)) {
    if (connection < 0 || pipe2(wake_, O_CLOEXEC) != 0) return;
    thread_ = std::thread([this, connection] { watch(connection); });
}

HangUpWatch::~HangUpWatch() {
    if (thread_.joinable()) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wake_[1], &byte, 1);
        thread_.join();
    }
    for (int end : wake_)
        if (end >= 0) close(end);
}

void HangUpWatch::watch(int connection) {
    // No events asked for on the connection: only a hang-up or an error
    // wakes this thread, never the traffic the main thread reads.
    pollfd fds[2] = {{connection, 0, 0}, {wake_[0], POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (fds[0].revents & (POLLHUP | POLLERR)) endForLostDisplay(what_);
    }
}

}  // namespace host::sdl
