// The accessible tree: what a screen reader is told of the windows, the same
// on every host.  Each host hands it on to its own interface (the page keeps
// a DOM tree beside its canvas); the core knows nothing of any of them.
//
//   node      a shown window or an item of an open menu: its role, its name
//             (a control's text without the '&' markers, a dialog's
//             caption), its states (focused, focusable, default, disabled,
//             pressed), a scroll bar's value and range, and its place on
//             the screen.  Children follow their window's order, which for
//             a dialog is its template's.
//   roles     each window class describes its own windows
//             (WindowClass::describe); a window of a class that does not is
//             a dialog if the dialog manager runs it, else a plain window.
//   focus     the highlighted item of the uppermost open menu, else the
//             window with the keyboard focus.
//   changes   the compositor calls noticeChanges whenever it brings the
//             host up to date; the listener is told what differs from the
//             tree it was last told of: the focus moved, the tree changed,
//             a value changed.  With nobody listening nothing is built.
#include "user32/accessible.h"

#include <utility>

#include "user32/focus.h"
#include "user32/text.h"
#include "user32/window.h"

namespace winapi::accessible {

namespace {

struct Listening {
    Listener listener;
    std::optional<Tree> told;
};

Listening &listening() {
    static Listening state;
    return state;
}

Node describe(const Window &w) {
    Node node;
    node.key = Key{w.handle.value};
    node.rect = screenRect(w);
    node.name = parseLabel(w.text).shown;
    if (!isEnabledChain(w.handle)) node.states |= Disabled;
    if (!w.isChild()) {
        node.role = w.dialog() ? Role::Dialog : Role::Window;
        node.name = w.text;  // a caption has no markers
        node.states |= Focusable;
    }
    if (w.windowClass && w.windowClass->describe) w.windowClass->describe(w, node);
    for (HWND child : w.children) {
        const Window *c = findWindow(child);
        if (c && c->visible()) node.children.push_back(describe(*c));
    }
    return node;
}

// Nodes is std::vector<Node>, const or not.
template <class Nodes> auto findIn(Nodes &nodes, Key key) -> decltype(&nodes[0]) {
    for (auto &node : nodes) {
        if (node.key == key) return &node;
        if (auto found = findIn(node.children, key)) return found;
    }
    return nullptr;
}

// The highlighted item of the uppermost open menu, which its class marks.
std::optional<Key> focusedItem(const std::vector<Node> &windows) {
    for (auto top = windows.rbegin(); top != windows.rend(); ++top) {
        if (top->role != Role::Menu) continue;
        for (const Node &item : top->children)
            if (item.states & Focused) return item.key;
    }
    return std::nullopt;
}

bool sameValues(const std::vector<Node> &a, const std::vector<Node> &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].range != b[i].range || !sameValues(a[i].children, b[i].children)) return false;
    return true;
}

bool sameRect(const Rect &a, const Rect &b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Equal but for values and the focused mark: the same nodes, names and states.
bool sameShape(const std::vector<Node> &a, const std::vector<Node> &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].role != b[i].role || a[i].name != b[i].name ||
            (a[i].states & ~Focused) != (b[i].states & ~Focused) || !sameRect(a[i].rect, b[i].rect) ||
            !sameShape(a[i].children, b[i].children))
            return false;
    }
    return true;
}

}  // namespace

std::string_view roleName(Role role) {
    switch (role) {
    case Role::Window:
        return "window";
    case Role::Dialog:
        return "dialog";
    case Role::PushButton:
        return "push button";
    case Role::ScrollBar:
        return "scroll bar";
    case Role::StaticText:
        return "static text";
    case Role::Graphic:
        return "graphic";
    case Role::Menu:
        return "menu";
    case Role::MenuItem:
        return "menu item";
    case Role::Separator:
        return "separator";
    }
    return "window";
}

const Node *Tree::find(Key key) const { return findIn(windows, key); }

Tree snapshot() {
    Tree tree;
    for (HWND top : topLevelWindows()) {
        const Window *w = findWindow(top);
        if (w && w->visible() && !w->destroying) tree.windows.push_back(describe(*w));
    }
    tree.focus = focusedItem(tree.windows);
    if (!tree.focus && desktop().focus) {
        if (Node *focused = findIn(tree.windows, Key{desktop().focus.value})) {
            focused->states |= Focused;
            tree.focus = focused->key;
        }
    }
    return tree;
}

bool moveFocusTo(Key key) {
    const Tree now = snapshot();
    const Node *node = now.find(key);
    if (!node || key.item >= 0 || !(node->states & Focusable) || (node->states & Disabled)) return false;
    const HWND window(static_cast<LONG>(key.window));
    const HWND root = rootOf(window);
    const Window *top = findWindow(root);
    if (root != window && top && top->dialog())
        focusByKeyboard(root, window);
    else
        SetFocus(window);
    return GetFocus() == window;
}

void listen(Listener listener) {
    listening().listener = std::move(listener);
    listening().told.reset();
    noticeChanges();
}

void noticeChanges() {
    Listening &l = listening();
    if (!l.listener) return;
    Tree now = snapshot();
    unsigned changes = 0;
    if (!l.told) {
        changes = FocusMoved | TreeChanged | ValueChanged;
    } else {
        if (now.focus != l.told->focus) changes |= FocusMoved;
        if (!sameShape(now.windows, l.told->windows)) changes |= TreeChanged;
        if (!sameValues(now.windows, l.told->windows)) changes |= ValueChanged;
    }
    if (!changes) return;
    l.told = now;
    // The listener may run a nested loop that flushes again; it sees the
    // tree as told, so nothing is told twice.
    Listener listener = l.listener;
    listener(changes, now);
}

}  // namespace winapi::accessible
