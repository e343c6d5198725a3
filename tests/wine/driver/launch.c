/* "launch SHOWCMD PROGRAM": starts the program as a shell would, with the
   show command in STARTUPINFO, so that the test can see that the program
   shows itself minimised whatever it was asked for.  It waits and exits
   with the program's own exit status. */

#include <stdio.h>
#include <stdlib.h>

#include "driver.h"
#include "records.h"

int CommandLaunch(int argc, char **argv)
{
    STARTUPINFOA startup;
    PROCESS_INFORMATION process;
    char commandLine[MAX_PATH + 3];
    DWORD status = 0;
    char buffer[256];
    struct record out;

    if (argc != 2)
        return Fail("usage", "launch SHOWCMD PROGRAM");

    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = (WORD)strtoul(argv[0], NULL, 0);
    snprintf(commandLine, sizeof commandLine, "\"%s\"", argv[1]);

    if (!CreateProcessA(argv[1], commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return Fail("createprocess", argv[1]);

    record_start(&out, buffer, sizeof buffer);
    record_kind(&out, "launched");
    record_hex(&out, "pid", process.dwProcessId);
    record_int(&out, "show", startup.wShowWindow);
    record_end(&out);
    PrintLine(buffer);

    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    record_start(&out, buffer, sizeof buffer);
    record_kind(&out, "exited");
    record_int(&out, "status", (long)status);
    record_end(&out);
    PrintLine(buffer);
    return (int)status;
}
