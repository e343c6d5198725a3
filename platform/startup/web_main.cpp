// The process entry of the web build: what the platform's start-up code
// for GUI programs does (WinMain with the program's instance, no previous
// instance, an empty command line and SW_SHOWDEFAULT), on the web host.
// The page mirrors the core's accessible tree beside its canvas.  When
// WinMain returns, the page says that the program has ended.
#include <windows.h>

#include "host/host.h"
#include "host/web/page.h"
#include "host/web/web_host.h"
#include "host/web/web_mirror.h"
#include "kernel32/program_module.h"

#include <memory>
#include <string>

int main() {
    std::unique_ptr<host::Host> page = host::web::create();
    host::install(page.get());
    host::web::mirrorAccessibleTree();
    std::string line;
    const int status = WinMain(winapi::programInstance(), NULL, line.data(), SW_SHOWDEFAULT);
    host::install(nullptr);
    wz_program_ended(status);
    return status;
}
