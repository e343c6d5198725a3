// The PulseAudio native protocol's wire format.
//
// Everything travels in frames: a 20-byte header of five big-endian words
// (the payload's length, the channel, a 64-bit seek offset, flags) and the
// payload.  Channel 0xFFFFFFFF carries commands; any other channel carries
// samples for the playback stream of that number.  A command is a series of
// typed values, each a one-byte tag and its value in network byte order:
// the command's number, a sequence tag that its reply repeats, then the
// command's own arguments.
#include "host/sdl/pulse_wire.h"

#include <cstring>

namespace host::sdl::pulse {

namespace {

enum Tag : uint8_t {
    kTagString = 't',
    kTagNullString = 'N',
    kTagU32 = 'L',
    kTagU8 = 'B',
    kTagU64 = 'R',
    kTagS64 = 'r',
    kTagSampleSpec = 'a',
    kTagArbitrary = 'x',
    kTagTrue = '1',
    kTagFalse = '0',
    kTagTimeval = 'T',
    kTagUsec = 'U',
    kTagChannelMap = 'm',
    kTagCvolume = 'v',
    kTagProplist = 'P',
};

void putWord(std::vector<uint8_t> &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

uint32_t getWord(const uint8_t *at) {
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}

std::vector<uint8_t> header(uint32_t length, uint32_t channel) {
    std::vector<uint8_t> out;
    out.reserve(kFrameHeader + length);
    putWord(out, length);
    putWord(out, channel);
    putWord(out, 0);  // offset, high and low: play right after what came before
    putWord(out, 0);
    putWord(out, 0);  // flags: seek relative to the write position
    return out;
}

}  // namespace

Message::Message(uint32_t command, uint32_t tag) { u32(command).u32(tag); }

Message &Message::u8(uint8_t value) {
    body_.push_back(kTagU8);
    body_.push_back(value);
    return *this;
}

Message &Message::u32(uint32_t value) {
    body_.push_back(kTagU32);
    putWord(body_, value);
    return *this;
}

Message &Message::boolean(bool value) {
    body_.push_back(value ? kTagTrue : kTagFalse);
    return *this;
}

Message &Message::string(const char *text) {
    if (!text) {
        body_.push_back(kTagNullString);
        return *this;
    }
    body_.push_back(kTagString);
    body_.insert(body_.end(), text, text + std::strlen(text) + 1);
    return *this;
}

Message &Message::arbitrary(const void *bytes, uint32_t length) {
    body_.push_back(kTagArbitrary);
    putWord(body_, length);
    const auto *from = static_cast<const uint8_t *>(bytes);
    body_.insert(body_.end(), from, from + length);
    return *this;
}

Message &Message::sampleSpec(uint32_t format, uint8_t channels, uint32_t rate) {
    body_.push_back(kTagSampleSpec);
    body_.push_back(uint8_t(format));
    body_.push_back(channels);
    putWord(body_, rate);
    return *this;
}

Message &Message::channelMap(uint8_t position) {
    body_.push_back(kTagChannelMap);
    body_.push_back(1);
    body_.push_back(position);
    return *this;
}

Message &Message::volume(uint32_t level) {
    body_.push_back(kTagCvolume);
    body_.push_back(1);
    putWord(body_, level);
    return *this;
}

Message &Message::timeval(uint64_t microseconds) {
    body_.push_back(kTagTimeval);
    putWord(body_, uint32_t(microseconds / 1000000));
    putWord(body_, uint32_t(microseconds % 1000000));
    return *this;
}

Message &Message::properties(const std::map<std::string, std::string> &values) {
    body_.push_back(kTagProplist);
    for (const auto &[key, value] : values) {
        string(key.c_str());
        // Values are bytes; texts carry their terminating zero.
        u32(uint32_t(value.size() + 1));
        arbitrary(value.c_str(), uint32_t(value.size() + 1));
    }
    return string(nullptr);
}

std::vector<uint8_t> Message::frame() const {
    std::vector<uint8_t> out = header(uint32_t(body_.size()), kNoIndex);
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
}

std::optional<uint32_t> Reader::u32() {
    if (end_ - at_ < 5 || *at_ != kTagU32) return std::nullopt;
    const uint32_t value = getWord(at_ + 1);
    at_ += 5;
    return value;
}

std::optional<uint64_t> Reader::word64(uint8_t tag) {
    if (end_ - at_ < 9 || *at_ != tag) return std::nullopt;
    const uint64_t value = uint64_t(getWord(at_ + 1)) << 32 | getWord(at_ + 5);
    at_ += 9;
    return value;
}

std::optional<uint64_t> Reader::usec() { return word64(kTagUsec); }
std::optional<uint64_t> Reader::u64() { return word64(kTagU64); }

std::optional<int64_t> Reader::s64() {
    const std::optional<uint64_t> value = word64(kTagS64);
    if (!value) return std::nullopt;
    return int64_t(*value);
}

std::optional<bool> Reader::boolean() {
    if (at_ == end_ || (*at_ != kTagTrue && *at_ != kTagFalse)) return std::nullopt;
    return *at_++ == kTagTrue;
}

bool Reader::skipTimeval() {
    if (end_ - at_ < 9 || *at_ != kTagTimeval) return false;
    at_ += 9;
    return true;
}

std::vector<uint8_t> dataHeader(uint32_t channel, uint32_t length) { return header(length, channel); }

FrameHeader readHeader(const uint8_t (&bytes)[kFrameHeader]) { return FrameHeader{getWord(bytes), getWord(bytes + 4)}; }

}  // namespace host::sdl::pulse
