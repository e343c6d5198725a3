/* The probe library.  The driver hooks it into the program's thread; it
   answers the requests of probe_protocol.h from inside the program, where
   MapDialogRect, GetSystemMenu and GetScrollBarInfo work on the program's
   own windows.  It reads, and sends the program nothing; the changes it
   makes are two.  "unmenu POS" takes an item out of a window's system
   menu: Wine adds an "About Wine" item that Windows does not have, whose
   letter A would otherwise take the place of the program's own About.
   "ticks" makes, at its first call, a message-only window of its own on
   the program's thread with a timer, and counts the WM_TIMER the thread's
   loops deliver to it. */

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "probe_protocol.h"
#include "records.h"

__declspec(dllexport) LRESULT CALLBACK ProbeHook(int code, WPARAM wParam, LPARAM lParam);

static char answerText[PROBE_ANSWER_SIZE];

static void AnswerModule(struct record *out)
{
    /* The program's image, so that the trace can tell the program's own
       calls from those made inside the platform or by this library. */
    HMODULE base = GetModuleHandleA(NULL);
    const IMAGE_DOS_HEADER *dos = (const IMAGE_DOS_HEADER *)base;
    const IMAGE_NT_HEADERS *nt = (const IMAGE_NT_HEADERS *)((const char *)base + dos->e_lfanew);

    record_kind(out, "module");
    record_hex(out, "base", (unsigned long)(ULONG_PTR)base);
    record_hex(out, "size", nt->OptionalHeader.SizeOfImage);
    record_hex(out, "tid", GetCurrentThreadId());
    record_hex(out, "pid", GetCurrentProcessId());
    record_end(out);
}

static void AnswerMenu(struct record *out, HWND hwnd)
{
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    int count = menu ? GetMenuItemCount(menu) : -1;
    int i;

    record_kind(out, "menu");
    record_int(out, "count", count);
    record_end(out);
    for (i = 0; i < count; i++) {
        char text[256];
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        record_kind(out, "item");
        record_int(out, "index", i);
        record_int(out, "id", (long)(int)GetMenuItemID(menu, i));
        record_hex(out, "state", GetMenuState(menu, i, MF_BYPOSITION));
        record_text(out, "text", text);
        record_end(out);
    }
}

/* "map X Y W H": a control's place and size in dialog units, in pixels of
   this dialog.  MapDialogRect converts each of a RECT's four fields on its
   own, as the dialog manager converts a template item's position and size,
   so the four are handed to it as they stand, not as corners. */
static void AnswerMap(struct record *out, HWND hwnd, const char *numbers)
{
    long x = 0, y = 0, w = 0, h = 0;
    RECT r;
    BOOL mapped;

    sscanf(numbers, "%ld %ld %ld %ld", &x, &y, &w, &h);
    r.left = x;
    r.top = y;
    r.right = w;
    r.bottom = h;
    mapped = MapDialogRect(hwnd, &r);
    record_kind(out, "map");
    record_int(out, "ok", mapped);
    record_int(out, "x", x);
    record_int(out, "y", y);
    record_int(out, "w", w);
    record_int(out, "h", h);
    record_int(out, "px", r.left);
    record_int(out, "py", r.top);
    record_int(out, "pw", r.right);
    record_int(out, "ph", r.bottom);
    record_end(out);
}

/* "scrollbar ID": where the bar's thumb is, in screen pixels, so that a
   drag can start on it. */
static void AnswerScrollBar(struct record *out, HWND hwnd, const char *idText)
{
    HWND bar = GetDlgItem(hwnd, (int)strtol(idText, NULL, 0));
    SCROLLBARINFO info;
    BOOL known;
    int low = 0, high = 0;

    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    known = bar && GetScrollBarInfo(bar, OBJID_CLIENT, &info);
    if (bar)
        GetScrollRange(bar, SB_CTL, &low, &high);

    record_kind(out, "scrollbar");
    record_int(out, "ok", known);
    record_hex(out, "hwnd", (unsigned long)(ULONG_PTR)bar);
    record_int(out, "left", info.rcScrollBar.left);
    record_int(out, "top", info.rcScrollBar.top);
    record_int(out, "right", info.rcScrollBar.right);
    record_int(out, "bottom", info.rcScrollBar.bottom);
    record_int(out, "arrow", info.dxyLineButton);
    record_int(out, "thumbleft", info.xyThumbTop);
    record_int(out, "thumbright", info.xyThumbBottom);
    record_int(out, "min", low);
    record_int(out, "max", high);
    record_int(out, "pos", bar ? GetScrollPos(bar, SB_CTL) : 0);
    record_end(out);
}

/* "ticks": how many WM_TIMER the ticker has had, every PROBE_TICK_MS
   since the first request.  The library stays loaded in the program from
   then on, as the ticker's procedure is in it. */
static volatile LONG tickCount;

static LRESULT CALLBACK TickerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        tickCount++;
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

static void AnswerTicks(struct record *out)
{
    static HWND ticker;
    HMODULE self;

    if (!ticker && GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                                      (LPCSTR)TickerProc, &self)) {
        WNDCLASSA wc;
        ZeroMemory(&wc, sizeof wc);
        wc.lpfnWndProc = TickerProc;
        wc.hInstance = self;
        wc.lpszClassName = "WheezleProbeTicker";
        RegisterClassA(&wc);
        ticker = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, self, NULL);
        if (ticker)
            SetTimer(ticker, 1, PROBE_TICK_MS, NULL);
    }
    record_kind(out, "ticks");
    record_int(out, "ok", ticker != NULL);
    record_int(out, "count", tickCount);
    record_int(out, "ms", PROBE_TICK_MS);
    record_end(out);
}

/* "unmenu POS": removes the system menu's item at that position. */
static void AnswerUnmenu(struct record *out, HWND hwnd, const char *positionText)
{
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    int position = (int)strtol(positionText, NULL, 0);

    record_kind(out, "unmenu");
    record_int(out, "ok", menu && RemoveMenu(menu, (UINT)position, MF_BYPOSITION));
    record_int(out, "count", menu ? GetMenuItemCount(menu) : -1);
    record_end(out);
}

static void Answer(HWND hwnd, HWND reply, ATOM requestAtom)
{
    char text[256];
    struct record out;
    COPYDATASTRUCT answer;

    text[0] = '\0';
    GlobalGetAtomNameA(requestAtom, text, sizeof text);
    record_start(&out, answerText, sizeof answerText);

    if (strcmp(text, "module") == 0)
        AnswerModule(&out);
    else if (strcmp(text, "menu") == 0)
        AnswerMenu(&out, hwnd);
    else if (strncmp(text, "map ", 4) == 0)
        AnswerMap(&out, hwnd, text + 4);
    else if (strncmp(text, "scrollbar ", 10) == 0)
        AnswerScrollBar(&out, hwnd, text + 10);
    else if (strncmp(text, "unmenu ", 7) == 0)
        AnswerUnmenu(&out, hwnd, text + 7);
    else if (strcmp(text, "ticks") == 0)
        AnswerTicks(&out);
    else {
        record_kind(&out, "error");
        record_text(&out, "unknown-request", text);
        record_end(&out);
    }

    answer.dwData = PROBE_MAGIC;
    answer.cbData = (DWORD)out.length + 1;
    answer.lpData = answerText;
    SendMessageA(reply, WM_COPYDATA, (WPARAM)hwnd, (LPARAM)&answer);
}

LRESULT CALLBACK ProbeHook(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT *call = (const CWPSTRUCT *)lParam;
    static UINT request;

    if (!request)
        request = RegisterWindowMessageA(PROBE_REQUEST_MESSAGE);
    if (code == HC_ACTION && call->message == request)
        Answer(call->hwnd, (HWND)call->wParam, (ATOM)call->lParam);
    return CallNextHookEx(NULL, code, wParam, lParam);
}
