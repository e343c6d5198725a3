// Tone synthesis for Beep (tone_synthesis.cpp): the samples of one note,
// made once in the core and handed to the host whole.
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
    uint64_t frames = 0;      // the tone's whole length
    uint64_t rampFrames = 0;  // of each ramp, at most frames / 2
    bool audible = false;     // false: frequency not representable, silence
};

// The number of frames a length in milliseconds takes at the rate, rounded
// to the nearest frame.
uint64_t frameCount(uint64_t lengthMs, uint32_t rate);

// A rate of 0 makes a tone of no frames.
Tone make(uint32_t frequencyHz, uint32_t lengthMs, uint32_t rate);

// The gain applied to frame i: 0 outside the tone, rising over the first
// ramp, 1 in the middle, falling over the last ramp; always above 0 inside.
double envelope(const Tone &tone, uint64_t frame);

// Frame i as a value in [-1, 1].
double sample(const Tone &tone, uint64_t frame);

// Writes frames [first, first + count) as signed 16-bit mono samples;
// frames past the tone's end are silence.
void fill(const Tone &tone, uint64_t first, int16_t *out, uint64_t count);

}  // namespace tone
