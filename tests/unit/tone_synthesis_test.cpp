// The tone Beep hands the host: exact length, exact pitch, ramps that never
// click, pieces that join seamlessly.
#include "kernel32/tone_synthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

struct Case {
    uint32_t frequencyHz;
    uint32_t lengthMs;
    uint32_t rate;
    uint32_t expectedFrames;
};

// Lengths the keyboard uses (50..500 in steps of 5, About's 500), odd
// lengths and rates where the product is not a whole number of frames.
const Case kCases[] = {
    {262, 50, 48000, 2400}, {1974, 500, 48000, 24000}, {55, 500, 44100, 22050}, {440, 255, 44100, 11246},
    {440, 7, 11025, 77},    {880, 333, 22050, 7343},   {1045, 1, 48000, 48},    {329, 125, 8000, 1000},
    {493, 3, 44100, 132},   {1864, 495, 96000, 47520},
};

std::vector<int16_t> render(const tone::Tone &t, uint64_t extra, uint64_t piece) {
    std::vector<int16_t> out(t.frames + extra);
    for (uint64_t first = 0; first < t.frames + extra; first += piece) {
        const uint64_t count = std::min(piece, t.frames + extra - first);
        tone::fill(t, first, out.data() + first, count);
    }
    return out;
}

// Frequency from the interpolated positions of upward zero crossings,
// away from the ramps.
double measuredFrequency(const std::vector<int16_t> &s, uint32_t rate, uint32_t skip) {
    double firstCrossing = -1, lastCrossing = -1;
    int crossings = 0;
    for (size_t i = skip + 1; i + skip < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double at = double(i - 1) + double(-s[i - 1]) / double(s[i] - s[i - 1]);
            if (firstCrossing < 0) firstCrossing = at;
            lastCrossing = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * double(rate) / (lastCrossing - firstCrossing);
}

TEST(Tone, FrameCountIsTheLengthAtTheRateRounded) {
    for (const Case &c : kCases) {
        const tone::Tone t = tone::make(c.frequencyHz, c.lengthMs, c.rate);
        EXPECT_EQ(t.frames, c.expectedFrames) << c.lengthMs << " ms at " << c.rate;
        // Inside the tone every frame carries some of it; after it, nothing.
        EXPECT_GT(tone::envelope(t, 0), 0.0);
        EXPECT_GT(tone::envelope(t, t.frames - 1), 0.0);
        EXPECT_EQ(tone::envelope(t, t.frames), 0.0);
        const std::vector<int16_t> s = render(t, 500, 64);
        for (size_t i = t.frames; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << "sound after the end, frame " << i;
    }
}

TEST(Tone, PitchIsExact) {
    for (const Case &c : kCases) {
        const tone::Tone t = tone::make(c.frequencyHz, c.lengthMs, c.rate);
        const uint32_t cycles = uint32_t(uint64_t(c.frequencyHz) * c.lengthMs / 1000);
        if (cycles < 4) continue;  // too short to measure from crossings
        const std::vector<int16_t> s = render(t, 0, 64);
        EXPECT_NEAR(measuredFrequency(s, c.rate, t.rampFrames), c.frequencyHz, 0.5)
            << c.frequencyHz << " Hz, " << c.lengthMs << " ms at " << c.rate;
    }
}

TEST(Tone, LongTonesDoNotDrift) {
    // A phase accumulated in floating point drifts over many cycles; the
    // last cycle of a long tone must still cross zero where it should.
    const tone::Tone t = tone::make(1974, 60000, 48000);
    const uint64_t late = t.frames - 48000;
    const double expected = std::sin(2 * std::numbers::pi * std::fmod(1974.0 * double(late) / 48000.0, 1.0));
    EXPECT_NEAR(tone::sample(t, late), tone::kAmplitude * expected, 1e-9);
}

TEST(Tone, RampsAreShortAndNeverClick) {
    for (const Case &c : kCases) {
        const tone::Tone t = tone::make(c.frequencyHz, c.lengthMs, c.rate);
        EXPECT_LE(t.rampFrames, tone::frameCount(tone::kRampMs, c.rate));
        EXPECT_LE(t.rampFrames * 2, t.frames);
        // From silence into the tone and out again, no step is larger than
        // the steepest slopes of the sine and of the ramp together (plus
        // rounding); a tone cut off mid-swing would jump by up to its peak.
        std::vector<int16_t> s(64, 0);
        const std::vector<int16_t> body = render(t, 64, 64);
        s.insert(s.end(), body.begin(), body.end());
        const double slope = tone::kAmplitude * 32767.0 *
                             (2 * std::numbers::pi * c.frequencyHz / c.rate + std::numbers::pi / (2.0 * t.rampFrames));
        int peak = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            ASSERT_LE(std::abs(s[i] - s[i - 1]), slope + 2.0)
                << c.frequencyHz << " Hz at " << c.rate << ", frame " << i;
            peak = std::max(peak, std::abs(int(s[i])));
        }
        EXPECT_LE(peak, int(tone::kAmplitude * 32767.0 + 1));
        // The ramps start and end near zero, not at full swing.
        EXPECT_LE(std::abs(tone::envelope(t, 0)), 0.05);
        EXPECT_LE(std::abs(tone::envelope(t, t.frames - 1)), 0.05);
        // Full level is reached once the ramp is over.
        if (t.frames > 2 * t.rampFrames) {
            EXPECT_EQ(tone::envelope(t, t.rampFrames), 1.0);
        }
    }
}

TEST(Tone, PiecesJoinExactlyWhateverTheirSize) {
    const tone::Tone t = tone::make(440, 250, 48000);
    const std::vector<int16_t> whole = render(t, 100, t.frames + 100);
    for (uint64_t piece : {1u, 63u, 64u, 441u}) {
        EXPECT_EQ(render(t, 100, piece), whole) << "pieces of " << piece;
    }
}

TEST(Tone, UnrepresentableFrequencyIsSilenceOfTheSameLength) {
    for (uint32_t frequency : {0u, 4000u, 4001u, 30000u}) {
        const tone::Tone t = tone::make(frequency, 100, 8000);
        EXPECT_EQ(t.frames, 800u);
        for (int16_t v : render(t, 0, 64)) ASSERT_EQ(v, 0) << frequency << " Hz";
    }
}

}  // namespace
