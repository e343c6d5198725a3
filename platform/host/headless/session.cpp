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

#include "host/headless/session.h"

#include <cstdio>

namespace headless {

Session::Session(HeadlessHost &host, std::function<int()> program) : host_(host) {
    host_.setYield([this] { yieldToTest(); });
    thread_ = std::thread([this, program = std::move(program)] {
        {
            std::unique_lock lock(mutex_);
            turn_.wait(lock, [this] { return programTurn_; });
        }
        int code = -1;
        try {
            code = program();
        } catch (const Stopped &) {
            code = -1;
        } catch (...) {
            std::fputs("headless session: the program threw\n", stderr);
            code = -2;
        }
        std::lock_guard lock(mutex_);
        exitCode_ = code;
        finished_ = true;
        programTurn_ = false;
        turn_.notify_all();
    });
    settle();
}

Session::~Session() {
    {
        std::unique_lock lock(mutex_);
        if (!finished_) {
            stopping_ = true;
            host_.stop();
            programTurn_ = true;
            turn_.notify_all();
            turn_.wait(lock, [this] { return finished_; });
        }
    }
    thread_.join();
    host_.setYield(nullptr);
}

void Session::settle() {
    std::unique_lock lock(mutex_);
    if (finished_) return;
    programTurn_ = true;
    turn_.notify_all();
    turn_.wait(lock, [this] { return !programTurn_; });
}

void Session::yieldToTest() {
    std::unique_lock lock(mutex_);
    programTurn_ = false;
    turn_.notify_all();
    turn_.wait(lock, [this] { return programTurn_ || stopping_; });
}

}  // namespace headless
