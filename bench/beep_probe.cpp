// Sounds tones through the SDL host exactly as Beep does (the samples made
// at the rate the host asks for, then handed over whole), for the
// benchmark to time against the reference player.
//
//   beep_probe          for each line "FREQUENCY LENGTH IDLE" on stdin plays
//                       the tone and writes "done" the moment playTone
//                       returns, so that the benchmark can mark that moment
//                       in the recording (it clicks the reference player);
//                       then it waits IDLE ms for events, as the program's
//                       message loop would, which lets an idle device close;
//   beep_probe click    a 60 x 60 surface at (200, 200) that plays 440 Hz
//                       for 100 ms on each click: the host's own share of
//                       click-to-sound, without the Win32 core.
#include "host/sdl/sdl_host.h"
#include "kernel32/tone_synthesis.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void playTone(host::Host &desktop, uint32_t frequency, uint32_t lengthMs) {
    const uint32_t rate = desktop.toneRate();
    const tone::Tone note = tone::make(frequency, lengthMs, rate);
    std::vector<int16_t> samples(note.frames);
    tone::fill(note, 0, samples.data(), samples.size());
    desktop.playTone(host::ToneSamples{rate, samples, frequency});
}

int playFromStdin(host::Host &desktop) {
    unsigned frequency = 0, length = 0, idle = 0;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    while (std::scanf("%u %u %u", &frequency, &length, &idle) == 3) {
        playTone(desktop, frequency, length);
        std::fputs("done\n", stdout);
        const uint64_t until = desktop.nowMs() + idle;
        host::InputEvent event;
        while (desktop.waitEvent(event, until)) {}
    }
    return 0;
}

int playOnClick(host::Host &desktop) {
    host::SurfaceOptions options;
    options.rect = host::Rect{200, 200, 60, 60};
    options.title = "PROBE";
    const host::SurfaceId surface = desktop.createSurface(options);
    host::DrawCommand fill;
    fill.rect = host::Rect{0, 0, 60, 60};
    fill.color = host::Color{200, 0, 0};
    desktop.present(surface, host::DrawList{fill}, {fill.rect});
    desktop.showSurface(surface, true);
    host::InputEvent event;
    while (desktop.waitEvent(event, std::nullopt)) {
        if (event.kind == host::InputEvent::Kind::ButtonDown)
            playTone(desktop, 440, 100);
        else if (event.kind == host::InputEvent::Kind::CloseRequest)
            break;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    std::string error;
    std::unique_ptr<host::Host> desktop = host::sdl::create(error);
    if (!desktop) {
        std::fprintf(stderr, "beep_probe: %s\n", error.c_str());
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "click") == 0) return playOnClick(*desktop);
    return playFromStdin(*desktop);
}
