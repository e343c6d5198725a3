// The process entry of the native build, doing what the platform's start-up
// code for GUI programs does: it calls WinMain with the program's instance,
// no previous instance, the command line after the program's name and
// SW_SHOWDEFAULT, and WinMain's result becomes the exit status.
//
// Before that it answers the options a Linux program is asked for, which
// WinMain never sees: --version and --help print to stdout and exit 0; any
// other argument starting with "--" is one line on stderr and exit status
// 2.  Every other argument goes to WinMain's command line, as before (the
// program ignores it).
//
// Then it opens the SDL host and installs it for the core.  Without a
// display there is nothing to show the program on: one line on stderr and
// exit status 1.
//
// For tests only: WHEEZLE_TICK_PROBE=MS (a whole number of ms, 1 to
// 60000) starts the tick probe (user32/tick_probe.h) before WinMain, and
// each of its ticks is a line "probe: tick N" on stderr.  Unset, or no
// such number, there is no probe.
#include <windows.h>

#include "host/host.h"
#include "host/sdl/atk_bridge.h"
#include "host/sdl/sdl_host.h"
#include "kernel32/program_module.h"
#include "startup/signals.h"
#include "user32/tick_probe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#ifndef WHEEZLE_VERSION
#error "the build defines WHEEZLE_VERSION, from CMake's project(VERSION)"
#endif

namespace {

constexpr const char *kUsage =
    "Usage: wheezle [--help | --version]\n"
    "\n"
    "A button accordion on the screen.  Wheezle starts as an icon captioned\n"
    "\"Wheezle\"; double-click it to open the keyboard, close it to quit.\n"
    "\n"
    "Options:\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Environment:\n"
    "  WHEEZLE_SCALE=N      pixel scale, 1 to 4 (default: the display's DPI / 96)\n"
    "  WHEEZLE_HOST_INFO=1  print the scale, font metrics and sound output on stderr,\n"
    "                       and whether each note was heard\n"
    "  SDL_VIDEODRIVER      the display to use: x11 or wayland (default: x11, else wayland;\n"
    "                       on Wayland one full-screen window is the desktop)\n"
    "  SDL_VIDEO_WAYLAND_WMCLASS  the app id on Wayland (default: org.example.Wheezle)\n"
    "  PULSE_SERVER         the PulseAudio or PipeWire server (default: the user's)\n"
    "  SDL_AUDIODRIVER      unset: the sound server, else SDL's output; pulseaudio:\n"
    "                       the server alone; another, e.g. alsa: that SDL output\n"
    "  NO_AT_BRIDGE=1       tell no screen reader (default: on X11, the AT-SPI bus\n"
    "                       wherever a session bus is found)\n";

enum class Answered { no, exitOk, exitUsage };

// Options are answered before any window opens, so that they work without
// a display.  The first option decides.
Answered answerOptions(int argc, char **argv, const char *name) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!argument.starts_with("--")) continue;
        if (argument == "--version") {
            std::printf("wheezle %s\n", WHEEZLE_VERSION);
            return Answered::exitOk;
        }
        if (argument == "--help") {
            std::fputs(kUsage, stdout);
            return Answered::exitOk;
        }
        std::fprintf(stderr, "%s: unknown option %s (try --help)\n", name, argv[i]);
        return Answered::exitUsage;
    }
    return Answered::no;
}

// Win32 hands the arguments over as one string, quoted where they hold
// spaces.
std::string commandLine(int argc, char **argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!line.empty()) line += ' ';
        const bool quote = std::strpbrk(argv[i], " \t") != nullptr || argv[i][0] == '\0';
        if (quote) line += '"';
        line += argv[i];
        if (quote) line += '"';
    }
    return line;
}

const char *programName(const char *argv0) {
    if (!argv0 || !*argv0) return "wheezle";
    const char *slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

void reportTick(unsigned ticks) { std::fprintf(stderr, "probe: tick %u\n", ticks); }

void startTickProbeIfAsked() {
    const char *asked = std::getenv("WHEEZLE_TICK_PROBE");
    if (!asked || !*asked) return;
    char *end = nullptr;
    const long ms = std::strtol(asked, &end, 10);
    if (*end != '\0' || ms < 1 || ms > 60000) return;
    winapi::startTickProbe(UINT(ms), reportTick);
}

}  // namespace

int main(int argc, char **argv) {
    const char *name = programName(argc > 0 ? argv[0] : nullptr);
    switch (answerOptions(argc, argv, name)) {
    case Answered::exitOk:
        return 0;
    case Answered::exitUsage:
        return 2;
    case Answered::no:
        break;
    }
    startup::catchStopSignals();
    std::string error;
    std::unique_ptr<host::Host> desktop = host::sdl::create(error, {startup::stopSignalFd(), startup::endByStopSignal});
    if (!desktop) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return 1;
    }
    host::install(desktop.get());
    startTickProbeIfAsked();
    // Screen readers' view of it, where an accessibility bus is to be found.
    const std::unique_ptr<host::sdl::WaitPartner> accessible = host::sdl::startAccessibility(*desktop);
    std::string line = commandLine(argc, argv);
    const int status = WinMain(winapi::programInstance(), NULL, line.data(), SW_SHOWDEFAULT);
    host::install(nullptr);
    return status;
}
