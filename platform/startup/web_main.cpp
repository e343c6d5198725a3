// The process entry of the web build: what the platform's start-up code
// for GUI programs does (WinMain with the program's instance, no previous
// instance, an empty command line and SW_SHOWDEFAULT), on the web host.
// The page mirrors the core's accessible tree beside its canvas.  When
// WinMain returns, the page says that the program has ended.  For tests
// only, the page's address may ask for the tick probe
// (user32/tick_probe.h, page.js tells how): its ticks go to the page.
#include <windows.h>

#include "host/host.h"
#include "host/web/page.h"
#include "host/web/web_host.h"
#include "host/web/web_mirror.h"
#include "kernel32/program_module.h"
#include "user32/tick_probe.h"

#include <memory>
#include <string>

int main() {
    std::unique_ptr<host::Host> page = host::web::create();
    host::install(page.get());
    host::web::mirrorAccessibleTree();
    if (const int ms = wz_tick_probe_ms(); ms > 0) winapi::startTickProbe(UINT(ms), wz_probe_ticked);
    std::string line;
    const int status = WinMain(winapi::programInstance(), NULL, line.data(), SW_SHOWDEFAULT);
    host::install(nullptr);
    wz_program_ended(status);
    return status;
}
