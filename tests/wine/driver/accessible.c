/* "accessible" and "focusevents": what a screen reader learns of the
   program's windows through MSAA, read from outside the program as a
   screen reader reads it.

   "accessible TARGET" prints the target's client object (for a dialog: the
   dialog itself), then each of its children as the client object counts
   them (accChildCount, accChild), each child window's own client object
   giving that control's role, name, state and value; where accNavigate's
   first child leads; then the object that get_accFocus names.  "focusevents TARGET COUNT" listens for
   EVENT_OBJECT_FOCUS in the program's process, prints "ready" once
   listening, then each event's object as it comes, until COUNT have come
   or the wait ends. */

#define COBJMACROS
#include <oleacc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver.h"
#include "records.h"

static void AddWideText(struct record *out, const char *name, BSTR text)
{
    char narrow[512];
    narrow[0] = '\0';
    if (text)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow, sizeof narrow, NULL, NULL);
    record_text(out, name, narrow);
}

static VARIANT SelfChild(LONG child)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

/* Role, name, state, value and default action of one object (child 0 of
   the object, or one of its simple children). */
static void AddObject(struct record *out, IAccessible *object, LONG child)
{
    VARIANT self = SelfChild(child), role, state;
    BSTR name = NULL, value = NULL, action = NULL;
    HWND hwnd = NULL;

    VariantInit(&role);
    VariantInit(&state);
    record_int(out, "role", SUCCEEDED(IAccessible_get_accRole(object, self, &role)) && role.vt == VT_I4
                                ? role.lVal : -1);
    record_hex(out, "state", SUCCEEDED(IAccessible_get_accState(object, self, &state)) && state.vt == VT_I4
                                 ? (unsigned long)state.lVal : 0);
    if (FAILED(IAccessible_get_accName(object, self, &name)))
        name = NULL;
    AddWideText(out, "name", name);
    if (FAILED(IAccessible_get_accValue(object, self, &value)))
        value = NULL;
    AddWideText(out, "value", value);
    if (FAILED(IAccessible_get_accDefaultAction(object, self, &action)))
        action = NULL;
    AddWideText(out, "action", action);
    if (child == CHILDID_SELF && SUCCEEDED(WindowFromAccessibleObject(object, &hwnd)) && hwnd)
        record_int(out, "id", GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD ? GetDlgCtrlID(hwnd) : 0);
    SysFreeString(name);
    SysFreeString(value);
    SysFreeString(action);
    VariantClear(&role);
    VariantClear(&state);
}

static void PrintObject(const char *kind, IAccessible *object, LONG child, int index)
{
    char buffer[2048];
    struct record out;
    record_start(&out, buffer, sizeof buffer);
    record_kind(&out, kind);
    record_int(&out, "index", index);
    AddObject(&out, object, child);
    record_end(&out);
    PrintLine(buffer);
}

/* The index'th child window (from 1, in the order the window manager
   keeps them), whose client object says what the control is. */
static HWND NthChildWindow(HWND parent, LONG index)
{
    HWND child = GetWindow(parent, GW_CHILD);
    while (child && --index > 0)
        child = GetWindow(child, GW_HWNDNEXT);
    return child;
}

static void PrintClientOf(const char *kind, HWND hwnd, int index, int fromAccChild)
{
    IAccessible *client = NULL;
    char buffer[2048];
    struct record out;

    if (!hwnd || FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, &IID_IAccessible, (void **)&client))) {
        record_start(&out, buffer, sizeof buffer);
        record_kind(&out, kind);
        record_int(&out, "index", index);
        record_int(&out, "accchild", fromAccChild);
        record_end(&out);
        PrintLine(buffer);
        return;
    }
    record_start(&out, buffer, sizeof buffer);
    record_kind(&out, kind);
    record_int(&out, "index", index);
    record_int(&out, "accchild", fromAccChild);
    AddObject(&out, client, CHILDID_SELF);
    record_end(&out);
    PrintLine(buffer);
    IAccessible_Release(client);
}

/* A child as accChild gives it, a window object of its own; where accChild
   gives none, the child window of that place, which Windows documents as
   the dialog client's children. */
static void PrintChild(HWND parent, IAccessible *object, LONG index)
{
    IDispatch *dispatch = NULL;
    IAccessible *child = NULL;
    HWND hwnd = NULL;
    VARIANT which = SelfChild(index);

    if (IAccessible_get_accChild(object, which, &dispatch) == S_OK && dispatch) {
        if (SUCCEEDED(IDispatch_QueryInterface(dispatch, &IID_IAccessible, (void **)&child))) {
            if (FAILED(WindowFromAccessibleObject(child, &hwnd)))
                hwnd = NULL;
            IAccessible_Release(child);
        }
        IDispatch_Release(dispatch);
        PrintClientOf("child", hwnd, (int)index, 1);
        return;
    }
    PrintClientOf("child", NthChildWindow(parent, index), (int)index, 0);
}

/* Where accNavigate's first child leads: a simple element or an object. */
static void PrintFirstChild(IAccessible *object)
{
    VARIANT start = SelfChild(CHILDID_SELF), end;
    char buffer[256];
    struct record out;

    VariantInit(&end);
    record_start(&out, buffer, sizeof buffer);
    record_kind(&out, "firstchild");
    record_int(&out, "ok", SUCCEEDED(IAccessible_accNavigate(object, NAVDIR_FIRSTCHILD, start, &end)) &&
                               end.vt != VT_EMPTY);
    record_int(&out, "vt", end.vt);
    record_end(&out);
    PrintLine(buffer);
    VariantClear(&end);
}

/* The object get_accFocus names: none, a simple child, or an object. */
static void PrintFocus(IAccessible *object)
{
    VARIANT focus;
    IAccessible *focused = NULL;
    HWND hwnd = NULL;

    VariantInit(&focus);
    if (FAILED(IAccessible_get_accFocus(object, &focus)) || focus.vt == VT_EMPTY) {
        PrintLine("nofocus\n");
        return;
    }
    if (focus.vt == VT_I4) {
        PrintObject("focus", object, focus.lVal, focus.lVal);
    } else if (focus.vt == VT_DISPATCH && focus.pdispVal &&
               SUCCEEDED(IDispatch_QueryInterface(focus.pdispVal, &IID_IAccessible, (void **)&focused))) {
        IAccessible *client = NULL;
        if (SUCCEEDED(WindowFromAccessibleObject(focused, &hwnd)) && hwnd &&
            SUCCEEDED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, &IID_IAccessible, (void **)&client))) {
            PrintObject("focus", client, CHILDID_SELF, -1);
            IAccessible_Release(client);
        } else {
            PrintObject("focus", focused, CHILDID_SELF, -1);
        }
        IAccessible_Release(focused);
    } else {
        PrintLine("nofocus\n");
    }
    VariantClear(&focus);
}

int CommandAccessible(int argc, char **argv)
{
    HWND hwnd;
    IAccessible *client = NULL, *frame = NULL;
    LONG count = 0, i;

    if (argc != 1)
        return Fail("usage", "accessible TARGET");
    hwnd = WaitForTarget(argv[0]);
    if (!hwnd)
        return Fail("not-found", argv[0]);
    CoInitialize(NULL);
    if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_WINDOW, &IID_IAccessible, (void **)&frame)))
        return Fail("no-window-object", argv[0]);
    PrintObject("window", frame, CHILDID_SELF, 0);
    IAccessible_Release(frame);
    if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, &IID_IAccessible, (void **)&client)))
        return Fail("no-client-object", argv[0]);
    PrintObject("client", client, CHILDID_SELF, 0);
    if (FAILED(IAccessible_get_accChildCount(client, &count)))
        count = 0;
    for (i = 1; i <= count; i++)
        PrintChild(hwnd, client, i);
    PrintFirstChild(client);
    PrintFocus(client);
    IAccessible_Release(client);
    PrintLine("end\n");
    CoUninitialize();
    return 0;
}

/* ---- focus events ---- */

static int eventsLeft;

static void CALLBACK OnFocusEvent(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG idObject, LONG idChild,
                                  DWORD thread, DWORD time)
{
    IAccessible *object = NULL;
    VARIANT child;
    char buffer[2048];
    struct record out;

    (void)hook;
    (void)thread;
    (void)time;
    VariantInit(&child);
    record_start(&out, buffer, sizeof buffer);
    record_kind(&out, "event");
    record_hex(&out, "event", event);
    record_int(&out, "object", idObject);
    record_int(&out, "child", idChild);
    record_int(&out, "ctrlid", hwnd && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetDlgCtrlID(hwnd) : 0);
    if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, idObject, idChild, &object, &child)) && object) {
        AddObject(&out, object, child.vt == VT_I4 ? child.lVal : CHILDID_SELF);
        IAccessible_Release(object);
    }
    VariantClear(&child);
    record_end(&out);
    PrintLine(buffer);
    if (eventsLeft > 0)
        --eventsLeft;
}

int CommandFocusEvents(int argc, char **argv)
{
    HWND hwnd;
    DWORD pid = 0, start;
    HWINEVENTHOOK hook;
    MSG msg;

    if (argc != 2)
        return Fail("usage", "focusevents TARGET COUNT");
    hwnd = WaitForTarget(argv[0]);
    if (!hwnd)
        return Fail("not-found", argv[0]);
    eventsLeft = atoi(argv[1]);
    CoInitialize(NULL);
    GetWindowThreadProcessId(hwnd, &pid);
    hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, NULL, OnFocusEvent, pid, 0,
                           WINEVENT_OUTOFCONTEXT);
    if (!hook)
        return Fail("setwineventhook", argv[0]);
    PrintLine("ready\n");
    start = GetTickCount();
    while (eventsLeft > 0 && GetTickCount() - start < DRIVER_WAIT_MS) {
        MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT);
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    UnhookWinEvent(hook);
    PrintLine("end\n");
    CoUninitialize();
    return eventsLeft > 0 ? Fail("too-few-events", argv[1]) : 0;
}
