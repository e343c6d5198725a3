// Tone synthesis for Beep: the samples of one note, free of any audio API
// and of any host, so that every host that sounds tones (SDL, a browser)
// plays the same samples.
//
// A tone is a sine of an exact frequency, exactly round(length * rate / 1000)
// frames long, faded in and out with raised-cosine ramps of a few
// milliseconds so that it starts and stops without a click.  A sine below
// half the rate is band-limited by nature; a frequency at or above half the
// rate cannot be represented and sounds as silence of the same length.
//
// The audio callback asks for the tone in pieces of one period each: fill()
// writes any run of frames, given the index of the first, and frames past
// the tone's end are silence.  Every sample is computed from its index
// alone, so the pieces join exactly and a long tone does not drift.
#pragma once

#include <cstdint>

namespace tone {

// Ramps last this long, or half the tone when it is shorter than two ramps.
constexpr uint32_t kRampMs = 4;
// Peak amplitude as a fraction of full scale: loud, with headroom.
constexpr double kAmplitude = 0.5;

struct Tone {
    uint32_t frequencyHz = 0;
    uint32_t rate = 0;        // frames per second
    uint32_t frames = 0;      // the tone's whole length
    uint32_t rampFrames = 0;  // of each ramp, at most frames / 2
    bool audible = false;     // false: frequency not representable, silence
};

// The number of frames a length in milliseconds takes at the rate, rounded
// to the nearest frame.
uint32_t frameCount(uint32_t lengthMs, uint32_t rate);

Tone make(uint32_t frequencyHz, uint32_t lengthMs, uint32_t rate);

// The gain applied to frame i: 0 outside the tone, rising over the first
// ramp, 1 in the middle, falling over the last ramp; always above 0 inside.
double envelope(const Tone &tone, uint64_t frame);

// Frame i as a value in [-1, 1].
double sample(const Tone &tone, uint64_t frame);

// Writes frames [first, first + count) as signed 16-bit samples, the same
// value on each of the channels (interleaved).
void fill(const Tone &tone, uint64_t first, int16_t *out, uint32_t count, int channels);

}  // namespace tone
