// Tone synthesis for Beep: the samples of one note, free of any audio API
// and of any host.  Beep makes them here, once, at the rate the host asks
// for, and hands them over whole, so that every host (SDL, a browser, the
// tests' own) plays the same samples and a host only plays them.
//
// A tone is a sine of an exact frequency, exactly round(length * rate / 1000)
// frames long, faded in and out with raised-cosine ramps of a few
// milliseconds so that it starts and stops without a click.  A sine below
// half the rate is band-limited by nature; a frequency at or above half the
// rate cannot be represented and sounds as silence of the same length.
//
// fill() writes any run of frames, given the index of the first, and
// frames past the tone's end are silence.  Every sample is computed from
// its index alone, so pieces join exactly (Beep hands a very long tone over
// in several) and a long tone does not drift.

#include "kernel32/tone_synthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tone {

uint64_t frameCount(uint64_t lengthMs, uint32_t rate) { return (lengthMs * rate + 500) / 1000; }

Tone make(uint32_t frequencyHz, uint32_t lengthMs, uint32_t rate) {
    Tone tone;
    tone.frequencyHz = frequencyHz;
    tone.rate = rate;
    tone.frames = frameCount(lengthMs, rate);
    tone.rampFrames = std::min(frameCount(kRampMs, rate), tone.frames / 2);
    tone.audible = frequencyHz > 0 && rate > 0 && uint64_t(frequencyHz) * 2 < rate;
    return tone;
}

double envelope(const Tone &tone, uint64_t frame) {
    if (frame >= tone.frames) return 0.0;
    // Distance from the nearer end; the half-frame offset keeps the ramp
    // symmetric and every frame inside the tone above zero.
    const uint64_t fromEnd = std::min(frame, tone.frames - 1 - frame);
    if (fromEnd >= tone.rampFrames) return 1.0;
    const double x = (double(fromEnd) + 0.5) / double(tone.rampFrames);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

double sample(const Tone &tone, uint64_t frame) {
    if (!tone.audible || frame >= tone.frames) return 0.0;
    // The phase in whole cycles is frequency * frame / rate; its fractional
    // part, taken in integers, is exact for any length.
    const uint64_t cycleStep = (uint64_t(tone.frequencyHz) * frame) % tone.rate;
    const double phase = 2.0 * std::numbers::pi * double(cycleStep) / double(tone.rate);
    return kAmplitude * envelope(tone, frame) * std::sin(phase);
}

void fill(const Tone &tone, uint64_t first, int16_t *out, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(std::lround(sample(tone, first + i) * 32767.0));
}

}  // namespace tone
