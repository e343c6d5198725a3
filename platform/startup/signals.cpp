// Ending on a stop signal: SIGINT (Ctrl+C in a terminal), SIGTERM and
// SIGHUP.
//
// The handler only notes which signal came and writes a byte to a pipe of
// its own (the self-pipe): both are safe in a signal handler, whatever the
// program was doing when the signal came (sounding a tone, in a dialog's
// modal loop, inside Xlib).  The host sleeps on the pipe's read end beside
// its display connection; once it is readable, the host lets go of its
// windows and the audio device and calls endByStopSignal(), which restores
// the signal's default action and raises it again, so that the parent sees
// which signal ended the program (a shell: status 128 + N).
//
// Should the host not come round to it in time (a tone still sounding, a
// display whose connection the host does not sleep on, or one still being
// connected to), a guard thread started here ends the process the same way
// kGrace after the signal, without the tidy-up: the X server and the sound
// server release what a vanished client held.  The handler is one-shot: a
// second signal of the same kind ends the process at once.
//
// Signals ignored when the program starts (SIGHUP under nohup, SIGINT for
// a background job of a non-interactive shell) stay ignored, as for any
// program.  Without a pipe every signal keeps its default action.

#include "startup/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace startup {

namespace {

constexpr auto kGrace = std::chrono::milliseconds(600);
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

int pipeEnds[2] = {-1, -1};
// Lock-free, so safe to write from the handler and read from any thread.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void noteStopSignal(int signal) {
    const int saved = errno;
    int none = 0;
    caught.compare_exchange_strong(none, signal);
    const char byte = 1;
    // A full pipe already says it; nothing else can go wrong here.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void guard() {
    pollfd stop{pipeEnds[0], POLLIN, 0};
    while (poll(&stop, 1, -1) < 0 && errno == EINTR) {}
    std::this_thread::sleep_for(kGrace);
    endByStopSignal();
}

}  // namespace

void catchStopSignals() {
    if (pipeEnds[0] >= 0 || pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // Calls interrupted in other code carry on; poll() and the host's
    // sleeps return early, which is what wakes them.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : kStopSignals) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
    std::thread(guard).detach();
}

int stopSignalFd() { return pipeEnds[0]; }

void endByStopSignal() {
    const int signal = caught.load() ? caught.load() : SIGTERM;
    struct sigaction fallBack {};
    fallBack.sa_handler = SIG_DFL;
    sigemptyset(&fallBack.sa_mask);
    sigaction(signal, &fallBack, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);  // the default action of all three ends the process
}

}  // namespace startup
