/* "probe TARGET REQUEST": asks the probe library, hooked into the thread
   that owns the target window, a question only the program's own process
   can answer (see probe_protocol.h), and prints the answer. */

#include <stdio.h>
#include <string.h>

#include "driver.h"
#include "probe_protocol.h"

static char answer[PROBE_ANSWER_SIZE];
static BOOL answered;

static LRESULT CALLBACK ReplyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const COPYDATASTRUCT *data = (const COPYDATASTRUCT *)lParam;
        if (data->dwData == PROBE_MAGIC && data->cbData <= sizeof answer) {
            memcpy(answer, data->lpData, data->cbData);
            answer[sizeof answer - 1] = '\0';
            answered = TRUE;
            return TRUE;
        }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

static HWND CreateReplyWindow(void)
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = ReplyProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "WheezleProbeReply";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
}

/* The library sits beside the driver: the program loads it by this path
   when the hook first runs in its thread. */
static HMODULE LoadProbe(void)
{
    char path[MAX_PATH];
    char *slash;
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return NULL;
    slash = strrchr(path, '\\');
    if (!slash || (size_t)(slash + 1 - path) + sizeof "wheezle_probe.dll" > sizeof path)
        return NULL;
    strcpy(slash + 1, "wheezle_probe.dll");
    return LoadLibraryA(path);
}

/* One round trip: the request travels as a global atom, the answer
   comes back through ReplyProc. */
static BOOL Ask(HWND target, HWND reply, UINT message, const char *request)
{
    ATOM atom = GlobalAddAtomA(request);
    DWORD_PTR result;

    if (!atom)
        return FALSE;
    answered = FALSE;
    SendMessageTimeoutA(target, message, (WPARAM)reply, (LPARAM)atom, SMTO_NORMAL, DRIVER_WAIT_MS, &result);
    GlobalDeleteAtom(atom);
    return answered;
}

/* "probe TARGET REQUEST...": each argument is a request of its own. */
int CommandProbe(int argc, char **argv)
{
    HWND target, reply;
    HMODULE probe;
    HOOKPROC hook;
    HHOOK installed;
    UINT message;
    int i, status = 0;

    if (argc < 2)
        return Fail("usage", "probe TARGET REQUEST...");
    target = WaitForTarget(argv[0]);
    if (!target)
        return Fail("not-found", argv[0]);
    probe = LoadProbe();
    if (!probe)
        return Fail("load", "wheezle_probe.dll");
    hook = (HOOKPROC)(void (*)(void))GetProcAddress(probe, PROBE_HOOK_NAME);
    reply = CreateReplyWindow();
    message = RegisterWindowMessageA(PROBE_REQUEST_MESSAGE);
    if (!hook || !reply || !message)
        return Fail("setup", PROBE_HOOK_NAME);

    installed = SetWindowsHookExA(WH_CALLWNDPROC, hook, probe, GetWindowThreadProcessId(target, NULL));
    if (!installed)
        return Fail("hook", argv[0]);
    for (i = 1; i < argc && status == 0; i++) {
        if (Ask(target, reply, message, argv[i]))
            PrintLine(answer);
        else
            status = Fail("no-answer", argv[i]);
    }
    UnhookWindowsHookEx(installed);
    return status;
}
