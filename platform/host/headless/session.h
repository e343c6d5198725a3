// A program run on the headless host from a test (session.cpp).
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
