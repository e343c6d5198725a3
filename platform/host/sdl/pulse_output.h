// Tones straight to a PulseAudio server (pulse_output.cpp), over its
// native protocol on a local socket.
#pragma once

#include "host/tone/tone.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::sdl {

// What a tone's way to the server cost, for the host's trace.
struct ToneTimes {
    using Clock = std::chrono::steady_clock;
    Clock::time_point called;         // play() entered
    Clock::time_point opened;         // connection and stream ready
    Clock::time_point firstHandedOn;  // the tone's first sample on its way to the server
};

class PulseOutput {
public:
    static constexpr uint32_t kRate = 48000;
    static constexpr uint32_t kKeepStreamMs = 500;

    PulseOutput() = default;
    ~PulseOutput();
    PulseOutput(const PulseOutput &) = delete;
    PulseOutput &operator=(const PulseOutput &) = delete;

    // The sockets the configuration names, in the order to try them; empty
    // when it names only servers this client cannot reach (over TCP).
    static std::vector<std::string> socketPaths();

    // Connects and introduces itself without waiting for the answer; true
    // when a server took the connection.
    bool connectEarly();
    bool connected() const { return fd_ >= 0; }

    enum class Outcome {
        Heard,        // played, and the call returned once it was heard
        Silent,       // a server was there but the tone could not be played
                      // whole; the call returned at the tone's end
        Unreachable,  // no server took the connection; nothing waited
                      // (a server that took it but does not answer is
                      // Silent)
    };
    Outcome play(const tone::Tone &tone, std::chrono::steady_clock::time_point toneEnd, ToneTimes &times);

    // When the idle stream should be given back, in SDL ticks (ms).
    std::optional<uint64_t> closeDeadline() const;
    void closeIfIdle(uint64_t nowMs);

private:
    using Clock = std::chrono::steady_clock;

    struct Frame {
        uint32_t channel = 0;
        std::vector<uint8_t> payload;
    };
    struct Answer {
        bool ok = false;
        std::vector<uint8_t> body;  // after the command and tag words
    };

    bool connectTo(const std::string &path);
    void disconnect();
    enum class Readiness { Ready, NoServer, NoAnswer };
    Readiness ensureReady(Clock::time_point deadline);
    bool ensureStream(Clock::time_point deadline);
    void deleteStream();
    bool send(const std::vector<uint8_t> &bytes, Clock::time_point deadline);
    bool send(const uint8_t *bytes, size_t length, Clock::time_point deadline);
    bool sendSamples(const int16_t *samples, uint32_t count, Clock::time_point deadline);
    // The next frame, or false on a closed connection or the deadline.
    bool receive(Frame &frame, Clock::time_point deadline);
    // Handles what the server says unasked; false for a frame that is not
    // such a notice (a reply).
    bool handleNotice(const Frame &frame);
    std::optional<Answer> await(uint32_t tag, Clock::time_point deadline);
    // Reads what arrived while idle; false when the connection is gone.
    bool catchUp();
    std::optional<std::chrono::microseconds> stillToBeHeard(Clock::time_point deadline);

    int fd_ = -1;
    uint32_t nextTag_ = 1;
    uint32_t syncGroup_ = 0;
    std::vector<uint32_t> introduction_;  // tags of the unanswered hello
    std::vector<uint8_t> incoming_;
    std::optional<uint32_t> stream_;
    int64_t mayWrite_ = 0;  // bytes the server asked for, less what was sent
    uint64_t idleSinceMs_ = 0;
    std::vector<int16_t> scratch_;
};

}  // namespace host::sdl
