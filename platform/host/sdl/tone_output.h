// Beep's output: SDL audio, opened for a tone and closed when idle.
//
// start() brings up SDL's audio subsystem; the host calls it once the
// first frame is on the screen (the first wait for input), since a sound
// server takes some milliseconds to connect to, and play() calls it if no
// one did.  play() opens the default output device if it is not open yet (16-bit,
// mono, 48 kHz and a 64-frame period, taking the rate and channel count the
// device prefers), gives the audio callback the tone and returns once the
// callback has taken the tone's last frame and the device has had the time
// to sound it: the caller continues when the note has been heard.
//
// After a tone the device stays open, playing silence, for kKeepOpenMs, so
// that a run of notes does not pay for opening each time; closeDeadline()
// tells the event loop when to call closeIfIdle().  An open SDL2 device
// wakes every period even when paused, and an idle program must not wake.
//
// On PulseAudio (and PipeWire's server for it) SDL2 asks the server to
// buffer a single period, and every scheduling hiccup of a millisecond is
// then a gap in the tone: a click.  Unless the user chose otherwise, the
// server is asked to keep kServerBufferMs ahead (PULSE_LATENCY_MSEC, read
// by libpulse for each stream), which costs a few milliseconds on a note
// that follows another within kKeepOpenMs and nothing on the first: a new
// stream starts playing as soon as it has been filled, which takes no time.
//
// Without audio (no driver, a device that cannot be opened, or one that
// goes away in the middle of a note) play() waits out the tone's length in
// silence and returns; the next tone tries the device again.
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
