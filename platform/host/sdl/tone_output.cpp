#include "host/sdl/tone_output.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace host::sdl {

using namespace std::chrono_literals;

namespace {

// How long past a tone's end a silent callback is taken for a stalled or
// vanished device rather than for scheduling jitter.
constexpr auto kStallSlice = 20ms;
constexpr auto kGiveUpAfterEnd = 250ms;

int toMs(std::chrono::steady_clock::duration d) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
    return ms < 1 ? 1 : int(ms);
}

}  // namespace

ToneOutput::ToneOutput() : lastFrameTaken_(SDL_CreateSemaphore(0)) {}

void ToneOutput::beforeAudioStarts() { setenv("PULSE_LATENCY_MSEC", kServerBufferMs, 0); }

ToneOutput::~ToneOutput() {
    close();
    if (lastFrameTaken_) SDL_DestroySemaphore(lastFrameTaken_);
}

void ToneOutput::start() {
    if (started_) return;
    started_ = true;
    // Without audio every tone is a silence of its length.
    audioAvailable_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

const char *ToneOutput::driver() const {
    const char *name = audioAvailable_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "none";
}

void SDLCALL ToneOutput::feed(void *userdata, Uint8 *stream, int bytes) {
    auto *self = static_cast<ToneOutput *>(userdata);
    if (!self->playing_) {
        std::memset(stream, 0, size_t(bytes));
        return;
    }
    const int channels = self->have_.channels;
    const auto frames = uint32_t(bytes / (2 * channels));
    tone::fill(self->tone_, self->nextFrame_, reinterpret_cast<int16_t *>(stream), frames, channels);
    self->nextFrame_ += frames;
    if (self->nextFrame_ >= self->tone_.frames) {
        self->playing_ = false;
        self->framesUpToLast_ = uint32_t(frames - (self->nextFrame_ - self->tone_.frames));
        self->lastFrameAt_ = Clock::now();
        SDL_SemPost(self->lastFrameTaken_);
    }
}

bool ToneOutput::open() {
    if (device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) close();  // it went away while idle
    if (device_) return true;
    start();
    if (!audioAvailable_ || !lastFrameTaken_) return false;
    SDL_AudioSpec want{};
    want.freq = kRequestedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kRequestedPeriod;
    want.callback = feed;
    want.userdata = this;
    playing_ = false;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    return device_ != 0;
}

void ToneOutput::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    playing_ = false;
}

bool ToneOutput::waitForLastFrame(Clock::time_point toneEnd) {
    const Clock::time_point giveUp = toneEnd + kGiveUpAfterEnd;
    for (;;) {
        const Clock::time_point now = Clock::now();
        const auto slice = now < toneEnd ? toneEnd - now + kStallSlice : Clock::duration(kStallSlice);
        if (SDL_SemWaitTimeout(lastFrameTaken_, Uint32(toMs(slice))) == 0) return true;
        if (SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_PLAYING || Clock::now() >= giveUp) return false;
    }
}

void ToneOutput::play(uint32_t frequencyHz, uint32_t lengthMs) {
    if (lengthMs == 0) return;
    const Clock::time_point toneEnd = Clock::now() + std::chrono::milliseconds(lengthMs);
    if (!open()) {
        std::this_thread::sleep_until(toneEnd);
        return;
    }
    while (SDL_SemTryWait(lastFrameTaken_) == 0) {}
    SDL_LockAudioDevice(device_);
    tone_ = tone::make(frequencyHz, lengthMs, uint32_t(have_.freq));
    nextFrame_ = 0;
    const bool started = tone_.frames > 0;
    playing_ = started;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);

    if (!started || !waitForLastFrame(toneEnd)) {
        close();
        std::this_thread::sleep_until(toneEnd);
        return;
    }
    // The period that carried the last frame is heard after the one the
    // device already holds, and the last frame at its own place in it.
    const double heardAfter = double(framesUpToLast_ + have_.samples) / double(have_.freq);
    std::this_thread::sleep_until(
        lastFrameAt_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(heardAfter)));
    idleSinceMs_ = SDL_GetTicks64();
}

std::optional<uint64_t> ToneOutput::closeDeadline() const {
    if (!device_) return std::nullopt;
    return idleSinceMs_ + kKeepOpenMs;
}

void ToneOutput::closeIfIdle(uint64_t nowMs) {
    if (device_ && nowMs >= idleSinceMs_ + kKeepOpenMs) close();
}

}  // namespace host::sdl
