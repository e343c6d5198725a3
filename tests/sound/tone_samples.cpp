// Writes the samples Beep hands the host for one tone, as signed 16-bit mono
// little-endian frames on stdout, so that the sound tests can hold what a
// server played against what was meant to be played.
//
// usage: tone_samples FREQUENCY_HZ LENGTH_MS RATE

#include "kernel32/tone_synthesis.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool parse(const char *text, unsigned long most, uint32_t &value) {
    char *end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || parsed == 0 || parsed > most) return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    uint32_t frequencyHz = 0, lengthMs = 0, rate = 0;
    if (argc != 4 || !parse(argv[1], 100000, frequencyHz) || !parse(argv[2], 60000, lengthMs) ||
        !parse(argv[3], 384000, rate)) {
        std::fprintf(stderr, "usage: tone_samples FREQUENCY_HZ LENGTH_MS RATE\n");
        return 2;
    }
    const tone::Tone note = tone::make(frequencyHz, lengthMs, rate);
    std::vector<int16_t> samples(note.frames);
    tone::fill(note, 0, samples.data(), note.frames);
    std::vector<unsigned char> bytes;
    bytes.reserve(samples.size() * 2);
    for (const int16_t sample : samples) {
        const auto bits = static_cast<uint16_t>(sample);
        bytes.push_back(static_cast<unsigned char>(bits & 0xFF));
        bytes.push_back(static_cast<unsigned char>(bits >> 8));
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}
