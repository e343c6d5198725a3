// Tones to a PulseAudio server, or PipeWire's server for it, through the
// server's own client library, libpulse.
//
// Why not through SDL: SDL2's driver connects anew for every device it
// opens, starts a thread that hands the server one small period at a time
// and keeps streaming silence while paused, so a note waits behind the
// silence already queued, and on a busy machine the thread is late and the
// tone has gaps.  A tone, though, is known whole before it starts.  So here
// the stream is left to run empty between notes, and a note's samples go to
// the server at once, all of them, placed at the stream's read position:
// a stream that ran empty (or a new one) plays them at once (it asks for
// only one frame before it starts again, and the server rewinds its mix to
// take them in), so nothing waits in front of the first sample, none of it
// falls behind what the server has already read past (PipeWire's server
// reads on through an empty stream), and with the whole tone in the
// server's buffer no gap can open in it, not even in a sink that cannot
// rewind.
//
// The samples come made, by Beep at the rate the host answered (kRate):
// nothing is synthesised here.  A stream carries one rate; samples at
// another get a stream of their own.
//
// libpulse's plain main loop runs on the caller's thread, and only inside
// play() and closeIfIdle(): there is no thread of its own, and between notes
// nothing here wakes.  What the server said meanwhile (that it went away,
// for one) is read at the start of the next note.
//
// The connection is made when sound starts (the host's first wait) and
// kept; the stream is created for a note and given back kKeepStreamMs
// after the last, so that a run of notes does not pay a round trip each.
// The library finds the server as every client does: PULSE_SERVER (local
// sockets and tcp: entries alike), client.conf, the user's runtime
// directory, the system-wide socket.  It never starts a server.
//
// play() returns once the tone has been heard: when the server has played
// the last sample out of the stream (a drain) and the time it reports for
// the sink's own buffer has passed.  A server that goes away, stops
// answering, answers too slowly or floods the connection costs a note at
// most its length and kGiveUpAfterEnd: the rest of the tone is silent, the
// connection is dropped, and the next note connects afresh, so a server
// that comes back (or appears only after start, or goes on after a stop,
// or takes the socket over) is heard from the next note on.  A server that
// answers with a believable latency and then keeps quiet, though, may take
// up to kMostSinkLatency past the tone's end to drain: a sink with a long
// latency (a network sink, a large period) drains late, and its latency
// need not show before it plays.  One that keeps talking meanwhile is taken
// for a flood, and a latency beyond kMostSinkLatency for a fault, not
// waited for.

#include "host/sdl/pulse_output.h"

#include <SDL_timer.h>
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <cerrno>  // program_invocation_short_name
#include <thread>

namespace host::sdl {

using namespace std::chrono_literals;

namespace {

pa_sample_spec sampleFormatAt(uint32_t rate) { return pa_sample_spec{PA_SAMPLE_S16LE, rate, 1}; }
// The stream's target latency: what the server keeps in the sink's own
// buffer is about a quarter of it.  Tones go in whole regardless.
constexpr uint32_t kTargetLatencyMs = 8;
// Start (and start again after running empty) on the first frame.  With
// nothing to wait for at all, a drain of a new stream never ends.
constexpr uint32_t kStartAfterBytes = 2;
constexpr auto kGiveUpAfterEnd = 250ms;
constexpr auto kMostSinkLatency = 2s;
// What a server may say in the time its sink lags, while it drains: a
// notice or two, and the drain's answer.
constexpr int kMostWakeUpsWhileDraining = 64;

bool good(pa_context *context) { return context && PA_CONTEXT_IS_GOOD(pa_context_get_state(context)); }
bool good(pa_stream *stream) { return stream && PA_STREAM_IS_GOOD(pa_stream_get_state(stream)); }

// What an operation's callback reports; the operation is cancelled before
// this goes out of scope, so the callback never sees it dangle.
struct Completion {
    bool done = false;
    bool success = false;

    static void onSuccess(pa_stream *, int success, void *self) {
        auto *completion = static_cast<Completion *>(self);
        completion->done = true;
        completion->success = success != 0;
    }
};

// A latency the server reports, or nothing when it is past belief.
std::optional<std::chrono::microseconds> plausible(uint64_t usec) {
    const auto latency = std::chrono::microseconds(int64_t(std::min<uint64_t>(usec, INT64_MAX)));
    if (latency > kMostSinkLatency) return std::nullopt;
    return latency;
}

class Operation {
public:
    explicit Operation(pa_operation *operation) : operation_(operation) {}
    ~Operation() {
        if (!operation_) return;
        if (pa_operation_get_state(operation_) == PA_OPERATION_RUNNING) pa_operation_cancel(operation_);
        pa_operation_unref(operation_);
    }
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;
    explicit operator bool() const { return operation_ != nullptr; }

private:
    pa_operation *operation_;
};

}  // namespace

PulseOutput::~PulseOutput() {
    disconnect();
    if (loop_) pa_mainloop_free(loop_);
}

bool PulseOutput::connectEarly() {
    if (context_) return true;
    if (!loop_) loop_ = pa_mainloop_new();
    if (!loop_) return false;
    const char *name = program_invocation_short_name;
    if (!name || !*name) name = "tone";
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, name);
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    context_ = pa_context_new_with_proplist(pa_mainloop_get_api(loop_), name, properties);
    pa_proplist_free(properties);
    if (!context_) return false;
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disconnect();
        return false;
    }
    return true;
}

void PulseOutput::disconnect() {
    dropStream();
    if (!context_) return;
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

void PulseOutput::dropStream() {
    if (!stream_) return;
    if (good(stream_)) pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    // Hands the request to the server now: nothing runs the loop until the
    // next note.
    if (good(context_)) pa_mainloop_iterate(loop_, 0, nullptr);
}

bool PulseOutput::failed() const { return !good(context_) || (stream_ && !good(stream_)); }

template <typename Done> bool PulseOutput::runUntil(Done done, Clock::time_point deadline, int mostWakeUps) {
    for (int wakeUps = 0; !done(); ++wakeUps) {
        if (failed() || wakeUps > mostWakeUps) return false;
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        // Every poll is followed by a dispatch: the loop insists on it.
        if (pa_mainloop_prepare(loop_, int(std::min<int64_t>(left.count(), 1000000))) < 0) return false;
        pa_mainloop_poll(loop_);
        if (pa_mainloop_dispatch(loop_) < 0) return false;
    }
    return true;
}

PulseOutput::Readiness PulseOutput::ensureContext(Clock::time_point deadline) {
    // What arrived between notes: the server may have gone away, or ended
    // the stream.
    if (context_) {
        while (good(context_) && Clock::now() < deadline && pa_mainloop_iterate(loop_, 0, nullptr) > 0) {}
        if (!good(context_)) disconnect();
        if (stream_ && !good(stream_)) dropStream();
    }
    if (!context_ && !connectEarly()) return Readiness::NoServer;
    if (runUntil([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; }, deadline))
        return Readiness::Ready;
    // A network server may refuse only now; a local one that took the
    // connection and then failed, or says nothing, is there all the same
    // (and nothing else is tried on it: SDL's client would wait on it).
    const bool refused = !good(context_) && pa_context_errno(context_) == PA_ERR_CONNECTIONREFUSED;
    disconnect();
    return refused ? Readiness::NoServer : Readiness::NoAnswer;
}

bool PulseOutput::ensureStream(uint32_t rate, Clock::time_point deadline) {
    if (stream_ && streamRate_ != rate) dropStream();
    if (stream_) return true;
    const pa_sample_spec format = sampleFormatAt(rate);
    if (!pa_sample_spec_valid(&format)) return false;
    stream_ = pa_stream_new(context_, "tone", &format, nullptr);
    if (!stream_) return false;
    streamRate_ = rate;
    pa_buffer_attr attributes{};
    attributes.maxlength = uint32_t(-1);
    attributes.tlength = uint32_t(pa_usec_to_bytes(kTargetLatencyMs * PA_USEC_PER_MSEC, &format));
    attributes.prebuf = kStartAfterBytes;
    attributes.minreq = uint32_t(-1);
    attributes.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(stream_, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0 ||
        !runUntil([this] { return pa_stream_get_state(stream_) == PA_STREAM_READY; }, deadline)) {
        dropStream();
        return false;
    }
    return true;
}

bool PulseOutput::write(const host::ToneSamples &tone) {
    if (tone.samples.empty()) return true;
    // Without a function to free them, the library copies the samples.
    return pa_stream_write(stream_, tone.samples.data(), tone.samples.size_bytes(), nullptr, 0,
                           PA_SEEK_RELATIVE_ON_READ) == 0;
}

bool PulseOutput::drain(Clock::time_point giveUp, Clock::time_point latest) {
    Completion drained, timed;
    const Operation drain(pa_stream_drain(stream_, Completion::onSuccess, &drained));
    const Operation timing(pa_stream_update_timing_info(stream_, Completion::onSuccess, &timed));
    if (!drain || !timing) return false;
    if (!runUntil([&] { return drained.done || timed.done; }, giveUp)) return false;
    // A server that answers, with a latency past no belief, is at work: a
    // sink that plays in large periods drains only at the end of one, which
    // its latency need not show before it plays.  While it drains it has
    // next to nothing to say; one that keeps talking instead is flooding.
    const pa_timing_info *info = timed.success ? pa_stream_get_timing_info(stream_) : nullptr;
    const bool atWork = info && plausible(info->sink_usec);
    const auto drainedBy = [&] { return drained.done; };
    return (runUntil(drainedBy, giveUp) || (atWork && runUntil(drainedBy, latest, kMostWakeUpsWhileDraining))) &&
           drained.success;
}

std::chrono::microseconds PulseOutput::stillToBeHeard(Clock::time_point deadline) {
    Completion updated;
    const Operation operation(pa_stream_update_timing_info(stream_, Completion::onSuccess, &updated));
    if (!operation || !runUntil([&] { return updated.done; }, deadline) || !updated.success) return {};
    const pa_timing_info *timing = pa_stream_get_timing_info(stream_);
    if (!timing) return {};
    // Once the stream has run empty, the sink has been playing what came
    // after the tone for as long as since_underrun says.
    const pa_sample_spec format = sampleFormatAt(streamRate_);
    const uint64_t since =
        timing->playing || timing->since_underrun < 0 ? 0 : pa_bytes_to_usec(uint64_t(timing->since_underrun), &format);
    return plausible(timing->sink_usec > since ? timing->sink_usec - since : 0).value_or(std::chrono::microseconds{});
}

PulseOutput::Outcome PulseOutput::play(const host::ToneSamples &tone, Clock::time_point toneEnd) {
    const Clock::time_point giveUp = toneEnd + kGiveUpAfterEnd;
    auto silent = [&](bool dropConnection) {
        if (dropConnection) disconnect();
        std::this_thread::sleep_until(toneEnd);
        return Outcome::Silent;
    };
    switch (ensureContext(giveUp)) {
    case Readiness::NoServer:
        return Outcome::Unreachable;
    case Readiness::NoAnswer:
        return silent(false);
    case Readiness::Ready:
        break;
    }
    if (!ensureStream(tone.rate, giveUp)) return silent(failed());

    const Clock::time_point latest = toneEnd + kMostSinkLatency;
    if (!write(tone) || !drain(giveUp, latest)) return silent(true);
    const std::chrono::microseconds left = stillToBeHeard(latest);
    if (failed()) return silent(true);
    std::this_thread::sleep_until(std::min(Clock::now() + left, latest));
    idleSinceMs_ = SDL_GetTicks64();
    return Outcome::Heard;
}

std::optional<uint64_t> PulseOutput::closeDeadline() const {
    if (!stream_) return std::nullopt;
    return idleSinceMs_ + kKeepStreamMs;
}

void PulseOutput::closeIfIdle(uint64_t nowMs) {
    if (stream_ && nowMs >= idleSinceMs_ + kKeepStreamMs) dropStream();
}

}  // namespace host::sdl
