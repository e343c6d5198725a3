/* "post" and "send": the messages a user's gestures make the system send
   the program.  A message that opens a modal dialog must be posted (a send
   would wait until that dialog ends); everything else is sent, so that the
   program has handled it, and made its calls, before the driver returns. */

#include <stdlib.h>
#include <string.h>

#include "driver.h"
#include "records.h"

static const struct {
    const char *name;
    UINT message;
} names[] = {
    {"WM_COMMAND", WM_COMMAND},
    {"WM_HSCROLL", WM_HSCROLL},
    {"WM_SYSCOMMAND", WM_SYSCOMMAND},
    {"WM_CLOSE", WM_CLOSE},
    {"WM_KEYDOWN", WM_KEYDOWN},
};

static UINT ParseMessage(const char *text)
{
    size_t i;
    for (i = 0; i < sizeof names / sizeof names[0]; i++)
        if (strcmp(text, names[i].name) == 0)
            return names[i].message;
    return (UINT)strtoul(text, NULL, 0);
}

/* "#ID" is the handle of the target's control ID, as a scroll bar passes
   its own handle with WM_HSCROLL. */
static LPARAM ParseLParam(HWND target, const char *text)
{
    if (text[0] == '#')
        return (LPARAM)GetDlgItem(target, (int)strtol(text + 1, NULL, 0));
    return (LPARAM)strtoul(text, NULL, 0);
}

int CommandMessages(int argc, char **argv, BOOL send)
{
    HWND target;
    int i;

    if (argc < 4 || (argc - 1) % 3 != 0 || (!send && argc != 4))
        return Fail("usage", send ? "send TARGET (MSG WPARAM LPARAM)..." : "post TARGET MSG WPARAM LPARAM");
    target = WaitForTarget(argv[0]);
    if (!target)
        return Fail("not-found", argv[0]);

    for (i = 1; i < argc; i += 3) {
        UINT message = ParseMessage(argv[i]);
        WPARAM wParam = (WPARAM)strtoul(argv[i + 1], NULL, 0);
        LPARAM lParam = ParseLParam(target, argv[i + 2]);
        DWORD_PTR result = 0;
        char buffer[256];
        struct record out;

        if (send) {
            if (!SendMessageTimeoutA(target, message, wParam, lParam, SMTO_NORMAL, DRIVER_WAIT_MS, &result))
                return Fail("send-timeout", argv[i]);
        } else if (!PostMessageA(target, message, wParam, lParam)) {
            return Fail("post-failed", argv[i]);
        }
        record_start(&out, buffer, sizeof buffer);
        record_kind(&out, send ? "sent" : "posted");
        record_hex(&out, "message", message);
        record_hex(&out, "wparam", (unsigned long)wParam);
        record_hex(&out, "lparam", (unsigned long)lParam);
        record_hex(&out, "result", (unsigned long)result);
        record_end(&out);
        PrintLine(buffer);
    }
    return 0;
}
