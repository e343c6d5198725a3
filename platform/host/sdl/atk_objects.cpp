// The core's accessible nodes as ATK objects, for the AT-SPI bridge to put
// on the accessibility bus (atk_bridge.cpp keeps them in step with the
// tree).
//
//   node object   one GObject type a role family: WzNode (AtkComponent:
//                 its place, grab_focus), and below it WzPressable (a push
//                 button or a menu item: AtkAction "press" or "click"),
//                 WzRange (the scroll bar: AtkValue), WzLabel (static text:
//                 AtkText, read whole, by line, word or character) and
//                 WzTopLevel (a dialog, the iconic window, an open menu:
//                 AtkWindow).  Each holds its node as last told (NodeData);
//                 what it answers comes from there, never from the core.
//   application   WzApplication, ATK's root: its children are the
//                 top-level windows.
//   states        visible and showing (only shown windows are nodes),
//                 enabled and sensitive unless disabled, focusable,
//                 focused, default, pressed; active on the top-level
//                 window that holds the focus; defunct once gone.
//   actions       reach the bridge (Requests), which turns a press into
//                 the core's input and a grab_focus into its focus.
//
// The core's text is Windows-1252, one byte a character; ATK's is UTF-8,
// with offsets in characters: a byte offset of the core's text is a
// character offset.
#include "host/sdl/atk_objects.h"

#include <algorithm>
#include <string_view>

#include "host/web/utf8.h"  // the same conversion as the page's

namespace host::sdl::atk {

namespace {

// The instance layout of every node type here, subtypes included. parent has to come first, since
// GObject and the casts below treat the same address as an AtkObject and as a WzNode. data is a
// pointer because GObject allocates plain zeroed memory and runs no C++ constructors: nodeInit
// makes the NodeData and nodeFinalize deletes it.
struct WzNode {
    AtkObject parent;
    NodeData *data;
};
struct WzNodeClass {
    AtkObjectClass parent;
};

// windows is borrowed: it points at the vector handed to newApplication, which must outlive the
// object's use, and changes to that vector show here at once. name is the object's own copy, freed
// in applicationFinalize.
struct WzApplication {
    AtkObject parent;
    std::vector<AtkObject *> *windows;
    char *name;
};
struct WzApplicationClass {
    AtkObjectClass parent;
};

using host::web::utf8Of;

// Declared ahead because data() and nodeIndexInParent test an object's type, while the
// registrations further down need the callbacks that call them.
GType nodeType();
GType applicationType();
// AtkObject's class, set by nodeClassInit and used to chain up in nodeStates and nodeFinalize. It
// is null until the first node is made.
gpointer nodeParentClass = nullptr;
gpointer applicationParentClass = nullptr;

// The way from any GObject to its node. The type check accepts the subtypes too and turns away
// null and the application object. That null for the application is relied on: layer and extents
// here, and the bridge, tell a top-level window by its parent having no node data.
NodeData *data(gpointer object) {
    if (!object || !G_TYPE_CHECK_INSTANCE_TYPE(object, nodeType())) return nullptr;
    return reinterpret_cast<WzNode *>(object)->data;
}

// ---- AtkObject ----

const gchar *nodeName(AtkObject *object) {
    NodeData *d = data(object);
    // The pointer leads into the stored UTF-8 copy, so it holds only until the bridge next updates
    // the name; the caller must not free it.
    return d ? d->name.c_str() : "";
}

AtkRole nodeRole(AtkObject *object) {
    NodeData *d = data(object);
    if (!d) return ATK_ROLE_UNKNOWN;
    switch (d->node.role) {
    case a11y::Role::Window:
        return ATK_ROLE_FRAME;
    case a11y::Role::Dialog:
        return ATK_ROLE_DIALOG;
    case a11y::Role::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    case a11y::Role::ScrollBar:
        return ATK_ROLE_SCROLL_BAR;
    case a11y::Role::StaticText:
        return ATK_ROLE_LABEL;
    case a11y::Role::Graphic:
        return ATK_ROLE_IMAGE;
    case a11y::Role::Menu:
        return ATK_ROLE_MENU;
    case a11y::Role::MenuItem:
        return ATK_ROLE_MENU_ITEM;
    case a11y::Role::Separator:
        return ATK_ROLE_SEPARATOR;
    }
    return ATK_ROLE_UNKNOWN;
}

gint nodeChildCount(AtkObject *object) {
    NodeData *d = data(object);
    return d ? gint(d->children.size()) : 0;
}

AtkObject *nodeChild(AtkObject *object, gint index) {
    NodeData *d = data(object);
    if (!d || index < 0 || size_t(index) >= d->children.size()) return nullptr;
    // ref_child hands its caller a reference to release, so the child is referenced here while the
    // vector keeps its own.
    return ATK_OBJECT(g_object_ref(d->children[size_t(index)]));
}

gint indexIn(const std::vector<AtkObject *> &children, AtkObject *child) {
    auto found = std::find(children.begin(), children.end(), child);
    return found == children.end() ? -1 : gint(found - children.begin());
}

gint nodeIndexInParent(AtkObject *object) {
    AtkObject *parent = atk_object_get_parent(object);
    // A parent is either a node, searched through its children, or the application, searched
    // through its windows. An object already dropped from the parent's list, or not yet entered in
    // it, gets -1.
    if (NodeData *p = data(parent)) return indexIn(p->children, object);
    if (parent && G_TYPE_CHECK_INSTANCE_TYPE(parent, applicationType()))
        return indexIn(*reinterpret_cast<WzApplication *>(parent)->windows, object);
    return -1;
}

AtkStateSet *nodeStates(AtkObject *object) {
    // AtkObject's own method creates the set, and it goes to the caller, who releases it.
    AtkStateSet *set = ATK_OBJECT_CLASS(nodeParentClass)->ref_state_set(object);
    NodeData *d = data(object);
    // A reader may still hold an object after its node has gone. Returning here keeps the last
    // known states of that node from being reported beside defunct.
    if (!d || d->defunct) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    // For example, a node with just Focusable and Focused set reports visible, showing, enabled,
    // sensitive, focusable and focused; adding Disabled takes away enabled and sensitive and
    // leaves the rest.
    const unsigned states = d->node.states;
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (!(states & a11y::Disabled)) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    if (states & a11y::Focusable) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    if (states & a11y::Focused) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    if (states & a11y::Default) atk_state_set_add_state(set, ATK_STATE_DEFAULT);
    if (states & a11y::Pressed) atk_state_set_add_state(set, ATK_STATE_PRESSED);
    if (d->active) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
    if (d->node.role == a11y::Role::ScrollBar) atk_state_set_add_state(set, ATK_STATE_HORIZONTAL);
    return set;
}

// Runs when the last reference goes, which can be well after the bridge has let go of the object,
// as ref_child gives references out. The node data goes first and the parent's finalize last,
// since that ends the object.
void nodeFinalize(GObject *object) {
    WzNode *node = reinterpret_cast<WzNode *>(object);
    delete node->data;
    node->data = nullptr;
    G_OBJECT_CLASS(nodeParentClass)->finalize(object);
}

void nodeClassInit(gpointer klass, gpointer) {
    // This must run for WzNode alone. If a subtype used it as well, nodeParentClass would become
    // WzNode's own class, and nodeFinalize, chaining up, would call itself without end.
    nodeParentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = nodeFinalize;
    AtkObjectClass *atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = nodeName;
    atk->get_role = nodeRole;
    atk->get_n_children = nodeChildCount;
    atk->ref_child = nodeChild;
    atk->get_index_in_parent = nodeIndexInParent;
    atk->ref_state_set = nodeStates;
}

// GObject runs this for subtypes as well, ancestors first, so subtype() needs no initialiser of
// its own and newNode can count on data being there.
void nodeInit(GTypeInstance *instance, gpointer) { reinterpret_cast<WzNode *>(instance)->data = new NodeData; }

// ---- AtkComponent ----

void extents(AtkComponent *component, gint *x, gint *y, gint *width, gint *height, AtkCoordType coords) {
    NodeData *d = data(component);
    base::Rect r = d ? d->node.rect : base::Rect{};
    // Node rects are in screen pixels, so the other systems are reached by subtraction: a node at
    // (110, 220) in a window at (100, 200) is at (10, 20) in window coordinates.
    if (d && coords == ATK_XY_WINDOW) {
        r.x -= d->window.x;
        r.y -= d->window.y;
    } else if (d && coords == ATK_XY_PARENT) {
        // A top-level window's parent is the application, which has no node data, so its place
        // stays in screen pixels.
        if (NodeData *p = data(atk_object_get_parent(ATK_OBJECT(component)))) {
            r.x -= p->node.rect.x;
            r.y -= p->node.rect.y;
        }
    }
    if (x) *x = r.x;
    if (y) *y = r.y;
    if (width) *width = r.width;
    if (height) *height = r.height;
}

gboolean contains(AtkComponent *component, gint x, gint y, AtkCoordType coords) {
    gint left = 0, top = 0, width = 0, height = 0;
    extents(component, &left, &top, &width, &height, coords);
    // The right and bottom edges are outside: with left 10 and width 5, x from 10 to 14 is inside
    // and 15 is not. An empty rect contains nothing.
    return x >= left && y >= top && x < left + width && y < top + height;
}

gboolean grabFocus(AtkComponent *component) {
    NodeData *d = data(component);
    // TRUE means that the request was accepted, not that the focus has moved. The bridge notes the
    // key, after its own check that the node can take the focus, and acts on it when the host next
    // takes an event.
    return d && !d->defunct && d->requests && d->requests->focus(d->node.key);
}

AtkLayer layer(AtkComponent *component) {
    NodeData *d = data(component);
    if (!d) return ATK_LAYER_INVALID;
    if (d->node.role == a11y::Role::Menu) return ATK_LAYER_POPUP;
    // A parent with node data makes this a control within a window; the application as parent, or
    // none, makes it a window. Menus are sorted out above, before this test could call them
    // windows.
    return atk_object_get_parent(ATK_OBJECT(component)) && data(atk_object_get_parent(ATK_OBJECT(component)))
               ? ATK_LAYER_WIDGET
               : ATK_LAYER_WINDOW;
}

void componentInit(gpointer iface, gpointer) {
    auto *c = static_cast<AtkComponentIface *>(iface);
    c->get_extents = extents;
    c->contains = contains;
    c->grab_focus = grabFocus;
    c->get_layer = layer;
}

// ---- AtkAction ----

gint actionCount(AtkAction *) { return 1; }

const gchar *actionName(AtkAction *action, gint index) {
    NodeData *d = data(action);
    if (!d || index != 0) return nullptr;
    return d->node.role == a11y::Role::MenuItem ? "click" : "press";
}

gboolean doAction(AtkAction *action, gint index) {
    NodeData *d = data(action);
    if (!d || d->defunct || index != 0 || !d->requests || (d->node.states & a11y::Disabled)) return FALSE;
    // The press is queued as input, so TRUE comes back before the core has seen it. The place is
    // worked out from the node as last told: a button at x 10 with width 75 is pressed at x 47.
    d->requests->press(d->node);
    return TRUE;
}

void actionInit(gpointer iface, gpointer) {
    auto *a = static_cast<AtkActionIface *>(iface);
    a->get_n_actions = actionCount;
    a->get_name = actionName;
    a->do_action = doAction;
}

// ---- AtkValue ----

a11y::Range rangeOf(AtkValue *value) {
    NodeData *d = data(value);
    // A node without a range answers with a default Range instead of failing.
    return d && d->node.range ? *d->node.range : a11y::Range{};
}

void setInt(GValue *out, int number) {
    // g_value_init wants a zeroed GValue, so out must not hold a type yet.
    g_value_init(out, G_TYPE_INT);
    g_value_set_int(out, number);
}

void currentValue(AtkValue *value, GValue *out) { setInt(out, rangeOf(value).value); }
void minimumValue(AtkValue *value, GValue *out) { setInt(out, rangeOf(value).minimum); }
void maximumValue(AtkValue *value, GValue *out) { setInt(out, rangeOf(value).maximum); }
void minimumIncrement(AtkValue *, GValue *out) { setInt(out, 1); }

void valueAndText(AtkValue *value, gdouble *number, gchar **text) {
    // The same source as currentValue, so the older and the newer way of asking for the value
    // agree. A null text says there is no wording for the value.
    if (number) *number = rangeOf(value).value;
    if (text) *text = nullptr;
}

AtkRange *range(AtkValue *value) {
    const a11y::Range r = rangeOf(value);
    // A fresh AtkRange that the caller frees; the null is its optional description.
    return atk_range_new(r.minimum, r.maximum, nullptr);
}

gdouble increment(AtkValue *) { return 1; }

void valueInit(gpointer iface, gpointer) {
    // No setter is filled in, so the value can be read through AtkValue but not changed.
    auto *v = static_cast<AtkValueIface *>(iface);
    v->get_current_value = currentValue;
    v->get_minimum_value = minimumValue;
    v->get_maximum_value = maximumValue;
    v->get_minimum_increment = minimumIncrement;
    v->get_value_and_text = valueAndText;
    v->get_range = range;
    v->get_increment = increment;
}

// ---- AtkText ----

std::string_view textOf(AtkText *text) {
    // The view borrows the node's name. Use it up within the callback, since the bridge's next
    // update replaces the node.
    NodeData *d = data(text);
    return d ? std::string_view(d->node.name) : std::string_view();
}

gchar *copyOf(std::string_view text, gint start, gint end) {
    const gint length = gint(text.size());
    // A negative end means the end of the text. end is settled first so that the clamp of start
    // has a valid upper bound: for "Hello", 3 and -1 give "lo", while 9 and 2 give start 2 and so
    // an empty string.
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0, end);
    // Cut first, convert second: the offsets count bytes of the core's text, and in UTF-8 the same
    // offset could fall inside a character. The copy is the caller's to g_free.
    return g_strdup(utf8Of(text.substr(size_t(start), size_t(end - start))).c_str());
}

gchar *textRange(AtkText *text, gint start, gint end) { return copyOf(textOf(text), start, end); }

gint characterCount(AtkText *text) { return gint(textOf(text).size()); }

gunichar characterAt(AtkText *text, gint offset) {
    const std::string_view t = textOf(text);
    if (offset < 0 || size_t(offset) >= t.size()) return 0;
    return static_cast<unsigned char>(t[size_t(offset)]);
}

gint caretOffset(AtkText *) { return 0; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The span of the unit around offset, as ATK's boundaries mark it: a line
// from its start to the next line's (LINE_START) or from the previous
// line's end to its own (LINE_END); a word likewise; a sentence is the
// whole text, which for static text is a line or two.
void spanAt(std::string_view t, gint offset, AtkTextBoundary boundary, gint &start, gint &end) {
    const gint length = gint(t.size());
    // An offset equal to the length is allowed, for the position after the last character. The
    // loops below therefore test the bound before they read at that index.
    offset = std::clamp(offset, 0, length);
    auto at = [&](gint i) { return t[size_t(i)]; };
    switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
        start = offset;
        end = std::min(offset + 1, length);
        return;
    case ATK_TEXT_BOUNDARY_LINE_START:
    case ATK_TEXT_BOUNDARY_LINE_END: {
        // Both ends grow outwards from offset until a newline or the edge of the text. In
        // "ab\ncd", offset 4 gives lineStart 3 and lineEnd 5.
        gint lineStart = offset, lineEnd = offset;
        while (lineStart > 0 && at(lineStart - 1) != '\n') --lineStart;
        while (lineEnd < length && at(lineEnd) != '\n') ++lineEnd;
        // The two boundaries differ in which newline they include. In "ab\ncd", LINE_START at
        // offset 1 gives 0 to 3, with the newline after the line; LINE_END at offset 4 gives 2 to
        // 5, with the newline before it.
        if (boundary == ATK_TEXT_BOUNDARY_LINE_START) {
            start = lineStart;
            end = lineEnd < length ? lineEnd + 1 : lineEnd;
        } else {
            start = lineStart > 0 ? lineStart - 1 : 0;
            end = lineEnd;
        }
        return;
    }
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END: {
        gint wordStart = offset, wordEnd = offset;
        while (wordStart > 0 && !isSpace(at(wordStart - 1))) --wordStart;
        while (wordEnd < length && !isSpace(at(wordEnd))) ++wordEnd;
        // As with lines, the spaces go with the word before them or the word after. In "ab  cd",
        // WORD_START at offset 1 gives 0 to 4, and WORD_END at offset 4 gives 2 to 6.
        if (boundary == ATK_TEXT_BOUNDARY_WORD_START) {
            start = wordStart;
            end = wordEnd;
            while (end < length && isSpace(at(end))) ++end;
        } else {
            start = wordStart;
            while (start > 0 && isSpace(at(start - 1))) --start;
            end = wordEnd;
        }
        return;
    }
    default:
        start = 0;
        end = length;
        return;
    }
}

gchar *textAt(AtkText *text, gint offset, AtkTextBoundary boundary, gint *start, gint *end) {
    const std::string_view t = textOf(text);
    gint from = 0, to = 0;
    spanAt(t, offset, boundary, from, to);
    // The offsets reported are the very ones the text is cut by, so the two agree; a caller may
    // pass null for either.
    if (start) *start = from;
    if (end) *end = to;
    return copyOf(t, from, to);
}

void textInit(gpointer iface, gpointer) {
    auto *t = static_cast<AtkTextIface *>(iface);
    t->get_text = textRange;
    t->get_character_count = characterCount;
    t->get_character_at_offset = characterAt;
    t->get_caret_offset = caretOffset;
    t->get_text_at_offset = textAt;
}

// ---- the types ----

GType nodeType() {
    // A type name can be registered just once in a process, so the id is kept. The plain test
    // takes no lock and relies on the calls coming from one thread.
    static GType type = 0;
    if (!type) {
        type = g_type_register_static_simple(ATK_TYPE_OBJECT, "WzNode", sizeof(WzNodeClass), nodeClassInit,
                                             sizeof(WzNode), nodeInit, GTypeFlags(0));
        // The interface is added straight after registration because GObject wants it there before
        // the class is first used. The subtypes inherit AtkComponent from here.
        const GInterfaceInfo component{componentInit, nullptr, nullptr};
        g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
    }
    return type;
}

GType subtype(const char *name, GType iface, GInterfaceInitFunc init) {
    // GObject's own registry serves as the cache: the first call for a name registers it and later
    // calls find it, so push buttons and menu items share WzPressable. iface and init matter on
    // that first call alone, so a name must always come with the same pair.
    GType type = g_type_from_name(name);
    if (type) return type;
    // With no class initialiser, the subtype keeps the methods copied from WzNode's class, and
    // nodeParentClass is left as it was.
    type = g_type_register_static_simple(nodeType(), name, sizeof(WzNodeClass), nullptr, sizeof(WzNode), nullptr,
                                         GTypeFlags(0));
    const GInterfaceInfo info{init, nullptr, nullptr};
    g_type_add_interface_static(type, iface, &info);
    return type;
}

// AtkWindow is wanted for its signals (create, destroy, activate, deactivate), which the bridge
// emits by name on top-level objects; there are no methods to fill in.
void noInterface(gpointer, gpointer) {}

// An object's type is fixed when it is made, so a node whose role changes needs a new object; the
// bridge's syncChildren sees to that. A new role that needs an interface gets its case here, and
// one in nodeRole.
GType typeFor(a11y::Role role) {
    switch (role) {
    case a11y::Role::PushButton:
    case a11y::Role::MenuItem:
        return subtype("WzPressable", ATK_TYPE_ACTION, actionInit);
    case a11y::Role::ScrollBar:
        return subtype("WzRange", ATK_TYPE_VALUE, valueInit);
    case a11y::Role::StaticText:
        return subtype("WzLabel", ATK_TYPE_TEXT, textInit);
    case a11y::Role::Window:
    case a11y::Role::Dialog:
    case a11y::Role::Menu:
        return subtype("WzTopLevel", ATK_TYPE_WINDOW, noInterface);
    case a11y::Role::Graphic:
    case a11y::Role::Separator:
        break;
    }
    return nodeType();
}

// ---- the application ----

gint applicationChildCount(AtkObject *object) {
    return gint(reinterpret_cast<WzApplication *>(object)->windows->size());
}

AtkObject *applicationChild(AtkObject *object, gint index) {
    const auto &windows = *reinterpret_cast<WzApplication *>(object)->windows;
    if (index < 0 || size_t(index) >= windows.size()) return nullptr;
    return ATK_OBJECT(g_object_ref(windows[size_t(index)]));
}

const gchar *applicationName(AtkObject *object) { return reinterpret_cast<WzApplication *>(object)->name; }

AtkRole applicationRole(AtkObject *) { return ATK_ROLE_APPLICATION; }

void applicationFinalize(GObject *object) {
    // windows is not freed, being borrowed; the name is the object's own.
    g_free(reinterpret_cast<WzApplication *>(object)->name);
    G_OBJECT_CLASS(applicationParentClass)->finalize(object);
}

void applicationClassInit(gpointer klass, gpointer) {
    applicationParentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = applicationFinalize;
    AtkObjectClass *atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = applicationChildCount;
    atk->ref_child = applicationChild;
    atk->get_name = applicationName;
    atk->get_role = applicationRole;
}

GType applicationType() {
    static GType type = 0;
    // There is no instance initialiser: GObject zeroes the memory, so windows is null until
    // newApplication sets it, and the child callbacks must not run before that.
    if (!type)
        type = g_type_register_static_simple(ATK_TYPE_OBJECT, "WzApplication", sizeof(WzApplicationClass),
                                             applicationClassInit, sizeof(WzApplication), nullptr, GTypeFlags(0));
    return type;
}

}  // namespace

AtkObject *newNode(a11y::Role role, Requests *requests) {
    // The new object carries one reference, the caller's. The bridge holds it for as long as the
    // node is in the tree and drops it once the removal has been told.
    auto *object = ATK_OBJECT(g_object_new(typeFor(role), nullptr));
    // data() cannot be null here, since typeFor gives WzNode or a type below it. requests is kept
    // as a bare pointer and must stay valid while actions can still arrive.
    data(object)->requests = requests;
    return object;
}

NodeData *dataOf(AtkObject *object) { return data(object); }

std::string utf8(std::string_view text) { return utf8Of(text); }

AtkObject *newApplication(const char *name, std::vector<AtkObject *> *windows) {
    auto *object = reinterpret_cast<WzApplication *>(g_object_new(applicationType(), nullptr));
    object->windows = windows;
    // Copied, so the caller's string need not last.
    object->name = g_strdup(name);
    return ATK_OBJECT(object);
}

}  // namespace host::sdl::atk
