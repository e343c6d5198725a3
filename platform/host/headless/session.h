// Runs a blocking program (WinMain, say) against a HeadlessHost from a
// test, handing control back and forth strictly: while the program runs
// the test waits, and while the test runs the program is parked inside the
// host's waitEvent.  So a test reads linearly:
//     host.click(p); session.settle(); EXPECT_...;
// settle() lets the program run until it waits for input with none left
// (or ends).  Between settles the test may call the program's windowing
// API too (PostMessageA, GetWindowRect, ...): the program is not running.
// A program still running when the session is destroyed is ended by
// throwing headless::Stopped out of its wait.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "host/headless/headless_host.h"

namespace headless {

class Session {
public:
    // Starts the program on its own thread and settles.
    Session(HeadlessHost &host, std::function<int()> program);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    void settle();
    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }

private:
    void yieldToTest();  // on the program's thread

    HeadlessHost &host_;
    std::mutex mutex_;
    std::condition_variable turn_;
    bool programTurn_ = false;
    bool finished_ = false;
    bool stopping_ = false;
    int exitCode_ = 0;
    std::thread thread_;
};

}  // namespace headless
