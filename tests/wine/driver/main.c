/* Entry of the test driver: picks the subcommand. */

#include <stdio.h>
#include <string.h>

#include "driver.h"
#include "records.h"

/* Turns the first command-line word into a call of one handler, whose return value becomes the
   process's exit status. The helpers here are shared with the handlers: window lookup, with or
   without waiting, and output to stdout, flushed at each call. Failures go through the same record
   format as results, so a reader of stdout parses both alike. */
static const char usage[] =
    "usage: driver.exe launch SHOWCMD PROGRAM   start PROGRAM with that show command, wait, pass on its exit status\n"
    "       driver.exe end TARGET               end the process that owns the window\n"
    "       driver.exe window TARGET            the window's state\n"
    "       driver.exe dialog CAPTION           the dialog and its controls\n"
    "       driver.exe gone TARGET              wait until the window has gone\n"
    "       driver.exe top                      the program's visible top-level windows, now\n"
    "       driver.exe thread TARGET            the owning thread's state (moving, menu, focus and its id)\n"
    "       driver.exe mouse                    the double-click time and rectangle\n"
    "       driver.exe post TARGET MSG WPARAM LPARAM\n"
    "       driver.exe send TARGET MSG WPARAM LPARAM [MSG WPARAM LPARAM ...]\n"
    "       driver.exe probe TARGET REQUEST...  ask inside the program: module, menu, \"map X Y W H\", \"scrollbar ID\", \"unmenu POS\", ticks\n"
    "       driver.exe accessible TARGET        what MSAA tells of the window and its controls, and its focus\n"
    "       driver.exe focusevents TARGET COUNT print \"ready\", then COUNT focus WinEvents of its process\n"
    "TARGET is \"main\" (the window of class Wheezle) or a dialog's caption.\n"
    "LPARAM may be #ID, the handle of the target's control ID.\n";

/* Looks once, without waiting, and gives NULL when nothing matches. "main" is matched by window
   class whatever the title; other text must be the whole caption of a dialog. */
HWND FindTarget(const char *target)
{
    if (strcmp(target, "main") == 0)
        return FindWindowA("Wheezle", NULL);
    return FindWindowA("#32770", target);   /* the dialog manager's class */
}

/* Polls until the window exists and is visible, since a dialog can be found before it is shown.
   NULL means the time ran out. */
HWND WaitForTarget(const char *target)
{
    DWORD start = GetTickCount();
    for (;;) {
        HWND hwnd = FindTarget(target);
        if (hwnd && IsWindowVisible(hwnd))
            return hwnd;
        /* Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
           gives 32 ms. */
        if (GetTickCount() - start > DRIVER_WAIT_MS)
            return NULL;
        Sleep(20);
    }
}

/* The text must bring its own newline, as fputs adds none. The flush lets a reader on a pipe see
   the line while the driver is still waiting. */
void PrintLine(const char *text)
{
    fputs(text, stdout);
    fflush(stdout);
}

/* Prints one error record, with the reason as field name, and returns 2 for the caller to pass on:
   Fail("hook", "main") prints error, a tab, then hook=main. */
int Fail(const char *what, const char *detail)
{
    char buffer[512];
    struct record out;
    record_start(&out, buffer, sizeof buffer);
    record_kind(&out, "error");
    record_text(&out, what, detail);
    record_end(&out);
    PrintLine(buffer);
    return 2;
}

int main(int argc, char **argv)
{
    if (argc >= 2) {
        const char *command = argv[1];
        /* Handlers see only their operands: "post main WM_CLOSE 0 0" arrives as argc 4 with
           argv[0] "main". */
        argc -= 2;
        argv += 2;
        if (strcmp(command, "launch") == 0)
            return CommandLaunch(argc, argv);
        if (strcmp(command, "end") == 0)
            return CommandEnd(argc, argv);
        if (strcmp(command, "window") == 0)
            return CommandWindow(argc, argv);
        if (strcmp(command, "dialog") == 0)
            return CommandDialog(argc, argv);
        if (strcmp(command, "gone") == 0)
            return CommandGone(argc, argv);
        if (strcmp(command, "top") == 0)
            return CommandTop(argc, argv);
        if (strcmp(command, "thread") == 0)
            return CommandThread(argc, argv);
        if (strcmp(command, "mouse") == 0)
            return CommandMouse(argc, argv);
        if (strcmp(command, "post") == 0)
            return CommandMessages(argc, argv, FALSE);
        if (strcmp(command, "send") == 0)
            return CommandMessages(argc, argv, TRUE);
        if (strcmp(command, "probe") == 0)
            return CommandProbe(argc, argv);
        if (strcmp(command, "accessible") == 0)
            return CommandAccessible(argc, argv);
        if (strcmp(command, "focusevents") == 0)
            return CommandFocusEvents(argc, argv);
    }
    /* Reached with no command or an unknown one. Usage goes to stderr, keeping stdout to records. */
    fputs(usage, stderr);
    return 64;
}
