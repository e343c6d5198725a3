// Help and About: opened from the keyboard dialog's system menu, shown,
// heard, and closed.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "program_fixture.h"

namespace {

constexpr DWORD kText = 0x50020000;        // WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT
constexpr DWORD kIcon = 0x50000003;        // WS_CHILD | WS_VISIBLE | SS_ICON
// BS_PUSHBUTTON is 0, so a default button, 0x50010001, would not match: on these dialogs Return
// must not press a button.
constexpr DWORD kPushButton = 0x50010000;  // WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON

// One expected control of a dialog template. The static controls share the identifier -1 and
// cannot be looked up by it, so the tables are matched by position and their order is part of what
// is checked.
struct Control {
    int id;
    const char *className;
    DWORD style;
    int x, y, cx, cy;  // dialog units; an icon's 0 x 0 becomes its 32 x 32 pixels
    const char *text;  // nullptr: the program's own choice, not checked
};

// Help's template order: the button stands fifth although it is drawn last.
const Control kHelp[] = {
    {-1, "STATIC", kText, 0, 0, 160, 8, "    Notes start at the top and go higher down"},
    {-1, "STATIC", kText, 0, 10, 160, 8, "    the window. Use the mouse or the return"},
    {-1, "STATIC", kText, 0, 20, 160, 8, "     key in conjuction with TAB and arrows"},
    {-1, "STATIC", kText, 0, 31, 160, 8, "   to get around. Close the Wheezle icon to exit."},
    {101, "BUTTON", kPushButton, 0, 81, 160, 14, nullptr},
    {-1, "STATIC", kText, 0, 42, 160, 8, "     Slide bar makes notes longer or shorter."},
    {-1, "STATIC", kIcon, 61, 54, 0, 0, "Wheezle"},
};

// Both buttons read "ok" and differ by identifier and place alone. Button 105 comes before 106,
// which makes it the dialog's first tab stop.
const Control kAbout[] = {
    {-1, "STATIC", kIcon, 64, 8, 0, 0, "Zibicon"},
    {-1, "STATIC", kText, 23, 45, 103, 8, "Zib Freeware Button Accordion"},
    {-1, "STATIC", kText, 0, 78, 160, 8, nullptr},
    {-1, "STATIC", kText, 0, 86, 154, 12, nullptr},
    {105, "BUTTON", kPushButton, 6, 11, 40, 14, "ok"},
    {106, "BUTTON", kPushButton, 106, 11, 40, 14, "ok"},
    {-1, "STATIC", kText, 51, 55, 46, 9, nullptr},
    {-1, "STATIC", kText, 16, 67, 117, 8, nullptr},
};

// The dialog font's base units at scale 1: 6 across, 12 down.
int across(int units) { return (units * 6 + 2) / 4; }
int down(int units) { return (units * 12 + 4) / 8; }

// The buffer starts zeroed, so a window without text gives an empty string; a text of more than
// 127 characters would come back cut.
std::string textOf(HWND h) {
    char text[128] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
}

// The dialog's children stand in template order with the template's
// identifiers, classes, styles, texts and places.
void expectControls(HWND dialog, const Control *first, const Control *last) {
    // GW_CHILD gives the first child and GW_HWNDNEXT the one after it, so this walk depends on the
    // children standing in the order the template created them.
    HWND control = GetWindow(dialog, GW_CHILD);
    for (const Control *c = first; c != last; ++c) {
        SCOPED_TRACE(c->text ? c->text : "the program's own text");
        // Too few controls stop the walk here, before a null handle is questioned. The assertion
        // leaves this helper alone; the calling test runs on, already marked as failed.
        ASSERT_TRUE(control);
        EXPECT_EQ(GetDlgCtrlID(control), c->id);
        char name[32] = {};
        GetClassNameA(control, name, sizeof name);
        EXPECT_STREQ(name, c->className);
        // The whole style word is compared, so an extra bit such as a border or a disabled state
        // fails as surely as a missing one.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), c->style);
        if (c->text) {
            EXPECT_EQ(textOf(control), c->text);
        }
        RECT r = ProgramTest::placeInDialog(control);
        EXPECT_EQ(r.left, across(c->x));
        EXPECT_EQ(r.top, down(c->y));
        // A size of 0 in the table stands for the icon's own size, 32 pixels whatever the font;
        // other sizes are scaled, so a button 160 units wide must measure (960 + 2) / 4 = 240
        // pixels.
        EXPECT_EQ(r.right - r.left, c->cx ? across(c->cx) : 32);
        EXPECT_EQ(r.bottom - r.top, c->cy ? down(c->cy) : 32);
        control = GetWindow(control, GW_HWNDNEXT);
    }
    // After the last expected entry the walk must have run out of children; a handle left over is
    // a control the table does not know.
    EXPECT_FALSE(control);
}

// Opens the keyboard before each test, as Help and About are reached from its system menu. A
// failed assertion in SetUp keeps the test body from running, so the tests may use keyboardDialog
// unchecked.
class HelpAboutJourney : public ProgramTest {
protected:
    void SetUp() override {
        start();
        keyboardDialog = openKeyboard();
        ASSERT_TRUE(keyboardDialog);
    }

    HWND keyboardDialog = nullptr;
};

TEST_F(HelpAboutJourney, TheSystemMenuEndsWithHelpThenAbout) {
    // FALSE asks for the menu the window has now; TRUE would put the default one back, without the
    // items 888 and 999.
    HMENU menu = GetSystemMenu(keyboardDialog, FALSE);
    int count = GetMenuItemCount(menu);
    // Keeps the positions counted back from the end below from going negative.
    ASSERT_GE(count, 3);
    EXPECT_EQ(GetMenuItemID(menu, count - 3), static_cast<UINT>(SC_CLOSE)) << "no separator before them";
    EXPECT_EQ(GetMenuItemID(menu, count - 2), 888u);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), 999u);
    char text[32] = {};
    GetMenuStringA(menu, 888, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Help");
    GetMenuStringA(menu, 999, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&About");
    // A missing item would give all bits set and fail here too, so 0 means both present and
    // enabled.
    EXPECT_EQ(GetMenuState(menu, 888, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);

    key(VK_SPACE, host::ModAlt);
    std::vector<std::string> shown = popupTexts();
    ASSERT_GE(shown.size(), 3u);
    // The popup shows the shortcut of Close as a text of its own, which is why "Alt+F4" stands
    // just before Help.
    EXPECT_EQ(std::vector<std::string>(shown.end() - 3, shown.end()),
              (std::vector<std::string>{"Alt+F4", "Help", "About"}));
    key(VK_ESCAPE);
}

TEST_F(HelpAboutJourney, AClickOnTheBoxOpensTheMenuClearOfItChoosingNothing) {
    // With no room below the box the menu opens upwards, above the box: the
    // release of the click must not land on one of its items.
    RECT r = screenRect(keyboardDialog);
    // Only the top edge changes; the width and height are worked out from the old rectangle
    // because MoveWindow sets all four values.
    MoveWindow(keyboardDialog, r.left, 700, r.right - r.left, r.bottom - r.top, TRUE);
    host::Point box{r.left + 8, 700 + 8};
    host().click(box);
    settle();
    const winapi::WindowPicture *popup = shown::openMenu();
    ASSERT_NE(popup, nullptr) << "the menu stays open after the click";
    // The click lands at y = 708, so a popup ending at 703 or higher cannot lie under the pointer
    // when the button is released.
    EXPECT_LE(popup->rect.y + popup->rect.height, 700 + 3) << "above the box";
    EXPECT_FALSE(help());
    EXPECT_FALSE(about());
    key(VK_ESCAPE);
    EXPECT_EQ(shown::openMenu(), nullptr);
}

// ---- posted messages while the system menu is open or the keyboard moves -------

size_t openMenus() {
    size_t count = 0;
    // Left uninitialised on purpose of no harm: the comparison runs only when GetClassNameA has
    // reported a copied name. A longer class name is cut to 15 characters and still cannot equal
    // "#32768", the class of menu windows.
    char name[16];
    for (HWND top : ProgramTest::topLevels())
        if (GetClassNameA(top, name, sizeof name) && std::string_view(name) == "#32768") ++count;
    return count;
}

// A way into one of the two input loops. With no further keys the system menu itself stays open;
// with 'M' its Move item is chosen and the keyboard holds the mouse capture instead.
struct InputLoop {
    const char *name;
    std::vector<uint16_t> opening;  // keys after Alt+Space
};

class PostedDuringLoops : public HelpAboutJourney, public ::testing::WithParamInterface<InputLoop> {
protected:
    void SetUp() override {
        HelpAboutJourney::SetUp();
        key(VK_SPACE, host::ModAlt);
        for (uint16_t k : GetParam().opening) key(k);
        // Called for its effect: the tones heard so far are taken off, so the tests below compare
        // just what their own posts caused.
        newTones();
    }
    // The loop the parameter opened still runs.
    bool running() { return GetParam().opening.empty() ? openMenus() == 1 : GetCapture() == keyboardDialog; }
};

TEST_P(PostedDuringLoops, ACommandPostedToTheKeyboardSoundsAtOnceAndTheLoopRunsOn) {
    ASSERT_TRUE(running());
    post(keyboardDialog, WM_COMMAND, 101, 0);
    // The tone must be there while the loop still runs, which shows that the loop dispatches
    // posted messages itself and does not hold them back until it ends.
    EXPECT_EQ(newTones(), (std::vector<Tone>{{262, 250}})) << "C, at the keyboard's length";
    EXPECT_TRUE(running());
    key(VK_ESCAPE);
    EXPECT_FALSE(running());
    EXPECT_EQ(openMenus(), 0u);
}

TEST_P(PostedDuringLoops, AboutPostedOpensOverTheLoopWhichHasEndedOnceAboutCloses) {
    RECT before = screenRect(keyboardDialog);
    post(keyboardDialog, WM_SYSCOMMAND, 999, 0);
    ASSERT_TRUE(about());
    EXPECT_EQ(newTones(), (std::vector<Tone>{{55, 500}}));
    // A menu stays shown below About's loop; a move ends at once.
    EXPECT_EQ(openMenus(), GetParam().opening.empty() ? 1u : 0u);
    // In the move case the capture belonged to the keyboard, which running() relies on; About's
    // opening must have taken it away.
    EXPECT_EQ(GetCapture(), HWND(nullptr));
    post(about(), WM_COMMAND, 105, 0);
    EXPECT_FALSE(about());
    EXPECT_EQ(openMenus(), 0u) << "the menu was ended by About's opening";
    // An arrow key is what steps a move sideways, so if the move had survived About, the left edge
    // compared below would shift.
    key(VK_RIGHT);
    RECT after = screenRect(keyboardDialog);
    EXPECT_EQ(after.left, before.left) << "no move runs on";
}

// The name function builds the test names from the struct's name field, so a new entry needs a
// unique name of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(MenuAndMove, PostedDuringLoops,
                         ::testing::Values(InputLoop{"SystemMenu", {}}, InputLoop{"Move", {'M'}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HelpAboutJourney, AMenuOpenedByAPostedKeyMenuRunsInsideTheOpenOne) {
    key(VK_SPACE, host::ModAlt);
    // SC_KEYMENU with a space asks for the system menu, just as Alt+Space does; the open menu's
    // loop dispatches the message and a second menu loop starts inside it.
    post(keyboardDialog, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    EXPECT_EQ(openMenus(), 2u);
    key(VK_ESCAPE);
    EXPECT_EQ(openMenus(), 1u) << "Escape closes the inner menu";
    key(VK_ESCAPE);
    EXPECT_EQ(openMenus(), 0u);
}

TEST_F(HelpAboutJourney, TheSystemMenuAnswersItsLettersAndArrows) {
    key(VK_SPACE, host::ModAlt);
    key('H');
    EXPECT_EQ(shown::openMenu(), nullptr);
    ASSERT_TRUE(help()) << "the underlined letter chooses Help";
    key(VK_F4, host::ModAlt);
    ASSERT_FALSE(help());

    // The first item is lit when the menu opens from the keyboard; Up goes
    // round to the last one.
    key(VK_SPACE, host::ModAlt);
    key(VK_UP);
    key(VK_RETURN);
    EXPECT_TRUE(about());
    // Help was opened and closed earlier in this test, so a single tone also shows that Help stays
    // silent.
    EXPECT_EQ(tones(), (std::vector<Tone>{{55, 500}}));
}

TEST_F(HelpAboutJourney, ReopeningTheKeyboardAddsTheItemsOnceAgainNotTwice) {
    int count = GetMenuItemCount(GetSystemMenu(keyboardDialog, FALSE));
    key(VK_F4, host::ModAlt);
    // The old handle died with the closed dialog, so the member must be set anew before the menu
    // is asked for again.
    keyboardDialog = openKeyboard();
    ASSERT_TRUE(keyboardDialog);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(keyboardDialog, FALSE)), count);
}

TEST_F(HelpAboutJourney, HelpShowsHowToPlayAndItsButtonClosesItSilently) {
    // Moves the focus off the first key, so that its return to 105 after Help closes can be told
    // from a focus merely reset to 101.
    key(VK_TAB);
    ASSERT_EQ(GetFocus(), GetDlgItem(keyboardDialog, 105));
    ASSERT_TRUE(chooseFromSystemMenu(keyboardDialog, "Help"));
    HWND dialog = help();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetParent(dialog), keyboardDialog);
    EXPECT_FALSE(IsWindowEnabled(keyboardDialog));
    EXPECT_TRUE(IsIconic(mainWindow()));

    expectControls(dialog, std::begin(kHelp), std::end(kHelp));

    // Each line is shown whole, blanks first, on a line of its own.
    const winapi::WindowPicture *surface = pictureOf(dialog);
    ASSERT_NE(surface, nullptr);
    std::vector<std::string> texts = textsOf(surface->frame);
    // The filter by style leaves out the icon, whose text is not drawn as a line, and the button,
    // whose null text must not reach the comparison with a string.
    for (const Control &c : kHelp)
        if (c.style == kText) {
            EXPECT_EQ(std::count(texts.begin(), texts.end(), c.text), 1) << c.text;
        }
    auto shows = std::count_if(surface->frame.begin(), surface->frame.end(), [](const host::DrawCommand &d) {
        return d.kind == host::DrawCommand::Kind::Picture && d.rect.width == 32;
    });
    EXPECT_EQ(shows, 1) << "the application icon";

    clickControl(dialog, 101);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(keyboardDialog));
    EXPECT_TRUE(tones().empty()) << "Help's 101 is no key";
    // The keyboard plays on, its focus where it was.
    EXPECT_EQ(GetFocus(), GetDlgItem(keyboardDialog, 105));
    // Return sounds the focused key, 105 at 293, and the click on 106 adds 440; together they show
    // the focus and the mouse both work again.
    key(VK_RETURN);
    clickControl(keyboardDialog, 106);
    EXPECT_EQ(tones(), (std::vector<Tone>{{293, 250}, {440, 250}}));
}

TEST_F(HelpAboutJourney, AboutShowsItsControlsAndGreetsAtEveryOpening) {
    // The greeting's length does not follow the keyboard's.
    post(keyboardDialog, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), static_cast<LPARAM>(GetDlgItem(keyboardDialog, 125)));
    ASSERT_TRUE(chooseFromSystemMenu(keyboardDialog, "About"));
    HWND dialog = about();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(tones(), (std::vector<Tone>{{55, 500}}));
    EXPECT_FALSE(IsWindowEnabled(keyboardDialog));

    expectControls(dialog, std::begin(kAbout), std::end(kAbout));

    clickControl(dialog, 105);
    EXPECT_FALSE(IsWindow(dialog));
    ASSERT_TRUE(chooseFromSystemMenu(keyboardDialog, "About"));
    EXPECT_EQ(tones(), (std::vector<Tone>{{55, 500}, {55, 500}}));
    clickControl(about(), 106);
    EXPECT_FALSE(about());
    clickControl(keyboardDialog, 101);
    // The scroll to the right end doubled the keys' length from 250 to 500, so the earlier scroll
    // message did reach the keyboard.
    EXPECT_EQ(tones().back(), (Tone{262, 500}));
}

// What differs between the two dialogs, so that one set of tests can play both.
struct Small {
    const char *menuItem;
    const char *title;
    int firstButton;  // its first tab stop, which has the focus when it opens
};

class SmallDialogJourney : public HelpAboutJourney, public ::testing::WithParamInterface<Small> {};

TEST_P(SmallDialogJourney, OkCancelReturnAndEscapeLeaveItOpenSpacePressesItsFocusedButton) {
    ASSERT_TRUE(chooseFromSystemMenu(keyboardDialog, GetParam().menuItem));
    HWND dialog = topLevel(GetParam().title);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, GetParam().firstButton));
    // Neither identifier may end the dialog. Escape and Return arrive as these same two commands,
    // so the posts and the keys test one rule by two routes.
    post(dialog, WM_COMMAND, IDOK, 0);
    post(dialog, WM_COMMAND, IDCANCEL, 0);
    key(VK_ESCAPE);
    key(VK_RETURN);  // the focused button is not the default: IDOK
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsWindowEnabled(keyboardDialog));

    // The keyboard takes no clicks meanwhile.
    size_t heard = tones().size();
    // The dialog's owner is disabled, so the click must add nothing to the count taken just
    // before; a count is compared because About's greeting is already in the list.
    clickControl(keyboardDialog, 106);
    EXPECT_EQ(tones().size(), heard);

    key(VK_SPACE);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetFocus(), GetDlgItem(keyboardDialog, 101)) << "the keyboard's focus is where it was";
}

TEST_P(SmallDialogJourney, ItsCloseEndsIt) {
    ASSERT_TRUE(chooseFromSystemMenu(keyboardDialog, GetParam().menuItem));
    HWND dialog = topLevel(GetParam().title);
    ASSERT_TRUE(dialog);
    // Close from the dialog's own system menu is a different route from IDCANCEL, which the test
    // above shows leaves the dialog open.
    ASSERT_TRUE(chooseFromSystemMenu(dialog, "Close"));
    EXPECT_FALSE(IsWindow(dialog));
}

INSTANTIATE_TEST_SUITE_P(HelpAndAbout, SmallDialogJourney,
                         ::testing::Values(Small{"Help", "Zib Button Accordion Help", 101},
                                           Small{"About", "About Wheezle", 105}),
                         [](const auto &info) { return std::string(info.param.menuItem); });

}  // namespace
