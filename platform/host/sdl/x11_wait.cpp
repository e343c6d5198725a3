// Waiting for input on X11 without SDL's wake-up messages, and the end when
// the X server goes away.
//
// SDL2's own wait sends, once anything arrives, a message to one of the
// program's windows over a second X connection.  When that input makes the
// core destroy the very window (a dialog's "ok", the icon's close), the
// server may see the destruction first; the message then fails with
// BadWindow, which Xlib reports when that connection is next used (at the
// latest when SDL closes it on exit) by ending the process with status 1.
// So on X11 the host pumps SDL's events itself and sleeps in poll() on the
// X connection between them: no messages, no wake-ups while idle.
//
// A lost X server (killed, or shut down) ends the process with one line on
// stderr and status 1, as Xlib's own handler does, with two differences:
// Xlib words its line after errno, which by then may be left over from
// anything (a tone's timed wait made it "fatal IO error 110 (Connection
// timed out)", on two lines); and Xlib finds out only when the program next
// talks to the server, while a program sounding a tone, or one stalled in
// the audio device, does not.  So the end comes from whichever notices
// first: Xlib's I/O error handler (ours), or a thread that sleeps on the
// connection until it hangs up.  The end is _exit(): at that point other
// threads (the audio device's) still run, and nothing is left to tidy up
// that the end of the process does not release.

#include "host/sdl/x11_wait.h"

#include <SDL_syswm.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>  // program_invocation_short_name
#include <string>

namespace host::sdl {

namespace {

std::string lostServer;  // the display's name, set before any loss can be reported

[[noreturn]] void endForLostServer() {
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) {
        for (;;) pause();  // the other finder is ending the process
    }
    const std::string line =
        std::string(program_invocation_short_name) + ": lost the X server " + lostServer + " (killed or shut down)\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    _exit(1);
}

int whenXlibFindsOut(Display *) { endForLostServer(); }

}  // namespace

int x11ConnectionOf(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

X11LossWatch::X11LossWatch(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    lostServer = DisplayString(info.info.x11.display);
    XSetIOErrorHandler(whenXlibFindsOut);
    if (pipe2(wake_, O_CLOEXEC) != 0) return;
    thread_ = std::thread([this, connection = ConnectionNumber(info.info.x11.display)] { watch(connection); });
}

X11LossWatch::~X11LossWatch() {
    if (thread_.joinable()) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wake_[1], &byte, 1);
        thread_.join();
    }
    for (int end : wake_)
        if (end >= 0) close(end);
}

void X11LossWatch::watch(int connection) {
    // No events asked for on the connection: only a hang-up or an error
    // wakes this thread, never the traffic the main thread reads.
    pollfd fds[2] = {{connection, 0, 0}, {wake_[0], POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (fds[0].revents & (POLLHUP | POLLERR)) endForLostServer();
    }
}

}  // namespace host::sdl
