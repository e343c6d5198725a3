// The window manager's own records: classes, windows and the handle table,
// for the files of user32 only.
//
// A window is found by its handle and only through it: window procedures
// may create and destroy windows at any time, so code that calls one looks
// the window up again afterwards instead of keeping a pointer.  Handles are
// never reused, so a stale handle finds nothing rather than a stranger.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "user32/geometry.h"
#include "user32/window_stack.h"
#include "user32/winuser_extra.h"

namespace winapi {

struct Window;
class Painter;
// How a window of a class paints its own area (its children paint after
// it), into a painter clipped to that area.
using PaintProc = void (*)(const Window &window, Painter &painter);

// What a class keeps in each of its windows (a button's pushed look, a
// scroll bar's range, a dialog's procedure): each class defines its own,
// beside its procedure, and makes one for every new window of it.
struct ClassState {
    virtual ~ClassState() = default;
};
using MakeStateProc = std::unique_ptr<ClassState> (*)();
// True where the mouse passes through a window of the class to what lies
// below it, as through a window answering HTTRANSPARENT.
using MouseThroughProc = bool (*)(const Window &window);
namespace accessible {
struct Node;
}
// How a window of the class describes itself to a screen reader
// (user32/accessible.h); null leaves the tree's own description.
using DescribeProc = void (*)(const Window &window, accessible::Node &node);

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    PaintProc paint = nullptr;
    MakeStateProc makeState = nullptr;
    MouseThroughProc mouseThrough = nullptr;
    bool popupMenus = false;  // its windows are popup menus: never active, no task-bar entry
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    DescribeProc describe = nullptr;
};

// ---- the dialog manager's state of a dialog ----------------------------------------

struct DialogState : ClassState {
    DLGPROC proc = nullptr;
    bool ended = false;
    LONG result = 0;
    HWND savedFocus = nullptr;  // the control to give the focus back to
    int templateDefault = 0;    // the template's BS_DEFPUSHBUTTON, 0 for none
};

// ---- windows ----------------------------------------------------------------

struct Window {
    HWND handle = nullptr;
    const WindowClass *windowClass = nullptr;  // classes live as long as the process
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;             // a child's control identifier
    HWND parent = nullptr;  // children only
    HWND owner = nullptr;   // top-level windows only
    HINSTANCE instance = nullptr;
    std::string text;
    Rect rect;                          // top-level: screen pixels; child: parent's client pixels
    Rect normalRect;                    // top-level: its place when neither iconic nor maximised
    std::optional<Point> iconPosition;  // where its icon stands once placed
    bool iconic = false;
    bool maximized = false;
    bool destroying = false;
    std::vector<HWND> children;  // creation order; the first is on top
    HMENU systemMenu = nullptr;

    bool dirty = true;  // top-level windows: to be painted again (invalidate)

    std::unique_ptr<ClassState> state;  // its class's, if the class keeps any

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
    // The dialog manager's state, for a dialog; null for any other window.
    DialogState *dialog() const { return dynamic_cast<DialogState *>(state.get()); }
};

// The state a window's class keeps in it, if it is of that type.
template <class State> State *stateOf(const Window &window) { return dynamic_cast<State *>(window.state.get()); }

// Global state of the window manager.
struct Desktop {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
};
Desktop &desktop();

Window *findWindow(HWND handle);
// The entries of the handle table: one per live window.  Tests read it to
// see that windows opened and closed leave nothing behind.
size_t windowTableSize();

// Something on h changed: its top-level window must be painted again (the
// compositor does so before the core next waits or sounds a tone).
void invalidate(HWND h);
const WindowClass *findClass(std::string_view name);  // any case; built-in classes too

// The top-level window that h belongs to (h itself when top-level).
HWND rootOf(HWND h);
// True when h is ancestor or lies below it among its children.
bool isWithin(HWND h, HWND ancestor);
// True when h and every window above it are enabled.
bool isEnabledChain(HWND h);
// True when h and every parent above it are visible.
bool isShownChain(HWND h);

struct CreateParams {
    DWORD exStyle = 0;
    const WindowClass *windowClass = nullptr;
    std::string text;
    DWORD style = 0;
    Rect rect;              // as asked, CW_USEDEFAULT already resolved
    HWND parent = nullptr;  // for WS_CHILD windows
    HWND owner = nullptr;   // for top-level windows
    int id = 0;
    HINSTANCE instance = nullptr;
};
// Creates the window, sends WM_NCCREATE and WM_CREATE; null when the window
// procedure refuses it.  WS_VISIBLE in the style shows it at once.
HWND createWindow(const CreateParams &params);

// Screen position of the window's client area origin.
Point clientOrigin(const Window &window);
// The window's rectangle on the screen.
Rect screenRect(const Window &window);
// Size of the client area.
Rect clientRect(const Window &window);

// The child of parent (recursively the deepest) under a point given in
// parent's client pixels; only visible children count.  Null when none.
HWND childAt(HWND parent, Point client);

}  // namespace winapi
