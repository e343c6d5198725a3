// The accessible tree (accessible.cpp): what a screen reader is told of the
// shown windows and their controls, for any host to hand on to its own
// accessibility interface.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "user32/geometry.h"

namespace winapi {

struct Window;

namespace accessible {

enum class Role {
    Window,      // a top-level window that is no dialog (the iconic main window)
    Dialog,      // named by its caption
    PushButton,  // named by its text
    ScrollBar,   // with its value and range
    StaticText,
    Graphic,  // an icon
    Menu,     // an open popup menu, its items as children
    MenuItem,
    Separator,
};
std::string_view roleName(Role role);

enum State : unsigned {
    Focused = 1,
    Focusable = 2,
    Default = 4,  // the push button Return presses
    Disabled = 8,
    Pressed = 16,
};

struct Range {
    int value = 0;
    int minimum = 0;
    int maximum = 0;
    bool operator==(const Range &) const = default;
};

// A node is a window, or an item of a menu window.
struct Key {
    uint32_t window = 0;  // the window's handle value
    int item = -1;        // an item's index in its menu window, -1 for the window
    bool operator==(const Key &) const = default;
};

struct Node {
    Key key;
    Role role = Role::Window;
    std::string name;  // without '&' markers
    unsigned states = 0;
    std::optional<Range> range;
    Rect rect;  // screen pixels
    std::vector<Node> children;
};

struct Tree {
    std::vector<Node> windows;  // the shown top-level windows, lowest first
    std::optional<Key> focus;   // the node with the keyboard focus
    // The node of that key, null for none.
    const Node *find(Key key) const;
};

// How a window of a class describes itself: the tree has already set its
// key, its rect, its name from its text and Disabled; the class sets the
// role and what else it knows (a menu window adds its items).
using DescribeProc = void (*)(const Window &window, Node &node);

// The tree as the windows are now.
Tree snapshot();

// What changed since the listener was last told.
enum Change : unsigned {
    FocusMoved = 1,
    TreeChanged = 2,  // windows or controls came or went, a name or a state changed
    ValueChanged = 4,
};
using Listener = std::function<void(unsigned changes, const Tree &tree)>;
// One listener, the host's (an empty function: none).  Told of the tree as
// it stands when it starts listening.
void listen(Listener listener);
// Compares the tree with the one last told and tells the listener of any
// change.  The compositor calls it whenever it brings the host up to date;
// without a listener it does nothing.
void noticeChanges();

// A screen reader moves the focus to the node: a control of a dialog gets
// it as TAB would give it (a push button becomes the default), any other
// window as SetFocus gives it.  False for a node that takes no focus (a
// menu item, static text, a disabled control, one no longer shown).
bool moveFocusTo(Key key);

}  // namespace accessible
}  // namespace winapi
