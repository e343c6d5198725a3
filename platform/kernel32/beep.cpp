// Beep: a tone of the given frequency for the given length.  It returns
// once the tone has been heard (without an audio device, once as long has
// passed in silence).  Frequencies outside 37 to 32767 Hz fail without a
// sound, as the platform documents.
//
// The samples are made here (tone_synthesis.cpp), once, at the rate the
// host plays, and the host is handed them whole: a host only plays
// samples.  A tone longer than kPieceMs goes over in pieces that long, one
// after another, so that no length asks for more memory than one piece;
// the pieces are cut from the one tone, join exactly and are each a whole
// number of milliseconds at any rate.  A piece holds any length a scroll
// position (a WORD) can give the program, so every tone it plays goes
// over whole.
//
// Before the tone the hook user32 installs runs (it brings the screen up
// to date, so a key is seen released while its note sounds); kernel32
// knows nothing of windows itself.
#include "kernel32/beep.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "host/host.h"
#include "kernel32/tone_synthesis.h"

namespace winapi {

namespace {

// 6.3 MB at 48 kHz.
constexpr uint32_t kPieceMs = 66000;
// For a host that answers no rate at all.
constexpr uint32_t kFallbackRate = 48000;

BeforeTone &beforeTone() {
    static BeforeTone hook = nullptr;
    return hook;
}

}  // namespace

void setBeforeTone(BeforeTone hook) { beforeTone() = hook; }

}  // namespace winapi

BOOL WINAPI Beep(DWORD frequency, DWORD duration) {
    if (frequency < 37 || frequency > 32767) return FALSE;
    if (winapi::BeforeTone hook = winapi::beforeTone()) hook();
    host::Host &output = host::current();
    uint32_t rate = output.toneRate();
    if (rate == 0) rate = winapi::kFallbackRate;
    const tone::Tone note = tone::make(frequency, duration, rate);
    const uint64_t piece = tone::frameCount(winapi::kPieceMs, rate);
    std::vector<int16_t> samples;
    uint64_t first = 0;
    do {
        samples.resize(size_t(std::min(piece, note.frames - first)));
        tone::fill(note, first, samples.data(), samples.size());
        output.playTone(host::ToneSamples{rate, samples, frequency});
        first += samples.size();
    } while (first < note.frames);
    return TRUE;
}
