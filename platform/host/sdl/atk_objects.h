// The ATK objects that stand for the core's accessible nodes, and the
// application above them (atk_objects.cpp).
#pragma once

// Before GLib's headers, which leave TRUE and FALSE as <windows.h> has them.
#include "user32/accessible.h"

#include <atk/atk.h>

#include <string>
#include <string_view>
#include <vector>

namespace host::sdl::atk {

namespace a11y = winapi::accessible;

// What the objects ask of the bridge when a screen reader acts on them.
class Requests {
public:
    virtual ~Requests() = default;
    virtual void press(const a11y::Node &node) = 0;  // the default action
    virtual bool focus(a11y::Key key) = 0;           // AtkComponent's grab_focus
};

// What an object knows of its node, as last told.
struct NodeData {
    Requests *requests = nullptr;
    a11y::Node node;                    // its children left out
    std::string name;                   // UTF-8
    std::vector<AtkObject *> children;  // owned by the bridge's map
    base::Rect window;                  // its top-level window's, for window coordinates
    bool active = false;                // a top-level window that holds the focus
    bool defunct = false;               // gone from the tree
};

// A new object for a node of this role (each role has the interfaces it
// answers: a push button AtkAction, the scroll bar AtkValue, static text
// AtkText, a top-level window AtkWindow), holding one reference.
AtkObject *newNode(a11y::Role role, Requests *requests);
// The object's data, null for an object that is no node.
NodeData *dataOf(AtkObject *object);

// The core's Windows-1252 text as ATK's UTF-8.
std::string utf8(std::string_view text);

// The application, the root of the tree: its children are the top-level
// windows' objects, which the caller keeps and updates.
AtkObject *newApplication(const char *name, std::vector<AtkObject *> *windows);

}  // namespace host::sdl::atk
