// Beep's output on SDL audio (tone_output.cpp).
#pragma once

#include "host/tone/tone.h"

#include <SDL_audio.h>
#include <SDL_mutex.h>

#include <chrono>
#include <cstdint>
#include <optional>

namespace host::sdl {

class ToneOutput {
public:
    static constexpr uint32_t kKeepOpenMs = 500;
    static constexpr int kRequestedRate = 48000;
    static constexpr int kRequestedPeriod = 64;
    static constexpr const char *kServerBufferMs = "5";

    // Settles the audio environment; called before SDL's audio subsystem
    // starts, while the process has no other threads.
    static void beforeAudioStarts();

    ToneOutput();
    ~ToneOutput();
    ToneOutput(const ToneOutput &) = delete;
    ToneOutput &operator=(const ToneOutput &) = delete;

    void start();
    // The audio driver in use, or "none"; after start().
    const char *driver() const;

    void play(uint32_t frequencyHz, uint32_t lengthMs);

    // When an idle open device should be closed, in SDL ticks (ms).
    std::optional<uint64_t> closeDeadline() const;
    void closeIfIdle(uint64_t nowMs);

private:
    using Clock = std::chrono::steady_clock;

    static void SDLCALL feed(void *self, Uint8 *stream, int bytes);
    bool open();
    void close();
    bool waitForLastFrame(Clock::time_point toneEnd);

    bool started_ = false;
    bool audioAvailable_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};
    SDL_sem *lastFrameTaken_ = nullptr;
    uint64_t idleSinceMs_ = 0;

    // Shared with the callback; changed only under SDL_LockAudioDevice.
    tone::Tone tone_;
    uint64_t nextFrame_ = 0;
    bool playing_ = false;
    uint32_t framesUpToLast_ = 0;    // of the period that ended the tone
    Clock::time_point lastFrameAt_;  // when the callback wrote that period
};

}  // namespace host::sdl
