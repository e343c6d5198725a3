// Tones straight to a PulseAudio server (or PipeWire's server for it) over
// the native protocol on its local socket, without the client library.
//
// Why not through SDL: SDL2's driver connects anew for every device it
// opens, starts a thread that hands the server one small period at a time
// and keeps streaming silence while paused, so a note waits behind the
// silence already queued, and on a busy machine the thread is late and the
// tone has gaps.  A tone, though, is known whole before it starts.  So here
// the stream is left to run empty between notes, and a note's samples go to
// the server at once: the first 20 ms right away, the rest straight after.
// A stream that ran empty (or a new one) plays new samples at once (the
// server rewinds its mix to take them in), so nothing waits in front of the
// first sample, and with the whole tone in the server's buffer no gap can
// open in it.  The client library (and the codecs and D-Bus it pulls in)
// is not loaded at all.
//
// The connection is made when sound starts (the host's first wait) and
// kept; the stream is created for a note and given back kKeepStreamMs
// after the last, so that a run of notes does not pay a round trip each.
// Between notes nothing here wakes: the socket is only read while a note
// plays (or on the next one, which also notices a server that went away).
//
// play() returns once the tone has been heard: when the server has played
// the last sample out of its buffer (a drain) and the time it reports for
// the sink's own buffer has passed.  A server that goes away mid-note, or
// stops answering, leaves the rest of the tone silent: play() waits out
// the tone's length (a quarter second more for an answer that does not
// come) and the next note connects again, so a server that comes back (or
// appears only after start, or goes on after a stop) is heard from the
// next note on.
//
// Where the server is: PULSE_SERVER ("unix:PATH" or PATH entries; TCP
// servers are left to SDL), else PULSE_RUNTIME_PATH/native, else
// XDG_RUNTIME_DIR/pulse/native, else the system-wide /run/pulse/native.
// Authentication: the process's credentials on the socket, and the cookie
// (PULSE_COOKIE, ~/.config/pulse/cookie, ~/.pulse-cookie) when there is one.

#include "host/sdl/pulse_output.h"

#include "host/sdl/pulse_wire.h"

#include <SDL_timer.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace host::sdl {

using namespace std::chrono_literals;

namespace {

// The protocol version spoken: 15 has every field used here.
constexpr uint32_t kProtocolVersion = 15;
constexpr size_t kCookieLength = 256;
// The stream's target latency: what the server keeps in the sink's own
// buffer is about a quarter of it.  Tones go in whole regardless.
constexpr uint32_t kTargetLatencyBytes = PulseOutput::kRate * 2 * 8 / 1000;
constexpr uint32_t kFirstPieceFrames = PulseOutput::kRate * 20 / 1000;
constexpr uint32_t kWholeToneFrames = PulseOutput::kRate * 2;  // sent at once
constexpr uint32_t kMostPerFrame = 65536;                      // bytes of samples per frame
constexpr auto kAnswerWithin = 1000ms;
constexpr auto kGiveUpAfterEnd = 250ms;
constexpr uint32_t kStreamKilled = 64;

std::vector<uint8_t> cookie() {
    std::vector<uint8_t> bytes(kCookieLength, 0);
    std::vector<std::string> candidates;
    if (const char *path = std::getenv("PULSE_COOKIE")) candidates.push_back(path);
    if (const char *home = std::getenv("HOME")) {
        candidates.push_back(std::string(home) + "/.config/pulse/cookie");
        candidates.push_back(std::string(home) + "/.pulse-cookie");
    }
    for (const std::string &path : candidates) {
        if (FILE *file = std::fopen(path.c_str(), "rb")) {
            const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
            if (got == bytes.size()) break;
            std::fill(bytes.begin(), bytes.end(), 0);
        }
    }
    return bytes;
}

int msUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return int(std::clamp<int64_t>(left.count(), 0, 60000));
}

}  // namespace

PulseOutput::~PulseOutput() { disconnect(); }

std::vector<std::string> PulseOutput::socketPaths() {
    std::vector<std::string> paths;
    if (const char *server = std::getenv("PULSE_SERVER")) {
        // Entries are separated by blanks (no stream here: the C++ streams
        // would bring their locale machinery into the process for this).
        const std::string list = server;
        for (size_t at = list.find_first_not_of(" \t"); at != std::string::npos;
             at = list.find_first_not_of(" \t", at)) {
            const size_t end = std::min(list.find_first_of(" \t", at), list.size());
            std::string entry = list.substr(at, end - at);
            at = end;
            if (entry.front() == '{') {  // "{machine id}address": any machine will do
                const size_t close = entry.find('}');
                entry = close == std::string::npos ? "" : entry.substr(close + 1);
            }
            if (entry.rfind("unix:", 0) == 0)
                paths.push_back(entry.substr(5));
            else if (!entry.empty() && entry.front() == '/')
                paths.push_back(entry);
        }
        return paths;
    }
    if (const char *runtime = std::getenv("PULSE_RUNTIME_PATH")) paths.push_back(std::string(runtime) + "/native");
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR")) paths.push_back(std::string(runtime) + "/pulse/native");
    paths.push_back("/run/pulse/native");
    return paths;
}

bool PulseOutput::connectEarly() {
    if (fd_ >= 0) return true;
    for (const std::string &path : socketPaths())
        if (connectTo(path)) return true;
    return false;
}

bool PulseOutput::connectTo(const std::string &path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    incoming_.clear();
    stream_.reset();

    // Hello: the version and the cookie, with the process's credentials
    // attached, then the client's name.  The answers are read by the first
    // note, so that connecting costs the start-up nothing.
    const uint32_t authTag = nextTag_++;
    const std::vector<uint8_t> cookieBytes = cookie();
    const std::vector<uint8_t> auth = pulse::Message(pulse::kAuth, authTag)
                                          .u32(kProtocolVersion)
                                          .arbitrary(cookieBytes.data(), kCookieLength)
                                          .frame();
    iovec part{const_cast<uint8_t *>(auth.data()), auth.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr *credentials = CMSG_FIRSTHDR(&message);
    credentials->cmsg_level = SOL_SOCKET;
    credentials->cmsg_type = SCM_CREDENTIALS;
    credentials->cmsg_len = CMSG_LEN(sizeof(ucred));
    const ucred self{getpid(), getuid(), getgid()};
    std::memcpy(CMSG_DATA(credentials), &self, sizeof self);
    if (sendmsg(fd_, &message, MSG_NOSIGNAL) != ssize_t(auth.size())) {
        disconnect();
        return false;
    }
    const uint32_t nameTag = nextTag_++;
    const char *name = program_invocation_short_name;
    if (!send(pulse::Message(pulse::kSetClientName, nameTag)
                  .properties({{"application.name", name && *name ? name : "tone"}})
                  .frame(),
              Clock::now() + kAnswerWithin)) {
        disconnect();
        return false;
    }
    introduction_ = {authTag, nameTag};
    return true;
}

void PulseOutput::disconnect() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    stream_.reset();
    introduction_.clear();
    incoming_.clear();
}

bool PulseOutput::send(const std::vector<uint8_t> &bytes, Clock::time_point deadline) {
    return send(bytes.data(), bytes.size(), deadline);
}

bool PulseOutput::send(const uint8_t *bytes, size_t length, Clock::time_point deadline) {
    size_t done = 0;
    while (done < length) {
        const ssize_t sent = ::send(fd_, bytes + done, length - done, MSG_NOSIGNAL);
        if (sent > 0) {
            done += size_t(sent);
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd wait{fd_, POLLOUT, 0};
        if (poll(&wait, 1, msUntil(deadline)) <= 0) return false;
    }
    return true;
}

bool PulseOutput::sendSamples(const int16_t *samples, uint32_t count, Clock::time_point deadline) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(samples);
    size_t left = size_t(count) * 2;
    while (left > 0) {
        const auto piece = uint32_t(std::min<size_t>(left, kMostPerFrame));
        if (!send(pulse::dataHeader(*stream_, piece), deadline) || !send(bytes, piece, deadline)) return false;
        bytes += piece;
        left -= piece;
        mayWrite_ -= piece;
    }
    return true;
}

bool PulseOutput::receive(Frame &frame, Clock::time_point deadline) {
    for (;;) {
        if (incoming_.size() >= pulse::kFrameHeader) {
            uint8_t head[pulse::kFrameHeader];
            std::copy_n(incoming_.begin(), pulse::kFrameHeader, head);
            const pulse::FrameHeader header = pulse::readHeader(head);
            if (incoming_.size() >= pulse::kFrameHeader + header.length) {
                frame.channel = header.channel;
                frame.payload.assign(incoming_.begin() + pulse::kFrameHeader,
                                     incoming_.begin() + long(pulse::kFrameHeader + header.length));
                incoming_.erase(incoming_.begin(), incoming_.begin() + long(pulse::kFrameHeader + header.length));
                return true;
            }
        }
        uint8_t chunk[4096];
        const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
        if (got > 0) {
            incoming_.insert(incoming_.end(), chunk, chunk + got);
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            disconnect();  // the server went away
            return false;
        }
        pollfd wait{fd_, POLLIN, 0};
        if (poll(&wait, 1, msUntil(deadline)) <= 0) return false;
    }
}

bool PulseOutput::handleNotice(const Frame &frame) {
    if (frame.channel != pulse::kNoIndex) return true;  // samples: this client records nothing
    pulse::Reader reader(frame.payload.data(), frame.payload.size());
    const std::optional<uint32_t> command = reader.u32();
    const std::optional<uint32_t> tag = reader.u32();
    if (!command || !tag) return true;
    if (*command == pulse::kReply || *command == pulse::kError) return false;
    const std::optional<uint32_t> channel = reader.u32();
    if (!channel || *channel != stream_) return true;
    if (*command == pulse::kRequest) {
        if (const std::optional<uint32_t> bytes = reader.u32()) mayWrite_ += *bytes;
    } else if (*command == kStreamKilled) {
        stream_.reset();
    }
    return true;
}

std::optional<PulseOutput::Answer> PulseOutput::await(uint32_t tag, Clock::time_point deadline) {
    Frame frame;
    while (fd_ >= 0 && receive(frame, deadline)) {
        if (handleNotice(frame)) continue;
        pulse::Reader reader(frame.payload.data(), frame.payload.size());
        const uint32_t command = reader.u32().value_or(pulse::kError);
        if (reader.u32() != tag) continue;  // the answer to something not waited for
        // The command and the tag are five bytes each.
        return Answer{command == pulse::kReply, std::vector<uint8_t>(frame.payload.begin() + 10, frame.payload.end())};
    }
    // No answer in time: the server is stuck or gone; start afresh next time.
    disconnect();
    return std::nullopt;
}

bool PulseOutput::catchUp() {
    Frame frame;
    while (fd_ >= 0 && receive(frame, Clock::now())) {
        if (handleNotice(frame)) continue;
        // A reply: to the hello (which must have been accepted), or to
        // something not waited for.
        pulse::Reader reader(frame.payload.data(), frame.payload.size());
        const uint32_t command = reader.u32().value_or(pulse::kError);
        const std::optional<uint32_t> tag = reader.u32();
        const auto hello = std::find(introduction_.begin(), introduction_.end(), tag.value_or(0));
        if (hello == introduction_.end()) continue;
        if (command != pulse::kReply)
            disconnect();
        else
            introduction_.erase(hello);
    }
    return fd_ >= 0;
}

PulseOutput::Readiness PulseOutput::ensureReady(Clock::time_point deadline) {
    if (fd_ >= 0) catchUp();
    if (fd_ < 0 && !connectEarly()) return Readiness::NoServer;
    for (const uint32_t tag : std::vector<uint32_t>(introduction_)) {
        const std::optional<Answer> answer = await(tag, deadline);
        if (!answer || !answer->ok) {
            disconnect();
            return Readiness::NoAnswer;
        }
    }
    introduction_.clear();
    return Readiness::Ready;
}

bool PulseOutput::ensureStream(Clock::time_point deadline) {
    if (stream_) return true;
    const uint32_t tag = nextTag_++;
    pulse::Message create(pulse::kCreatePlaybackStream, tag);
    create.sampleSpec(pulse::kSampleS16LE, 1, kRate)
        .channelMap(pulse::kChannelMono)
        .u32(pulse::kNoIndex)  // the default sink
        .string(nullptr)
        .u32(pulse::kNoIndex)  // the longest queue: the server's choice
        .boolean(false)        // playing, not corked
        .u32(kTargetLatencyBytes)
        .u32(2)                // start (and restart after running empty) on the first frame
        .u32(pulse::kNoIndex)  // the smallest request: the server's choice
        .u32(syncGroup_++)     // synchronised with no other stream
        .volume(pulse::kVolumeNorm);
    // No remapping or remixing, format, rate, channels or sink fixed by the
    // server, may be moved, fixed rate.
    for (int i = 0; i < 7; ++i) create.boolean(false);
    create
        .boolean(false)  // not muted
        .boolean(true)   // the latency is the whole way to the speaker
        .properties({{"media.name", "tone"}});
    create
        .boolean(false)   // the volume is the server's to choose
        .boolean(false);  // no early requests
    create
        .boolean(false)   // mute untouched
        .boolean(false)   // the sink may suspend
        .boolean(false);  // a suspended sink is woken
    if (!send(create.frame(), deadline)) {
        disconnect();
        return false;
    }
    const std::optional<Answer> answer = await(tag, deadline);
    if (!answer || !answer->ok) return false;
    pulse::Reader reader(answer->body.data(), answer->body.size());
    const std::optional<uint32_t> channel = reader.u32();
    reader.u32();  // the sink input
    const std::optional<uint32_t> missing = reader.u32();
    if (!channel || !missing) {
        disconnect();
        return false;
    }
    stream_ = *channel;
    mayWrite_ = *missing;
    return true;
}

void PulseOutput::deleteStream() {
    if (!stream_ || fd_ < 0) return;
    // The answer is read, and dropped, with whatever comes next.
    if (!send(pulse::Message(pulse::kDeletePlaybackStream, nextTag_++).u32(*stream_).frame(), Clock::now() + 50ms))
        disconnect();
    stream_.reset();
}

std::optional<std::chrono::microseconds> PulseOutput::stillToBeHeard(Clock::time_point deadline) {
    const uint32_t tag = nextTag_++;
    const uint64_t now = uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    if (!send(pulse::Message(pulse::kGetPlaybackLatency, tag).u32(*stream_).timeval(now).frame(), deadline)) {
        disconnect();
        return std::nullopt;
    }
    const std::optional<Answer> answer = await(tag, deadline);
    if (!answer || !answer->ok) return std::nullopt;
    pulse::Reader reader(answer->body.data(), answer->body.size());
    const std::optional<uint64_t> sinkUsec = reader.usec();
    reader.usec();
    reader.boolean();
    reader.skipTimeval();
    reader.skipTimeval();
    reader.s64();
    reader.s64();
    const std::optional<uint64_t> silentBytes = reader.u64();  // played since the stream ran empty
    if (!sinkUsec) return std::nullopt;
    const uint64_t silentUsec = silentBytes.value_or(0) * 1000000 / (2 * kRate);
    return std::chrono::microseconds(*sinkUsec > silentUsec ? *sinkUsec - silentUsec : 0);
}

PulseOutput::Outcome PulseOutput::play(const tone::Tone &tone, Clock::time_point toneEnd, ToneTimes &times) {
    times.called = Clock::now();
    // A server that takes the connection but does not answer costs at most
    // the note, and a little more.
    const Clock::time_point answerBy = toneEnd + kGiveUpAfterEnd;
    auto silent = [&] {
        std::this_thread::sleep_until(toneEnd);
        return Outcome::Silent;
    };
    switch (ensureReady(answerBy)) {
    case Readiness::NoServer:
        return Outcome::Unreachable;
    // A server that took the connection and says nothing (stopped, hung)
    // is there all the same: the tone is a silence, and nothing else is
    // tried on it (SDL's own client would wait on it for ever).
    case Readiness::NoAnswer:
        return silent();
    case Readiness::Ready:
        break;
    }
    if (!ensureStream(answerBy)) return silent();
    times.opened = Clock::now();

    const Clock::time_point giveUp = toneEnd + kGiveUpAfterEnd;
    uint64_t sent = 0;
    auto sendUpTo = [&](uint64_t frames) {
        frames = std::min<uint64_t>(frames, tone.frames);
        while (sent < frames) {
            const auto piece = uint32_t(std::min<uint64_t>(frames - sent, kMostPerFrame / 2));
            scratch_.resize(piece);
            tone::fill(tone, sent, scratch_.data(), piece, 1);
            if (!sendSamples(scratch_.data(), piece, giveUp)) return false;
            sent += piece;
        }
        return true;
    };
    if (!sendUpTo(kFirstPieceFrames)) return silent();
    times.firstHandedOn = Clock::now();
    if (!sendUpTo(kWholeToneFrames)) return silent();

    std::optional<uint32_t> drainTag;
    Frame frame;
    for (;;) {
        if (sent < tone.frames && mayWrite_ > 0 && !sendUpTo(sent + uint64_t(mayWrite_) / 2)) return silent();
        if (sent == tone.frames && !drainTag) {
            drainTag = nextTag_++;
            if (!send(pulse::Message(pulse::kDrainPlaybackStream, *drainTag).u32(*stream_).frame(), giveUp))
                return silent();
        }
        if (!receive(frame, giveUp)) {
            disconnect();  // gone, or stuck past the tone's end
            return silent();
        }
        if (handleNotice(frame)) {
            if (!stream_) return silent();  // the server ended the stream
            continue;
        }
        pulse::Reader reader(frame.payload.data(), frame.payload.size());
        const uint32_t command = reader.u32().value_or(pulse::kError);
        if (drainTag && reader.u32() == drainTag) {
            if (command != pulse::kReply) return silent();
            break;
        }
    }
    if (const std::optional<std::chrono::microseconds> left = stillToBeHeard(giveUp))
        std::this_thread::sleep_for(std::min<std::chrono::microseconds>(*left, 2s));
    idleSinceMs_ = SDL_GetTicks64();
    return Outcome::Heard;
}

std::optional<uint64_t> PulseOutput::closeDeadline() const {
    if (!stream_) return std::nullopt;
    return idleSinceMs_ + kKeepStreamMs;
}

void PulseOutput::closeIfIdle(uint64_t nowMs) {
    if (stream_ && nowMs >= idleSinceMs_ + kKeepStreamMs) deleteStream();
}

}  // namespace host::sdl
