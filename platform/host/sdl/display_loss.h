// Ending the program when its display server goes away (display_loss.cpp).
#pragma once

#include <string>
#include <thread>

namespace host::sdl {

// Ends the process with one line on stderr, "lost the WHAT (killed or shut
// down)", and status 1.  Safe from any thread; the first caller ends it.
[[noreturn]] void endForLostDisplay(const std::string &what);

// While it lives, a hang-up on the connection fd ends the process through
// endForLostDisplay(what), however busy the program's own thread is.
class HangUpWatch {
public:
    HangUpWatch(int connection, std::string what);
    ~HangUpWatch();
    HangUpWatch(const HangUpWatch &) = delete;
    HangUpWatch &operator=(const HangUpWatch &) = delete;

private:
    void watch(int connection);

    std::string what_;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace host::sdl
