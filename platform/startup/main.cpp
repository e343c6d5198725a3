// The process entry of the native build, doing what the platform's start-up
// code for GUI programs does: it calls WinMain with the program's instance,
// no previous instance, the command line after the program's name and
// SW_SHOWDEFAULT, and WinMain's result becomes the exit status.
//
// Before that it opens the SDL host and installs it for the core.  Without
// a display there is nothing to show the program on: one line on stderr
// and exit status 1.
#include <windows.h>

#include "host/host.h"
#include "host/sdl/sdl_host.h"
#include "kernel32/program_module.h"
#include "startup/signals.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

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

}  // namespace

int main(int argc, char **argv) {
    startup::catchStopSignals();
    std::string error;
    std::unique_ptr<host::Host> desktop = host::sdl::create(error, {startup::stopSignalFd(), startup::endByStopSignal});
    if (!desktop) {
        std::fprintf(stderr, "%s: %s\n", programName(argc > 0 ? argv[0] : nullptr), error.c_str());
        return 1;
    }
    host::install(desktop.get());
    std::string line = commandLine(argc, argv);
    const int status = WinMain(winapi::programInstance(), NULL, line.data(), SW_SHOWDEFAULT);
    host::install(nullptr);
    return status;
}
