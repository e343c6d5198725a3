// The PulseAudio native protocol's wire format (pulse_wire.cpp): framing
// and the typed values ("tags") that commands are made of.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host::sdl::pulse {

// Commands and events of the protocol used here, by their numbers.
enum Command : uint32_t {
    kError = 0,
    kReply = 2,
    kCreatePlaybackStream = 3,
    kDeletePlaybackStream = 4,
    kAuth = 8,
    kSetClientName = 9,
    kDrainPlaybackStream = 12,
    kGetPlaybackLatency = 14,
    kRequest = 61,  // server to client: the stream may take this many more bytes
};

constexpr uint32_t kNoIndex = 0xFFFFFFFFu;  // "any", and the command channel
constexpr uint32_t kSampleS16LE = 3;
constexpr uint32_t kChannelMono = 0;
constexpr uint32_t kVolumeNorm = 0x10000;
constexpr size_t kFrameHeader = 20;  // length, channel, offset (2 words), flags

// A command's body, tag by tag.
class Message {
public:
    Message(uint32_t command, uint32_t tag);

    Message &u8(uint8_t value);
    Message &u32(uint32_t value);
    Message &boolean(bool value);
    Message &string(const char *text);  // null: the null string
    Message &arbitrary(const void *bytes, uint32_t length);
    Message &sampleSpec(uint32_t format, uint8_t channels, uint32_t rate);
    Message &channelMap(uint8_t position);
    Message &volume(uint32_t level);  // one channel
    Message &timeval(uint64_t microseconds);
    Message &properties(const std::map<std::string, std::string> &values);

    // The whole frame: header and body.
    std::vector<uint8_t> frame() const;

private:
    std::vector<uint8_t> body_;
};

// Reads the tags of a received command body in order; every getter fails
// (returns nullopt) on a tag of another type or past the end.
class Reader {
public:
    Reader(const uint8_t *bytes, size_t length) : at_(bytes), end_(bytes + length) {}

    std::optional<uint32_t> u32();
    std::optional<uint64_t> usec();
    std::optional<uint64_t> u64();
    std::optional<int64_t> s64();
    std::optional<bool> boolean();
    bool skipTimeval();

private:
    std::optional<uint64_t> word64(uint8_t tag);
    const uint8_t *at_;
    const uint8_t *end_;
};

// The header of a frame carrying samples for a playback stream.
std::vector<uint8_t> dataHeader(uint32_t channel, uint32_t length);

struct FrameHeader {
    uint32_t length = 0;
    uint32_t channel = 0;
};
FrameHeader readHeader(const uint8_t (&header)[kFrameHeader]);

}  // namespace host::sdl::pulse
