// Tones to a PulseAudio or PipeWire server through libpulse
// (pulse_output.cpp).
#pragma once

#include "host/host.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>

struct pa_context;
struct pa_mainloop;
struct pa_stream;

namespace host::sdl {

class PulseOutput {
public:
    static constexpr uint32_t kRate = 48000;
    static constexpr uint32_t kKeepStreamMs = 500;

    PulseOutput() = default;
    ~PulseOutput();
    PulseOutput(const PulseOutput &) = delete;
    PulseOutput &operator=(const PulseOutput &) = delete;

    // Starts connecting without waiting for the server's answer; true when
    // a server took the connection (or may still, over the network).
    bool connectEarly();
    bool connected() const { return context_ != nullptr; }

    enum class Outcome {
        Heard,        // played, and the call returned once it was heard
        Silent,       // a server was there but the tone could not be played
                      // whole; the call returned by the tone's end and
                      // kGiveUpAfterEnd
        Unreachable,  // no server took the connection; nothing waited
    };
    // Plays the samples at their rate (a stream made at another rate is
    // made anew).
    Outcome play(const host::ToneSamples &tone, std::chrono::steady_clock::time_point toneEnd);

    // When the idle stream should be given back, in SDL ticks (ms).
    std::optional<uint64_t> closeDeadline() const;
    void closeIfIdle(uint64_t nowMs);

private:
    using Clock = std::chrono::steady_clock;

    enum class Readiness { Ready, NoServer, NoAnswer };
    Readiness ensureContext(Clock::time_point deadline);
    bool ensureStream(uint32_t rate, Clock::time_point deadline);
    bool write(const host::ToneSamples &tone);
    // Waits for the server to play the stream out: until giveUp for a
    // server that says nothing, until latest at most for one that answers.
    bool drain(Clock::time_point giveUp, Clock::time_point latest);
    std::chrono::microseconds stillToBeHeard(Clock::time_point deadline);
    void dropStream();
    void disconnect();

    // Runs the loop until done() holds, the context or stream fails, the
    // deadline passes or the loop has woken mostWakeUps times; true when
    // done() held.
    template <typename Done> bool runUntil(Done done, Clock::time_point deadline, int mostWakeUps = INT_MAX);
    bool failed() const;

    pa_mainloop *loop_ = nullptr;
    pa_context *context_ = nullptr;
    pa_stream *stream_ = nullptr;
    uint32_t streamRate_ = 0;
    uint64_t idleSinceMs_ = 0;
};

}  // namespace host::sdl
