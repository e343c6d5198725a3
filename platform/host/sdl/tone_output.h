// Beep's output (tone_output.cpp): a PulseAudio or PipeWire server through
// libpulse, else SDL audio.
#pragma once

#include "host/host.h"
#include "host/sdl/pulse_output.h"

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

    ToneOutput();
    ~ToneOutput();
    ToneOutput(const ToneOutput &) = delete;
    ToneOutput &operator=(const ToneOutput &) = delete;

    void start();
    // The way tones go, or "none"; after start().
    const char *driver() const;

    // The rate the next tone is to be made at: the server's stream rate,
    // or the rate SDL's device took.
    uint32_t rate();
    // True when the tone was heard; false when it was a silence of its
    // length.
    bool play(const host::ToneSamples &tone);

    // When an idle open device should be closed, in SDL ticks (ms).
    std::optional<uint64_t> closeDeadline() const;
    void closeIfIdle(uint64_t nowMs);

private:
    using Clock = std::chrono::steady_clock;
    enum class Route {
        PulseThenSdl,  // no driver chosen: the server, else what SDL finds
        PulseOnly,     // SDL_AUDIODRIVER=pulseaudio
        SdlOnly,       // any other SDL_AUDIODRIVER
    };

    static void SDLCALL feed(void *self, Uint8 *stream, int bytes);
    bool startSdl();
    // Opens SDL's device at the rate it prefers, or at exactly this one.
    bool open(std::optional<uint32_t> rate = std::nullopt);
    void close();
    bool waitForLastFrame(Clock::time_point toneEnd);
    bool playThroughSdl(const host::ToneSamples &tone, Clock::time_point toneEnd);

    Route route_;
    bool started_ = false;
    PulseOutput pulse_;
    bool sdlAudio_ = false;  // SDL's audio subsystem is up
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};
    SDL_sem *lastFrameTaken_ = nullptr;
    uint64_t idleSinceMs_ = 0;
    bool noDeviceForThisTone_ = false;  // rate() found none: play() asks no more

    // Shared with the callback; changed only under SDL_LockAudioDevice.
    std::span<const int16_t> tone_;  // the caller's, while play() waits
    uint64_t nextFrame_ = 0;
    bool playing_ = false;
    uint32_t framesUpToLast_ = 0;    // of the period that ended the tone
    Clock::time_point lastFrameAt_;  // when the callback wrote that period
};

}  // namespace host::sdl
