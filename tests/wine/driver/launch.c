/* Starting and ending the program.

   "launch SHOWCMD PROGRAM" starts it as a shell would, with the show
   command in STARTUPINFO, so that the test can see that the program shows
   itself minimised whatever it was asked for; it waits and exits with the
   program's own exit status. */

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

/* "end TARGET": ends the process that owns the window, by its process id,
   when a failed check has left a program running that the next one would
   be confused with. */
int CommandEnd(int argc, char **argv)
{
    HWND hwnd;
    DWORD pid = 0;
    HANDLE process;

    if (argc != 1)
        return Fail("usage", "end TARGET");
    hwnd = FindTarget(argv[0]);
    if (!hwnd) {
        PrintLine("none\n");
        return 0;
    }
    GetWindowThreadProcessId(hwnd, &pid);
    process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!process || !TerminateProcess(process, 99))
        return Fail("terminate", argv[0]);
    WaitForSingleObject(process, DRIVER_WAIT_MS);
    CloseHandle(process);
    PrintLine("ended\n");
    return 0;
}
