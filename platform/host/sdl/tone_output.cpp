// Beep's output: each tone's samples, made by the core at the rate rate()
// answered, to a PulseAudio or PipeWire server through libpulse
// (pulse_output.cpp), else through SDL audio, opened for a tone and closed
// when idle.
//
// The route follows SDL_AUDIODRIVER: unset, the server is tried first for
// every tone and SDL's own drivers (ALSA, ...) when no server takes the
// connection; "pulseaudio", the server only; anything else, SDL only (the
// tests' "disk" driver, for one).  start() is called once the first frame
// is on the screen (the host's first wait): it connects to the server, or
// brings up SDL's audio subsystem, so that neither holds up the first
// frame.
//
// The rate: the server's stream takes PulseOutput::kRate (the server
// converts to its sink's rate, as it does for every client).  SDL's device
// is opened for rate() if it is not open yet (16-bit, mono, 48 kHz and a
// 64-frame period, taking the rate and channel count the device prefers),
// and rate() answers the rate it took, so the tone is made at the device's
// own rate.  Only a tone made for a server that then could not be reached
// goes to SDL at a rate the device did not choose: SDL converts it.
//
// Through SDL, play() gives the audio callback the tone's samples (each on
// every channel the device has) and returns once the callback has taken
// the tone's last frame and the device has had the time to sound it.  The
// device then stays open, playing silence, for kKeepOpenMs, so that a run
// of notes does not pay for opening each time; closeDeadline() tells the
// event loop when to call closeIfIdle().  An open SDL2 device wakes every
// period even when paused, and an idle program must not wake.
//
// Without audio (no server and no driver, a device that cannot be opened,
// or one that goes away in the middle of a note) play() waits out the
// tone's length in silence and returns; the next tone tries again, so
// sound that comes back, or appears after start, is heard.

#include "host/sdl/tone_output.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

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

ToneOutput::ToneOutput() : lastFrameTaken_(SDL_CreateSemaphore(0)) {
    const char *driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || !*driver)
        route_ = Route::PulseThenSdl;
    else if (std::strcmp(driver, "pulseaudio") == 0)
        route_ = Route::PulseOnly;
    else
        route_ = Route::SdlOnly;
}

ToneOutput::~ToneOutput() {
    close();
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (lastFrameTaken_) SDL_DestroySemaphore(lastFrameTaken_);
}

void ToneOutput::start() {
    if (started_) return;
    started_ = true;
    if (route_ != Route::SdlOnly && pulse_.connectEarly()) return;
    if (route_ == Route::SdlOnly) startSdl();
}

bool ToneOutput::startSdl() {
    if (!sdlAudio_) sdlAudio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return sdlAudio_;
}

const char *ToneOutput::driver() const {
    if (pulse_.connected()) return "pulseaudio";
    const char *name = sdlAudio_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "none";
}

uint32_t ToneOutput::rate() {
    start();
    noDeviceForThisTone_ = false;
    if (route_ == Route::PulseOnly || (route_ == Route::PulseThenSdl && pulse_.connectEarly()))
        return PulseOutput::kRate;
    if (open()) return uint32_t(have_.freq);
    noDeviceForThisTone_ = true;
    return PulseOutput::kRate;
}

bool ToneOutput::play(const host::ToneSamples &tone) {
    const bool noDevice = std::exchange(noDeviceForThisTone_, false);
    if (tone.samples.empty() || tone.rate == 0) return true;
    start();
    const Clock::time_point toneEnd =
        Clock::now() + std::chrono::microseconds(int64_t(tone.samples.size() * 1000000 / tone.rate));
    if (route_ != Route::SdlOnly) {
        const PulseOutput::Outcome outcome = pulse_.play(tone, toneEnd);
        if (outcome != PulseOutput::Outcome::Unreachable) return outcome == PulseOutput::Outcome::Heard;
        if (route_ == Route::PulseOnly) {
            std::this_thread::sleep_until(toneEnd);
            return false;
        }
    }
    if (noDevice || !open(tone.rate)) {
        std::this_thread::sleep_until(toneEnd);
        return false;
    }
    return playThroughSdl(tone, toneEnd);
}

void SDLCALL ToneOutput::feed(void *userdata, Uint8 *stream, int bytes) {
    auto *self = static_cast<ToneOutput *>(userdata);
    if (!self->playing_) {
        std::memset(stream, 0, size_t(bytes));
        return;
    }
    const int channels = self->have_.channels;
    const auto frames = uint32_t(bytes / (2 * channels));
    auto *out = reinterpret_cast<int16_t *>(stream);
    for (uint32_t i = 0; i < frames; ++i) {
        const uint64_t frame = self->nextFrame_ + i;
        const int16_t value = frame < self->tone_.size() ? self->tone_[frame] : 0;
        for (int c = 0; c < channels; ++c) *out++ = value;
    }
    self->nextFrame_ += frames;
    if (self->nextFrame_ >= self->tone_.size()) {
        self->playing_ = false;
        self->framesUpToLast_ = uint32_t(frames - (self->nextFrame_ - self->tone_.size()));
        self->lastFrameAt_ = Clock::now();
        SDL_SemPost(self->lastFrameTaken_);
    }
}

bool ToneOutput::open(std::optional<uint32_t> rate) {
    if (device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) close();  // it went away while idle
    if (device_ && rate && uint32_t(have_.freq) != *rate) close();
    if (device_) return true;
    if (!startSdl() || !lastFrameTaken_) return false;
    SDL_AudioSpec want{};
    want.freq = rate ? int(*rate) : kRequestedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kRequestedPeriod;
    want.callback = feed;
    want.userdata = this;
    playing_ = false;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_,
                                  SDL_AUDIO_ALLOW_CHANNELS_CHANGE | (rate ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE));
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

bool ToneOutput::playThroughSdl(const host::ToneSamples &tone, Clock::time_point toneEnd) {
    while (SDL_SemTryWait(lastFrameTaken_) == 0) {}
    SDL_LockAudioDevice(device_);
    tone_ = tone.samples;
    nextFrame_ = 0;
    playing_ = true;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);

    // The samples are the caller's: the callback reads them no more once
    // it has taken the last frame, nor once the device is closed.
    if (!waitForLastFrame(toneEnd)) {
        close();
        tone_ = {};
        std::this_thread::sleep_until(toneEnd);
        return false;
    }
    SDL_LockAudioDevice(device_);
    tone_ = {};
    SDL_UnlockAudioDevice(device_);
    // The period that carried the last frame is heard after the one the
    // device already holds, and the last frame at its own place in it.
    const double heardAfter = double(framesUpToLast_ + have_.samples) / double(have_.freq);
    std::this_thread::sleep_until(
        lastFrameAt_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(heardAfter)));
    idleSinceMs_ = SDL_GetTicks64();
    return true;
}

std::optional<uint64_t> ToneOutput::closeDeadline() const {
    std::optional<uint64_t> deadline = pulse_.closeDeadline();
    if (device_) {
        const uint64_t sdl = idleSinceMs_ + kKeepOpenMs;
        deadline = deadline ? std::min(*deadline, sdl) : sdl;
    }
    return deadline;
}

void ToneOutput::closeIfIdle(uint64_t nowMs) {
    pulse_.closeIfIdle(nowMs);
    if (device_ && nowMs >= idleSinceMs_ + kKeepOpenMs) close();
}

}  // namespace host::sdl
