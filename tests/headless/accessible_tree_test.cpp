// The accessible tree of the core: the program's dialogs as a screen reader
// is told of them, and the notices a host hears as the focus, the windows
// and the scroll bar's value change.
#include <string>
#include <vector>

#include "program_fixture.h"
#include "user32/accessible.h"

namespace {

namespace a11y = winapi::accessible;

// The keys in template order, which is also the tab order.
const char *const kKeyNames[] = {"C", "D", "E",  "F", "G", "A", "B-", "B", "c", "d", "e",  "f",
                                 "g", "a", "b-", "b", "C", "D", "E",  "F", "G", "A", "B-", "B"};
// Runs parallel to kKeyNames: entry i is the control id of the key named kKeyNames[i]. The ids do
// not rise in template order (the second key is 105, not 102), so keys are looked up through this
// table, never as 101 + i.
constexpr int kKeyIds[] = {101, 105, 109, 113, 102, 106, 110, 114, 103, 107, 111, 115,
                           104, 108, 112, 116, 117, 119, 121, 123, 118, 120, 122, 124};

// A node's key is the window handle's own value, so a window can be found in any later tree from
// its handle alone.
a11y::Key keyOf(HWND h) { return a11y::Key{h.value}; }

// Throws where a test would assert, because a function returning a reference cannot use ASSERT;
// gtest turns the exception into a failure of the running test. The reference points into the tree
// passed in.
const a11y::Node &nodeOf(const a11y::Tree &tree, HWND h) {
    const a11y::Node *node = tree.find(keyOf(h));
    if (!node) throw std::runtime_error("no node for the window");
    return *node;
}

// What the listener heard: each notice's changes and the focused node's
// name then.
struct Heard {
    // A set of a11y change bits, so one notice may carry several; test it with & and not with ==.
    unsigned changes;
    // Copied at the time of the notice, so it still tells the focus of that moment after later
    // notices have replaced the tree.
    std::string focusName;
};

class AccessibleTree : public ProgramTest {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use keyboardDialog
    // without checking it again.
    void SetUp() override {
        start();
        keyboardDialog = openKeyboard();
        ASSERT_TRUE(keyboardDialog);
    }
    // The listener captures this, so it has to be taken away before the fixture is destroyed; a
    // later notice would otherwise write into a dead object.
    void TearDown() override { a11y::listen({}); }

    // Registering brings a first notice at once, so afterwards heard has one entry and last is
    // already filled. Tests that want only the effect of their own action clear heard again before
    // acting.
    void listen() {
        heard.clear();
        a11y::listen([this](unsigned changes, const a11y::Tree &tree) {
            // Null both when nothing has the focus and when the focused key has no node in this
            // tree; either is recorded as "(none)".
            const a11y::Node *focus = tree.focus ? tree.find(*tree.focus) : nullptr;
            heard.push_back({changes, focus ? focus->name : std::string("(none)")});
            last = tree;
        });
    }

    HWND keyboardDialog = nullptr;
    std::vector<Heard> heard;
    // Replaced whole by each notice, so after an action it shows the state as last told to the
    // listener, not a fresh snapshot.
    a11y::Tree last;
};

TEST_F(AccessibleTree, TheKeyboardIsADialogOfNamedKeysAndABarWithItsValue) {
    a11y::Tree tree = a11y::snapshot();
    const a11y::Node &dialog = nodeOf(tree, keyboardDialog);
    EXPECT_EQ(dialog.role, a11y::Role::Dialog);
    EXPECT_EQ(dialog.name, "Zib Button Accordion");
    // The 24 keys come first and the scroll bar last, at index 24. ASSERT, because the loop below
    // indexes the children.
    ASSERT_EQ(dialog.children.size(), 25u);
    for (size_t i = 0; i < 24; ++i) {
        SCOPED_TRACE(kKeyNames[i]);
        const a11y::Node &key = dialog.children[i];
        // Names alone would not prove the order, since they repeat: "C" is both key 0 and key 16.
        // The handle settles which key this is.
        EXPECT_EQ(key.key, keyOf(GetDlgItem(keyboardDialog, kKeyIds[i])));
        EXPECT_EQ(key.role, a11y::Role::PushButton);
        EXPECT_EQ(key.name, kKeyNames[i]);
        EXPECT_TRUE(key.states & a11y::Focusable);
        EXPECT_EQ((key.states & a11y::Focused) != 0, i == 0) << "the first key has the focus";
        // Contrast with the Tab test below, where a key reached by navigation does get the Default
        // state.
        EXPECT_FALSE(key.states & a11y::Default) << "the focus the dialog manager gives makes no default";
    }
    const a11y::Node &bar = dialog.children[24];
    EXPECT_EQ(bar.role, a11y::Role::ScrollBar);
    ASSERT_TRUE(bar.range);
    // Compared as one vector so that a failure prints value, minimum and maximum together.
    EXPECT_EQ((std::vector<int>{bar.range->value, bar.range->minimum, bar.range->maximum}),
              (std::vector<int>{250, 50, 500}));
    ASSERT_TRUE(tree.focus);
    EXPECT_EQ(*tree.focus, dialog.children[0].key);

    // The icon stays in the tree, disabled while the keyboard runs.
    const a11y::Node &icon = nodeOf(tree, mainWindow());
    EXPECT_EQ(icon.role, a11y::Role::Window);
    EXPECT_EQ(icon.name, "Wheezle");
    EXPECT_TRUE(icon.states & a11y::Disabled);
    EXPECT_FALSE(dialog.states & a11y::Disabled);

    // Places are screen pixels: the first key lies inside the dialog.
    RECT key = screenRect(GetDlgItem(keyboardDialog, kKeyIds[0]));
    EXPECT_EQ((std::vector<int>{dialog.children[0].rect.x, dialog.children[0].rect.y}),
              (std::vector<int>{static_cast<int>(key.left), static_cast<int>(key.top)}));
}

TEST_F(AccessibleTree, EachTabMovesTheFocusToTheNextKeyAndTellsTheListener) {
    listen();
    ASSERT_EQ(heard.size(), 1u) << "a new listener is told the tree at once";
    EXPECT_EQ(heard[0].focusName, "C");
    // Runs to 24 inclusive to cover the wrap: 24 % 24 is 0, so the last Tab must land on the first
    // "C" again. The bar is never a stop, or the names would slip by one.
    for (int i = 1; i <= 24; ++i) {
        // Cleared before each key, so that back() can only be a notice this Tab caused.
        heard.clear();
        key(VK_TAB);
        SCOPED_TRACE(i);
        ASSERT_FALSE(heard.empty());
        EXPECT_TRUE(heard.back().changes & a11y::FocusMoved);
        EXPECT_FALSE(heard.back().changes & a11y::ValueChanged);
        EXPECT_EQ(heard.back().focusName, kKeyNames[i % 24]);
        const a11y::Node *focus = last.find(*last.focus);
        ASSERT_TRUE(focus);
        EXPECT_TRUE(focus->states & a11y::Default) << "navigation onto a key makes it the default";
    }
    heard.clear();
    // The loop left the focus on key 0, so going backwards must wrap to index 23, the last "B".
    key(VK_TAB, host::ModShift);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().focusName, "B") << "Shift+Tab goes back round to the last key";
}

TEST_F(AccessibleTree, TheBarsValueChangesAreTold) {
    listen();
    HWND bar = GetDlgItem(keyboardDialog, 125);
    heard.clear();
    RECT r = screenRect(bar);
    click(host::Point{static_cast<int>(r.right) - 3, static_cast<int>(r.top + r.bottom) / 2});  // its right arrow
    ASSERT_FALSE(heard.empty());
    // The changes may be spread over several notices; joining their bits keeps the test free of
    // how many there are and in what order.
    unsigned all = 0;
    for (const Heard &h : heard) all |= h.changes;
    EXPECT_TRUE(all & a11y::ValueChanged);
    const a11y::Node &shown = nodeOf(last, bar);
    ASSERT_TRUE(shown.range);
    // Checked against the scroll bar's own position and then against the starting 250, so a tree
    // that was merely left unchanged fails too.
    EXPECT_EQ(shown.range->value, GetScrollPos(bar, SB_CTL));
    EXPECT_NE(shown.range->value, 250);
    heard.clear();
    settle();
    EXPECT_TRUE(heard.empty()) << "nothing is told twice";
}

TEST_F(AccessibleTree, HelpAndAboutReadLineByLine) {
    struct Case {
        const char *item;
        HWND (*find)();
        std::vector<std::pair<a11y::Role, std::string>> children;  // empty name: the program's own
        // Null where the test does not pin the focused button's name; its role is checked either
        // way.
        const char *focus;
    };
    const Case cases[] = {
        {"Help",
         help,
         {{a11y::Role::StaticText, "    Notes start at the top and go higher down"},
          {a11y::Role::StaticText, "    the window. Use the mouse or the return"},
          {a11y::Role::StaticText, "     key in conjuction with TAB and arrows"},
          {a11y::Role::StaticText, "   to get around. Close the Wheezle icon to exit."},
          {a11y::Role::PushButton, ""},
          {a11y::Role::StaticText, "     Slide bar makes notes longer or shorter."},
          {a11y::Role::Graphic, "Wheezle"}},
         nullptr},
        {"About",
         about,
         {{a11y::Role::Graphic, "Zibicon"},
          {a11y::Role::StaticText, "Zib Freeware Button Accordion"},
          {a11y::Role::StaticText, ""},
          {a11y::Role::StaticText, ""},
          {a11y::Role::PushButton, "ok"},
          {a11y::Role::PushButton, "ok"},
          {a11y::Role::StaticText, ""},
          {a11y::Role::StaticText, ""}},
         "ok"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        listen();
        // Drops the notice that registering brought, which would otherwise count towards this
        // case's changes.
        heard.clear();
        ASSERT_TRUE(chooseFromSystemMenu(keyboardDialog, c.item));
        ASSERT_TRUE(c.find());
        ASSERT_FALSE(heard.empty());
        unsigned all = 0;
        for (const Heard &h : heard) all |= h.changes;
        EXPECT_TRUE(all & a11y::TreeChanged);
        EXPECT_TRUE(all & a11y::FocusMoved);
        const a11y::Node &dialog = nodeOf(last, c.find());
        char caption[64] = {};
        GetWindowTextA(c.find(), caption, sizeof caption);
        EXPECT_EQ(dialog.name, caption);
        ASSERT_EQ(dialog.children.size(), c.children.size());
        for (size_t i = 0; i < c.children.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(dialog.children[i].role, c.children[i].first);
            // An empty expected name skips only the comparison; the check below still demands that
            // the node has some name.
            if (!c.children[i].second.empty()) {
                EXPECT_EQ(dialog.children[i].name, c.children[i].second);
            }
            EXPECT_FALSE(dialog.children[i].name.empty());
        }
        EXPECT_TRUE(nodeOf(last, keyboardDialog).states & a11y::Disabled) << "its owner waits";
        ASSERT_TRUE(last.focus);
        const a11y::Node *focus = last.find(*last.focus);
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->role, a11y::Role::PushButton);
        if (c.focus) {
            EXPECT_EQ(focus->name, c.focus);
        }
        // Posted rather than sent, so the close passes through the dialog's own message loop,
        // which settle() then lets run.
        PostMessageA(c.find(), WM_SYSCOMMAND, SC_CLOSE, 0);
        settle();
        // ASSERT, because the next case opens its dialog from the keyboard's menu and needs this
        // one gone.
        ASSERT_FALSE(c.find());
        EXPECT_FALSE(last.find(dialog.key)) << "the closed dialog leaves the tree";
    }
}

TEST_F(AccessibleTree, AnOpenMenuIsAMenuOfItemsWithTheLitOneFocused) {
    listen();
    key(VK_SPACE, host::ModAlt);
    const a11y::Node *menu = nullptr;
    for (const a11y::Node &top : last.windows)
        if (top.role == a11y::Role::Menu) menu = &top;
    ASSERT_TRUE(menu) << "the system menu is in the tree while open";
    std::vector<std::string> names;
    for (const a11y::Node &item : menu->children)
        if (item.role == a11y::Role::MenuItem) names.push_back(item.name);
    ASSERT_GE(names.size(), 3u);
    // Only the last three are compared, so the items before them may vary; the size check above
    // keeps end() - 3 in range.
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"Close", "Help", "About"}))
        << "labels without their '&' nor the shortcut";
    key(VK_UP);  // round from the first item to the last
    ASSERT_TRUE(last.focus);
    const a11y::Node *lit = last.find(*last.focus);
    ASSERT_TRUE(lit);
    EXPECT_EQ(lit->role, a11y::Role::MenuItem);
    EXPECT_EQ(lit->name, "About");
    // One step up from "About"; the names above put "Help" just before it.
    key(VK_UP);
    EXPECT_EQ(last.find(*last.focus)->name, "Help");
    key(VK_ESCAPE);
    for (const a11y::Node &top : last.windows) EXPECT_NE(top.role, a11y::Role::Menu);
    EXPECT_EQ(heard.back().focusName, "C") << "the focus is the key's again";
}

}  // namespace
