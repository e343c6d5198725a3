/* The test driver: a small Win32 console program that finds Wheezle's
   windows, reports what it sees in the line format of records.h and sends
   the program the messages a user's gestures produce.  Each subcommand
   lives in a file of its own. */
#ifndef WHEEZLE_DRIVER_H
#define WHEEZLE_DRIVER_H

#include <windows.h>

/* Waiting for a window is polled, with room for a slow, loaded machine. */
#define DRIVER_WAIT_MS 20000

/* "main" names the program's iconic window (class "Wheezle"); anything
   else is the caption of one of its dialogs.  Null when there is none. */
HWND FindTarget(const char *target);
/* As FindTarget, waiting until the window exists and is visible. */
HWND WaitForTarget(const char *target);

void PrintLine(const char *text);
int Fail(const char *what, const char *detail);   /* prints, returns 2 */

int CommandLaunch(int argc, char **argv);
int CommandEnd(int argc, char **argv);
int CommandWindow(int argc, char **argv);
int CommandDialog(int argc, char **argv);
int CommandGone(int argc, char **argv);
int CommandTop(int argc, char **argv);
int CommandThread(int argc, char **argv);
int CommandMouse(int argc, char **argv);
int CommandMessages(int argc, char **argv, BOOL send);
int CommandProbe(int argc, char **argv);
int CommandAccessible(int argc, char **argv);
int CommandFocusEvents(int argc, char **argv);

#endif
