// The dialog manager: DialogBoxParamA, EndDialog, GetDlgItem, MapDialogRect
// and the dialog class's window procedure.
//
// DialogBoxParamA finds the template (plain DLGTEMPLATE, by number or by
// name in any case) among the module's resources (the executable's for a
// null instance; see kernel32/module.h), sends WM_CANCELMODE to the
// active window (ending the menus, the capture and a move of the window it
// opens over), builds the dialog and its controls, disables the owner,
// sends WM_INITDIALOG, shows the dialog and runs a modal message loop of
// its own until EndDialog is called.  The
// dialog is then destroyed and the owner enabled again; the call returns
// the value given to EndDialog.  A missing or malformed template, or a
// control of a class not supported here, fails the call with -1 and leaves
// nothing behind; an owner that is no window fails it with 0.
//
// Sizes: dialog units scale by the dialog font's base units, the average
// character width (x) and the font height (y) of the dialog font
// (text.h): pixels = units * base / 4 across and / 8 down, rounded.  The
// template's face and point size are not looked at: there is one dialog
// font.
// Where the dialog goes is placement.h's business, and which control gets
// the focus when it opens is focus.h's.
//
// The dialog procedure sees every message after creation; what it returns
// FALSE for gets the default handling, where WM_CLOSE becomes WM_COMMAND
// IDCANCEL and the rest goes to DefWindowProcA (SC_CLOSE turns into
// WM_CLOSE there).
#include "user32/dialog.h"
#include "kernel32/module.h"
#include "user32/focus.h"
#include "user32/frame.h"
#include "user32/paint.h"
#include "user32/placement.h"
#include "user32/text.h"
#include "user32/window.h"

namespace winapi {

namespace {

struct BaseUnits {
    int x = 6;
    int y = 13;
};

BaseUnits baseUnits() {
    const font::Metrics &metrics = dialogFont().metrics();
    return BaseUnits{std::max(1, metrics.averageWidth), std::max(1, metrics.height)};
}

Rect toPixels(int x, int y, int cx, int cy, BaseUnits base) {
    return Rect{mulDiv(x, base.x, 4), mulDiv(y, base.y, 8), mulDiv(cx, base.x, 4), mulDiv(cy, base.y, 8)};
}

const WindowClass *controlClass(const resource::Name &name) {
    if (!name.isNumber) return findClass(name.text);
    switch (name.number) {
    case 0x0080:
        return findClass("BUTTON");
    case 0x0082:
        return findClass("STATIC");
    case 0x0084:
        return findClass("SCROLLBAR");
    default:
        return nullptr;  // edit, list box, combo box: not here
    }
}

std::string itemText(const resource::Name &text) {
    // An ordinal names a resource (an icon of SS_ICON), written "#n" as
    // resource names by number are.
    if (text.isNumber) {
        std::string named(1, '#');
        named += std::to_string(text.number);
        return named;
    }
    return text.text;
}

const WindowClass *dialogClassOf(const resource::DialogTemplate &tpl) {
    if (!tpl.windowClass.isNumber) return findClass(tpl.windowClass.text);
    return tpl.windowClass.number == 0 ? findClass("#32770") : nullptr;
}

// The dialog window alone, hidden and placed; null on failure.
HWND createDialogWindow(const resource::DialogTemplate &tpl, HINSTANCE instance, HWND owner, BaseUnits base) {
    const WindowClass *dialogClass = dialogClassOf(tpl);
    if (!dialogClass) return nullptr;
    if (!tpl.menu.isNumber || tpl.menu.number != 0) return nullptr;  // dialogs with menus: not here

    CreateParams p;
    p.exStyle = tpl.exStyle;
    p.windowClass = dialogClass;
    p.text = tpl.caption;
    p.style = tpl.style & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD);
    p.rect = dialogWindowRect(toPixels(tpl.x, tpl.y, tpl.cx, tpl.cy, base), frameInsets(tpl.style, tpl.exStyle), owner);
    p.owner = owner;
    p.instance = instance;
    return createWindow(p);
}

// The template's controls, in its order; false when one cannot be made.
bool createControls(HWND dialog, const resource::DialogTemplate &tpl, HINSTANCE instance, BaseUnits base) {
    for (const resource::DialogItem &item : tpl.items) {
        CreateParams c;
        c.exStyle = item.exStyle;
        c.windowClass = controlClass(item.windowClass);
        c.text = itemText(item.text);
        c.style = item.style | WS_CHILD;
        c.rect = toPixels(item.x, item.y, item.cx, item.cy, base);
        c.parent = dialog;
        c.id = static_cast<int16_t>(item.id);  // -1 stays -1
        c.instance = instance;
        HWND control = c.windowClass ? createWindow(c) : HWND(nullptr);
        if (!control) return false;
        Window *d = findWindow(dialog);
        bool isDefault = (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
        if (d && isDefault && !d->dialog()->templateDefault) d->dialog()->templateDefault = c.id;
    }
    return true;
}

// Builds the dialog window and its controls, hidden; null on failure.
HWND buildDialog(const resource::DialogTemplate &tpl, HINSTANCE instance, HWND owner) {
    BaseUnits base = baseUnits();
    HWND dialog = createDialogWindow(tpl, instance, owner, base);
    if (dialog && !createControls(dialog, tpl, instance, base)) {
        DestroyWindow(dialog);
        return nullptr;
    }
    return dialog;
}

LRESULT CALLBACK dialogProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Window *w = findWindow(h);
    if (!w || !w->dialog()) return DefWindowProcA(h, message, wParam, lParam);
    if (DLGPROC proc = w->dialog()->proc) {
        LRESULT handled = proc(h, message, wParam, lParam);
        if (handled) return handled;
        w = findWindow(h);
        if (!w) return 0;
    }
    switch (message) {
    case WM_INITDIALOG:
        return 0;
    case WM_SETFOCUS:
        passDialogFocusOn(h);
        return 0;
    case WM_CLOSE:
        SendMessageA(h, WM_COMMAND, IDCANCEL, static_cast<LPARAM>(GetDlgItem(h, IDCANCEL).value));
        return 0;
    case WM_GETDLGCODE:
        return 0;
    default:
        return DefWindowProcA(h, message, wParam, lParam);
    }
}

void paintDialog(const Window &, Painter &p) { p.fill(p.bounds(), colors::face); }

}  // namespace

WindowClass dialogClass() {
    return WindowClass{.name = "#32770", .proc = dialogProc, .paint = paintDialog, .makeState = [] {
                           return std::unique_ptr<ClassState>(std::make_unique<DialogState>());
                       }};
}

}  // namespace winapi

using namespace winapi;

LONG WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    // A bad owner fails with 0, as the platform kept it for compatibility.
    if (owner && !findWindow(owner)) return 0;
    if (!instance) instance = executableModule();
    const resource::ResImage *resources = moduleResources(instance);
    if (!resources) return -1;
    auto bytes = resources->find(resource::Name::of(resource::kTypeDialog), resource::Name::fromWin32(templateName));
    if (!bytes) return -1;
    auto tpl = resource::parseDialog(*bytes);
    if (!tpl) return -1;

    // A dialog box ends the modes of the active window: its menus, its
    // capture, a move.
    if (HWND active = desktop().active) SendMessageA(active, WM_CANCELMODE, 0, 0);
    HWND top = rootOf(owner);
    HWND dialog = buildDialog(*tpl, instance, top);
    if (!dialog) return -1;
    findWindow(dialog)->dialog()->proc = proc;

    bool ownerDisabled = top && IsWindowEnabled(top);
    if (ownerDisabled) EnableWindow(top, FALSE);

    HWND firstTab = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT focusAsked = SendMessageA(dialog, WM_INITDIALOG, firstTab.value, param);
    focusAfterInit(dialog, firstTab, focusAsked != 0);
    Window *d = findWindow(dialog);
    if (d && !d->dialog()->ended) ShowWindow(dialog, SW_SHOWNORMAL);

    MSG msg{};
    for (d = findWindow(dialog); d && !d->dialog()->ended; d = findWindow(dialog)) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The thread is quitting: leave the quit for the loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    d = findWindow(dialog);
    LONG result = d && d->dialog()->ended ? d->dialog()->result : 0;
    if (ownerDisabled && findWindow(top)) EnableWindow(top, TRUE);
    DestroyWindow(dialog);
    return result;
}

BOOL WINAPI EndDialog(HWND h, LONG result) {
    Window *w = findWindow(h);
    if (!w || !w->dialog()) return FALSE;
    w->dialog()->ended = true;
    w->dialog()->result = result;
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND h, int id) {
    Window *w = findWindow(h);
    if (!w) return nullptr;
    for (HWND child : w->children)
        if (Window *c = findWindow(child); c && c->id == id) return child;
    return nullptr;
}

BOOL WINAPI MapDialogRect(HWND h, LPRECT r) {
    Window *w = findWindow(h);
    if (!w || !w->dialog() || !r) return FALSE;
    BaseUnits base = baseUnits();
    r->left = mulDiv(r->left, base.x, 4);
    r->right = mulDiv(r->right, base.x, 4);
    r->top = mulDiv(r->top, base.y, 8);
    r->bottom = mulDiv(r->bottom, base.y, 8);
    return TRUE;
}
