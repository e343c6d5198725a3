// The accessible tree on AT-SPI: the core's tree (user32/accessible.h) as
// ATK objects (atk_objects.cpp), which Debian's AT-SPI bridge (atk-bridge)
// puts on the accessibility bus for a screen reader such as Orca.
//
//   starting    only where a bus is to be found: AT_SPI_BUS_ADDRESS or
//               DBUS_SESSION_BUS_ADDRESS set, or the session bus's socket
//               in XDG_RUNTIME_DIR, and NO_AT_BRIDGE (GTK's switch) not 1.
//               Otherwise nothing of ATK runs, no bus is started on our
//               behalf, and the program goes on as without it.  A bus that
//               does not answer leaves the bridge's one line on stderr.
//   ATK's util  ATK leaves the toolkit to supply the root and the global
//               event listeners: the root is our application object; a
//               listener for "Toolkit:AtkType:signal" is an emission hook
//               on that type's signal.
//   the loop    the bridge talks D-Bus from GLib's default main context.
//               That context is served from the host's own wait
//               (WaitPartner): its descriptors are polled with the X
//               connection, and it is dispatched after each sleep, all on
//               the program's thread.  An idle program sleeps until the bus
//               or the display has something for it.
//   changes     the core tells what changed whenever it brings the screen
//               up to date; the objects are brought into step first, then
//               the events go out: children added and removed, windows
//               created, activated and destroyed, names, values, bounds,
//               states (those lost before those gained), and the focus.
//   requests    a press (AtkAction) is the left button pressed and
//               released at the node's middle, as the page does it, the
//               same input as a click; a grab_focus moves the core's focus
//               (accessible::moveFocusTo), and the core then brings the
//               screen and the tree up to date.
#include "host/sdl/atk_bridge.h"

// Before GLib's headers, which leave TRUE and FALSE as <windows.h> has them.
#include "host/sdl/atk_objects.h"
#include "user32/accessible.h"

#include <atk-bridge.h>
#include <atk/atk.h>
#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>  // program_invocation_short_name
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace host::sdl {

namespace {

namespace a11y = winapi::accessible;
using atk::NodeData;

// ---- finding a bus ----

bool set(const char *name) {
    const char *value = std::getenv(name);
    return value && *value;
}

bool busToFind() {
    if (const char *off = std::getenv("NO_AT_BRIDGE"); off && std::string(off) == "1") return false;
    if (set("AT_SPI_BUS_ADDRESS") || set("DBUS_SESSION_BUS_ADDRESS")) return true;
    // libdbus's default session bus, where the user's session runs one.
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat socket {};
    return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &socket) == 0 &&
           S_ISSOCK(socket.st_mode);
}

// ---- ATK's util: the root and the global event listeners ----

struct Hook {
    guint signal;
    gulong hook;
};

struct Util {
    AtkObject *root = nullptr;
    std::map<guint, Hook> hooks;
    guint lastId = 0;
};

Util &util() {
    static Util state;
    return state;
}

guint addGlobalListener(GSignalEmissionHook listener, const gchar *eventType) {
    gchar **parts = g_strsplit(eventType, ":", 3);
    guint id = 0;
    // "window:create" and the like are the old form, which we do not emit:
    // the bridge then asks for AtkWindow's signals.
    if (g_strv_length(parts) == 3) {
        const GType type = g_type_from_name(parts[1]);
        if (type && G_TYPE_IS_INTERFACE(type)) {
            g_type_default_interface_unref(g_type_default_interface_ref(type));
        } else if (type && G_TYPE_IS_CLASSED(type)) {
            g_type_class_unref(g_type_class_ref(type));
        }
        const guint signal = type ? g_signal_lookup(parts[2], type) : 0;
        if (signal) {
            id = ++util().lastId;
            util().hooks[id] = Hook{signal, g_signal_add_emission_hook(signal, 0, listener, nullptr, nullptr)};
        }
    }
    g_strfreev(parts);
    return id;
}

void removeGlobalListener(guint id) {
    auto found = util().hooks.find(id);
    if (found == util().hooks.end()) return;
    g_signal_remove_emission_hook(found->second.signal, found->second.hook);
    util().hooks.erase(found);
}

guint addKeyListener(AtkKeySnoopFunc, gpointer) { return 0; }  // keys reach the core alone
void removeKeyListener(guint) {}
AtkObject *root() { return util().root; }
const gchar *toolkitName() { return "Wheezle"; }
const gchar *toolkitVersion() { return "1"; }

void takeOverUtil() {
    auto *klass = static_cast<AtkUtilClass *>(g_type_class_ref(ATK_TYPE_UTIL));
    klass->add_global_event_listener = addGlobalListener;
    klass->remove_global_event_listener = removeGlobalListener;
    klass->add_key_event_listener = addKeyListener;
    klass->remove_key_event_listener = removeKeyListener;
    klass->get_root = root;
    klass->get_toolkit_name = toolkitName;
    klass->get_toolkit_version = toolkitVersion;
}

// ---- the bridge ----

struct KeyOrder {
    bool operator()(const a11y::Key &a, const a11y::Key &b) const {
        return a.window != b.window ? a.window < b.window : a.item < b.item;
    }
};

bool holds(const a11y::Node &node, a11y::Key key) {
    if (node.key == key) return true;
    return std::any_of(node.children.begin(), node.children.end(),
                       [key](const a11y::Node &child) { return holds(child, key); });
}

// The top-level window that holds the key, null for none.
const a11y::Node *topLevelOf(const a11y::Tree &tree, const std::optional<a11y::Key> &key) {
    if (!key) return nullptr;
    for (const a11y::Node &top : tree.windows)
        if (holds(top, *key)) return &top;
    return nullptr;
}

class AtkBridge final : public WaitPartner, private atk::Requests {
public:
    explicit AtkBridge(Host &host) : host_(host) {}

    bool start() {
        takeOverUtil();
        application_ = atk::newApplication(program_invocation_short_name, &windows_);
        util().root = application_;
        if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return false;
        started_ = true;
        context_ = g_main_context_default();
        g_main_context_acquire(context_);
        a11y::listen([this](unsigned changes, const a11y::Tree &tree) { hear(changes, tree); });
        serveAlso(host_, this);
        return true;
    }

    ~AtkBridge() override {
        serveAlso(host_, nullptr);
        if (started_) {
            a11y::listen({});
            atk_bridge_adaptor_cleanup();
            g_main_context_release(context_);
        }
        for (auto &[key, object] : objects_) g_object_unref(object);
        util().root = nullptr;
        if (application_) g_object_unref(application_);
    }

    // ---- the wait ----

    void prepare(std::vector<pollfd> &watched, int &timeoutMs) override {
        const bool ready = g_main_context_prepare(context_, &priority_);
        gint due = -1;
        gint count = 0;
        while ((count = g_main_context_query(context_, priority_, &due, polled_.data(), gint(polled_.size()))) >
               gint(polled_.size()))
            polled_.resize(size_t(count));
        polled_.resize(size_t(count));
        for (const GPollFD &fd : polled_) watched.push_back(pollfd{fd.fd, short(fd.events), 0});
        if (ready) due = 0;
        if (due >= 0 && (timeoutMs < 0 || due < timeoutMs)) timeoutMs = due;
        prepared_ = true;
    }

    void dispatch(pollfd *watched, size_t count) override {
        if (!prepared_) return;
        prepared_ = false;
        for (size_t i = 0; i < polled_.size() && i < count; ++i) polled_[i].revents = gushort(watched[i].revents);
        if (g_main_context_check(context_, priority_, polled_.data(), gint(polled_.size())))
            g_main_context_dispatch(context_);
    }

    bool takeEvent(InputEvent &event) override {
        if (focusWanted_) {
            const a11y::Key key = *focusWanted_;
            focusWanted_.reset();
            a11y::moveFocusTo(key);
            // Nothing to show again: the core, waking, brings the screen
            // and the tree up to date.
            event = InputEvent{};
            event.kind = InputEvent::Kind::Exposed;
            event.timeMs = host_.nowMs();
            return true;
        }
        if (input_.empty()) return false;
        event = input_.front();
        input_.pop_front();
        return true;
    }

private:
    // ---- requests ----

    void press(const a11y::Node &node) override {
        InputEvent click;
        click.surface = 0;  // screen pixels, the core finds the window
        click.position = base::Point{node.rect.x + node.rect.width / 2, node.rect.y + node.rect.height / 2};
        click.button = 1;
        click.timeMs = host_.nowMs();
        click.kind = InputEvent::Kind::ButtonDown;
        input_.push_back(click);
        click.kind = InputEvent::Kind::ButtonUp;
        input_.push_back(click);
    }

    bool focus(a11y::Key key) override {
        auto found = objects_.find(key);
        if (found == objects_.end()) return false;
        const unsigned states = atk::dataOf(found->second)->node.states;
        if (key.item >= 0 || !(states & a11y::Focusable) || (states & a11y::Disabled)) return false;
        focusWanted_ = key;
        return true;
    }

    // ---- bringing the objects into step ----

    struct Announcements {
        std::vector<std::function<void()>> structure, lost, gained;
        std::vector<AtkObject *> retired;  // unreferenced once all is told
    };

    // The focus goes out as the focused state gained (the bridge tells it
    // as a focus event too).
    void hear(unsigned, const a11y::Tree &tree) {
        Announcements told;
        // The active window holds the focus; while a menu holds it, the
        // window that was active stays so, as a menu is never active.
        if (const a11y::Node *top = topLevelOf(tree, tree.focus)) {
            if (top->role != a11y::Role::Menu) active_ = top->key;
        } else {
            active_ = a11y::Key{};
        }
        syncChildren(application_, windows_, tree.windows, nullptr, active_, told);
        for (auto &announce : told.structure) announce();
        for (auto &announce : told.lost) announce();
        for (auto &announce : told.gained) announce();
        for (AtkObject *object : told.retired) g_object_unref(object);
    }

    void syncChildren(AtkObject *parent, std::vector<AtkObject *> &children, const std::vector<a11y::Node> &nodes,
                      const base::Rect *window, a11y::Key active, Announcements &told) {
        const bool parentFresh = freshParents_.count(parent) != 0;
        std::vector<AtkObject *> next;
        std::vector<bool> fresh;
        for (const a11y::Node &node : nodes) {
            AtkObject *object = nullptr;
            if (auto found = objects_.find(node.key); found != objects_.end()) {
                object = found->second;
                if (atk::dataOf(object)->node.role != node.role || atk_object_get_parent(object) != parent) {
                    objects_.erase(found);  // another kind of node now: a new object
                    object = nullptr;
                }
            }
            const bool isNew = object == nullptr;
            if (isNew) {
                object = atk::newNode(node.role, this);
                objects_[node.key] = object;
                atk_object_set_parent(object, parent);
            }
            next.push_back(object);
            fresh.push_back(isNew);
            const base::Rect &own = window ? *window : node.rect;
            update(object, node, own, window == nullptr && node.key == active, isNew, told);
            if (isNew) freshParents_.insert(object);
            syncChildren(object, atk::dataOf(object)->children, node.children, &own, active, told);
            if (isNew) freshParents_.erase(object);
        }
        for (size_t i = children.size(); i-- > 0;) {
            AtkObject *gone = children[i];
            if (std::find(next.begin(), next.end(), gone) != next.end()) continue;
            const gint index = gint(i);
            told.structure.push_back([parent, gone, index] {
                g_signal_emit_by_name(parent, "children-changed::remove", index, gone);
                if (!atk::dataOf(parent)) g_signal_emit_by_name(gone, "destroy");  // a top-level window
            });
            retire(gone, told);
        }
        children = next;
        if (parentFresh) return;
        for (size_t i = 0; i < next.size(); ++i) {
            if (!fresh[i]) continue;
            AtkObject *added = next[i];
            const gint index = gint(i);
            const bool topLevel = window == nullptr;
            told.structure.push_back([parent, added, index, topLevel] {
                g_signal_emit_by_name(parent, "children-changed::add", index, added);
                if (topLevel) g_signal_emit_by_name(added, "create");
            });
        }
    }

    // Gone from the tree, with all below it: defunct, and let go once told.
    void retire(AtkObject *object, Announcements &told) {
        NodeData *d = atk::dataOf(object);
        for (AtkObject *child : d->children) retire(child, told);
        if (auto found = objects_.find(d->node.key); found != objects_.end() && found->second == object)
            objects_.erase(found);
        d->defunct = true;
        told.structure.push_back([object] { atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE); });
        told.retired.push_back(object);
    }

    void update(AtkObject *object, const a11y::Node &node, const base::Rect &window, bool active, bool fresh,
                Announcements &told) {
        NodeData &d = *atk::dataOf(object);
        const a11y::Node before = d.node;
        const bool wasActive = d.active;
        d.node = a11y::Node{node.key, node.role, node.name, node.states, node.range, node.rect, {}};
        d.name = atk::utf8(node.name);
        d.window = window;
        d.active = active;
        auto change = [&](AtkStateType state, bool now) {
            (now ? told.gained : told.lost).push_back([object, state, now] {
                atk_object_notify_state_change(object, state, now);
            });
        };
        if (fresh) {
            if (node.states & a11y::Focused) change(ATK_STATE_FOCUSED, true);
            if (active) {
                change(ATK_STATE_ACTIVE, true);
                told.gained.push_back([object] { g_signal_emit_by_name(object, "activate"); });
            }
            return;
        }
        if (before.name != node.name)
            told.structure.push_back([object] { g_object_notify(G_OBJECT(object), "accessible-name"); });
        if (before.range != node.range)
            told.structure.push_back([object] { g_object_notify(G_OBJECT(object), "accessible-value"); });
        const base::Rect &a = before.rect, &b = node.rect;
        if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height) {
            told.structure.push_back([object, b] {
                AtkRectangle bounds{b.x, b.y, b.width, b.height};
                g_signal_emit_by_name(object, "bounds-changed", &bounds);
            });
        }
        // The default button's change is read with its states, not told:
        // the bridge names that state in a way its own readers reject.
        const std::pair<unsigned, AtkStateType> states[] = {{a11y::Focused, ATK_STATE_FOCUSED},
                                                            {a11y::Focusable, ATK_STATE_FOCUSABLE},
                                                            {a11y::Pressed, ATK_STATE_PRESSED}};
        for (const auto &[bit, state] : states)
            if ((before.states & bit) != (node.states & bit)) change(state, (node.states & bit) != 0);
        if ((before.states & a11y::Disabled) != (node.states & a11y::Disabled)) {
            const bool enabled = !(node.states & a11y::Disabled);
            change(ATK_STATE_ENABLED, enabled);
            change(ATK_STATE_SENSITIVE, enabled);
        }
        if (wasActive != active) {
            change(ATK_STATE_ACTIVE, active);
            (active ? told.gained : told.lost).push_back([object, active] {
                g_signal_emit_by_name(object, active ? "activate" : "deactivate");
            });
        }
    }

    Host &host_;
    bool started_ = false;
    AtkObject *application_ = nullptr;
    std::vector<AtkObject *> windows_;  // the application's children
    std::map<a11y::Key, AtkObject *, KeyOrder> objects_;
    std::set<AtkObject *> freshParents_;  // being built: their children need no "added"
    std::deque<InputEvent> input_;        // presses asked for, not yet reported
    std::optional<a11y::Key> focusWanted_;
    a11y::Key active_;  // the active top-level window's (0: none)
    GMainContext *context_ = nullptr;
    gint priority_ = 0;
    std::vector<GPollFD> polled_;
    bool prepared_ = false;
};

}  // namespace

std::unique_ptr<WaitPartner> startAccessibility(Host &host) {
    if (!busToFind() || !servesPartners(host)) return nullptr;
    auto bridge = std::make_unique<AtkBridge>(host);
    if (!bridge->start()) return nullptr;
    return bridge;
}

}  // namespace host::sdl
