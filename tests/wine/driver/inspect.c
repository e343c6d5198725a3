/* "window", "dialog", "top", "thread" and "gone": what the program's
   windows look like from outside it, read with the calls any other program
   may make.  (What only the program itself can read, probe.c answers.) */

#include <stdio.h>

#include "driver.h"
#include "records.h"

static void AddRect(struct record *out, const char *prefix, RECT r)
{
    char name[32];
    snprintf(name, sizeof name, "%sleft", prefix);
    record_int(out, name, r.left);
    snprintf(name, sizeof name, "%stop", prefix);
    record_int(out, name, r.top);
    snprintf(name, sizeof name, "%sright", prefix);
    record_int(out, name, r.right);
    snprintf(name, sizeof name, "%sbottom", prefix);
    record_int(out, name, r.bottom);
}

/* One window: its class, text, styles, state and screen rectangle. */
static void AddWindow(struct record *out, HWND hwnd)
{
    char text[256], className[256];
    RECT screen;
    DWORD pid = 0, tid;

    text[0] = className[0] = '\0';
    GetWindowTextA(hwnd, text, sizeof text);
    GetClassNameA(hwnd, className, sizeof className);
    GetWindowRect(hwnd, &screen);
    tid = GetWindowThreadProcessId(hwnd, &pid);

    record_hex(out, "hwnd", (unsigned long)(ULONG_PTR)hwnd);
    record_text(out, "class", className);
    record_text(out, "text", text);
    record_hex(out, "style", (unsigned long)GetWindowLongA(hwnd, GWL_STYLE));
    record_hex(out, "exstyle", (unsigned long)GetWindowLongA(hwnd, GWL_EXSTYLE));
    record_int(out, "visible", IsWindowVisible(hwnd) != 0);
    record_int(out, "enabled", IsWindowEnabled(hwnd) != 0);
    AddRect(out, "s", screen);
    record_hex(out, "tid", tid);
    record_hex(out, "pid", pid);
}

static void PrintTopLevel(const char *kind, HWND hwnd)
{
    char buffer[1024];
    struct record out;
    POINT origin = {0, 0};
    RECT client;

    ClientToScreen(hwnd, &origin);
    GetClientRect(hwnd, &client);
    record_start(&out, buffer, sizeof buffer);
    record_kind(&out, kind);
    AddWindow(&out, hwnd);
    record_int(&out, "iconic", IsIconic(hwnd) != 0);
    record_int(&out, "zoomed", IsZoomed(hwnd) != 0);
    record_hex(&out, "owner", (unsigned long)(ULONG_PTR)GetWindow(hwnd, GW_OWNER));
    record_hex(&out, "instance", (unsigned long)GetWindowLongA(hwnd, GWL_HINSTANCE));
    record_int(&out, "clientx", origin.x);
    record_int(&out, "clienty", origin.y);
    record_int(&out, "clientwidth", client.right);
    record_int(&out, "clientheight", client.bottom);
    record_end(&out);
    PrintLine(buffer);
}

int CommandWindow(int argc, char **argv)
{
    HWND hwnd;
    if (argc != 1)
        return Fail("usage", "window TARGET");
    hwnd = WaitForTarget(argv[0]);
    if (!hwnd)
        return Fail("not-found", argv[0]);
    PrintTopLevel("window", hwnd);
    return 0;
}

/* Each control, in the order EnumChildWindows gives them (the order the
   dialog manager created them: the template's), with its rectangle in the
   dialog's client coordinates, the frame MapDialogRect works in. */
static BOOL CALLBACK PrintChild(HWND child, LPARAM dialog)
{
    char buffer[1024];
    struct record out;
    RECT r;

    GetWindowRect(child, &r);
    MapWindowPoints(NULL, (HWND)dialog, (POINT *)&r, 2);
    record_start(&out, buffer, sizeof buffer);
    record_kind(&out, "child");
    record_int(&out, "id", GetDlgCtrlID(child));
    AddWindow(&out, child);
    AddRect(&out, "", r);
    record_end(&out);
    PrintLine(buffer);
    return TRUE;
}

int CommandDialog(int argc, char **argv)
{
    HWND dialog;
    if (argc != 1)
        return Fail("usage", "dialog CAPTION");
    dialog = WaitForTarget(argv[0]);
    if (!dialog)
        return Fail("not-found", argv[0]);
    PrintTopLevel("dialog", dialog);
    EnumChildWindows(dialog, PrintChild, (LPARAM)dialog);
    PrintLine("end\n");
    return 0;
}

/* "top": the program's visible top-level windows, without waiting, so that
   a test can see that nothing opened. */
static BOOL CALLBACK PrintProgramWindow(HWND hwnd, LPARAM programPid)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == (DWORD)programPid && IsWindowVisible(hwnd))
        PrintTopLevel("top", hwnd);
    return TRUE;
}

int CommandTop(int argc, char **argv)
{
    HWND main = FindTarget("main");
    DWORD pid = 0;
    (void)argv;
    if (argc != 0)
        return Fail("usage", "top");
    if (main) {
        GetWindowThreadProcessId(main, &pid);
        EnumWindows(PrintProgramWindow, (LPARAM)pid);
    }
    PrintLine("end\n");
    return 0;
}

/* "thread TARGET": the state of the thread that owns the window, as the
   system keeps it: a window being moved or sized, a menu open, which
   windows are active, focused or hold the mouse.  The focused window is
   also named as a test names it: its control identifier and the caption
   of the top-level window it belongs to. */
int CommandThread(int argc, char **argv)
{
    HWND hwnd;
    GUITHREADINFO info;
    char buffer[1024], caption[256];
    struct record out;

    if (argc != 1)
        return Fail("usage", "thread TARGET");
    hwnd = WaitForTarget(argv[0]);
    if (!hwnd)
        return Fail("not-found", argv[0]);
    ZeroMemory(&info, sizeof info);
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, NULL), &info))
        return Fail("guithreadinfo", argv[0]);

    record_start(&out, buffer, sizeof buffer);
    record_kind(&out, "thread");
    record_int(&out, "movesize", (info.flags & GUI_INMOVESIZE) != 0);
    record_int(&out, "menumode", (info.flags & GUI_INMENUMODE) != 0);
    record_hex(&out, "active", (unsigned long)(ULONG_PTR)info.hwndActive);
    record_hex(&out, "focus", (unsigned long)(ULONG_PTR)info.hwndFocus);
    record_hex(&out, "capture", (unsigned long)(ULONG_PTR)info.hwndCapture);
    record_hex(&out, "movesizewindow", (unsigned long)(ULONG_PTR)info.hwndMoveSize);
    caption[0] = '\0';
    if (info.hwndFocus)
        GetWindowTextA(GetAncestor(info.hwndFocus, GA_ROOT), caption, sizeof caption);
    record_int(&out, "focusid", info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0);
    record_text(&out, "focustop", caption);
    record_end(&out);
    PrintLine(buffer);
    return 0;
}

int CommandGone(int argc, char **argv)
{
    DWORD start = GetTickCount();
    if (argc != 1)
        return Fail("usage", "gone TARGET");
    while (FindTarget(argv[0])) {
        if (GetTickCount() - start > DRIVER_WAIT_MS)
            return Fail("still-there", argv[0]);
        Sleep(20);
    }
    PrintLine("gone\n");
    return 0;
}

/* The mouse settings the double-click rule reads: its time and rectangle. */
int CommandMouse(int argc, char **argv)
{
    char buffer[256];
    struct record out;

    (void)argv;
    if (argc != 0)
        return Fail("usage", "mouse");
    record_start(&out, buffer, sizeof buffer);
    record_kind(&out, "mouse");
    record_int(&out, "doubleclicktime", (long)GetDoubleClickTime());
    record_int(&out, "cxdoubleclk", GetSystemMetrics(SM_CXDOUBLECLK));
    record_int(&out, "cydoubleclk", GetSystemMetrics(SM_CYDOUBLECLK));
    record_end(&out);
    PrintLine(buffer);
    return 0;
}
