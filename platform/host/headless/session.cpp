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
