// The keyboard dialog: what it holds, and playing it with the mouse and
// from the keyboard, where the journeys (tests/journeys) cannot look: a
// button's state (BM_GETSTATE), when each tone starts on the clock,
// messages posted straight to the dialog, how often and where it is
// presented.  What a person sees and hears there is the journeys'; the
// keyboard's and Help's places, for one, are keyboard.journeys' and
// menus.journeys' `expect placed` lines.
#include <algorithm>

#include "program_fixture.h"
#include "wheezle_tables.h"

namespace {

constexpr DWORD kPushButton = 0x50010000;  // WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON
constexpr DWORD kHorzBar = 0x50000000;     // WS_CHILD | WS_VISIBLE | SBS_HORZ

using tables::Key;
using tables::kKeys;

// Dialog units to pixels with the dialog font's base units at scale 1, 6
// across and 12 down (as the native build measures them in Xvfb):
// units * 6 / 4 and units * 12 / 8, halves rounded up.
int across(int units) { return (units * 6 + 2) / 4; }
int down(int units) { return (units * 12 + 4) / 8; }

void expectPlace(HWND control, int x, int y, int cx, int cy) {
    RECT r = ProgramTest::placeInDialog(control);
    EXPECT_EQ(r.left, across(x));
    EXPECT_EQ(r.top, down(y));
    EXPECT_EQ(r.right - r.left, across(cx));
    EXPECT_EQ(r.bottom - r.top, down(cy));
}

std::string textOf(HWND h) {
    char text[128] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
}

std::string classOf(HWND h) {
    char name[32] = {};
    GetClassNameA(h, name, sizeof name);
    return name;
}

using KeyboardJourney = ProgramTest;

TEST_F(KeyboardJourney, TheDialogHoldsTheTemplatesControlsInItsOrder) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), 0x90C800C0u);
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 240);  // 160 x 100 units
    EXPECT_EQ(client.bottom, 150);

    HWND control = GetWindow(dialog, GW_CHILD);
    for (const Key &k : kKeys) {
        SCOPED_TRACE(k.id);
        ASSERT_TRUE(control);
        EXPECT_EQ(GetDlgCtrlID(control), k.id);
        EXPECT_EQ(GetDlgItem(dialog, k.id), control);
        EXPECT_EQ(classOf(control), "BUTTON");
        EXPECT_EQ(textOf(control), k.label);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), kPushButton);
        expectPlace(control, k.x, k.y, 40, 14);
        control = GetWindow(control, GW_HWNDNEXT);
    }
    ASSERT_TRUE(control);
    EXPECT_EQ(GetDlgCtrlID(control), 125);
    EXPECT_EQ(classOf(control), "SCROLLBAR");
    EXPECT_EQ(textOf(control), "");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), kHorzBar);
    expectPlace(control, 7, 87, 137, 10);
    EXPECT_FALSE(GetWindow(control, GW_HWNDNEXT)) << "25 controls, no more";

    // The uneven grid, in pixels: the second column and the third row.
    RECT second = placeInDialog(GetDlgItem(dialog, 106)), third = placeInDialog(GetDlgItem(dialog, 103));
    EXPECT_EQ(second.left, 59);
    EXPECT_EQ(third.top, 41);

    // What is shown: the caption, and each label once per key that bears it.
    const winapi::WindowPicture *surface = pictureOf(dialog);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->visible);
    std::vector<std::string> texts = textsOf(surface->frame);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Zib Button Accordion"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "B-"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "b"), 1);
}

TEST_F(KeyboardJourney, EveryKeyClickedSoundsItsPitchAtTheCurrentLengthInOrder) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    std::vector<Tone> expected;
    for (const Key &k : kKeys) {
        clickControl(dialog, k.id);
        expected.emplace_back(k.hertz, 250);
    }
    EXPECT_EQ(tones(), expected);
    // One after the other on the clock: each started as the last ended.
    const auto &heard = host().tones();
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_GE(heard[i].startMs, heard[i - 1].startMs + 250);
}

TEST_F(KeyboardJourney, AKeySoundsOnReleaseOnlyWhenReleasedOnIt) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    HWND key = GetDlgItem(dialog, 106);
    host().press(centre(key));
    settle();
    EXPECT_TRUE(SendMessageA(key, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_TRUE(tones().empty()) << "nothing sounds while the button is held";
    host().release(centre(key));
    settle();
    EXPECT_FALSE(SendMessageA(key, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_EQ(newTones(), (std::vector<Tone>{{440, 250}}));

    // Pressed, then let go on another key: no note.
    host().press(centre(key));
    host().move(centre(GetDlgItem(dialog, 111)));
    settle();
    EXPECT_FALSE(SendMessageA(key, BM_GETSTATE, 0, 0) & BST_PUSHED) << "drawn raised while the pointer is off it";
    host().release(centre(GetDlgItem(dialog, 111)));
    settle();
    EXPECT_TRUE(newTones().empty());
}

TEST_F(KeyboardJourney, TheFirstKeyHasTheFocusAndSpaceOrReturnPlaysTheFocusedKey) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101)) << "the first tab stop, though WM_INITDIALOG set none";
    EXPECT_TRUE(SendMessageA(GetDlgItem(dialog, 101), BM_GETSTATE, 0, 0) & BST_FOCUS);
    key(VK_RETURN);
    EXPECT_TRUE(newTones().empty()) << "C has the focus but is not the default: Return means IDOK";
    host().keyDown(VK_SPACE);
    settle();
    EXPECT_TRUE(SendMessageA(GetDlgItem(dialog, 101), BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_TRUE(newTones().empty()) << "Space sounds the key when it is let go";
    host().keyUp(VK_SPACE);
    settle();
    EXPECT_EQ(newTones(), (std::vector<Tone>{{262, 250}}));

    key(VK_TAB);
    key(VK_RETURN);
    EXPECT_EQ(newTones(), (std::vector<Tone>{{293, 250}}));  // 105, second in template order

    key(VK_TAB, host::ModShift);
    key(VK_RETURN);
    EXPECT_EQ(newTones(), (std::vector<Tone>{{262, 250}}));

    // TAB goes round: the 24th TAB from 101 comes back to it.
    keys(VK_TAB, 23);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 124)) << "the scroll bar is no tab stop";
    key(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
}

TEST_F(KeyboardJourney, ArrowsMoveThroughTheKeysAsOneGroup) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    key(VK_RIGHT);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 105));
    key(VK_DOWN);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 109));
    key(VK_LEFT);
    key(VK_UP);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
    key(VK_SPACE);
    EXPECT_EQ(tones(), (std::vector<Tone>{{262, 250}}));
}

TEST_F(KeyboardJourney, EscapeIdokAndReturnOnTheBarDoNothing) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    key(VK_ESCAPE);  // IDCANCEL
    post(dialog, WM_COMMAND, IDOK, 0);
    post(dialog, WM_COMMAND, IDCANCEL, 0);
    // The arrows bring the focus from the last key to the bar, where no
    // push button has it: Return means IDOK.
    key(VK_LEFT);
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, 125));
    key(VK_RETURN);
    EXPECT_TRUE(tones().empty());
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowVisible(dialog));
}

TEST_F(KeyboardJourney, TheDialogIsPresentedAgainOnlyWhenItsPictureChanges) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    const headless::SurfaceRecord *surface = desktop();
    ASSERT_NE(surface, nullptr);
    int presents = surface->presents;
    post(dialog, WM_COMMAND, IDOK, 0);
    post(dialog, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), static_cast<LPARAM>(GetDlgItem(dialog, 125)));
    host().move(centre(GetDlgItem(dialog, 101)));
    settle();
    EXPECT_EQ(surface->presents, presents) << "nothing changed on it";
    host().press(centre(GetDlgItem(dialog, 101)));
    settle();
    EXPECT_EQ(surface->presents, presents + 1) << "the key is drawn pressed";
    host().release(centre(GetDlgItem(dialog, 101)));
    settle();
    EXPECT_EQ(surface->presents, presents + 2) << "and raised again";
}

// A key pushed and released with Space repaints the key and nothing else:
// each present of the desktop names damage inside the key's rectangle.
TEST_F(KeyboardJourney, APushedKeyRepaintsOnlyItsRectangle) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    HWND focused = GetFocus();
    ASSERT_TRUE(focused) << "a key has the focus";
    const headless::SurfaceRecord *surface = desktop();
    ASSERT_NE(surface, nullptr);
    // The key in the desktop's pixels.
    const RECT key = screenRect(focused);
    const RECT key_ = RECT{key.left - surface->rect.x, key.top - surface->rect.y, key.right - surface->rect.x,
                           key.bottom - surface->rect.y};
    const RECT whole = screenRect(dialog);
    const long area = long(whole.right - whole.left) * (whole.bottom - whole.top);
    for (const bool down : {true, false}) {
        SCOPED_TRACE(down ? "pushed" : "released");
        const size_t before = surface->damages.size();
        if (down)
            host().keyDown(VK_SPACE);
        else
            host().keyUp(VK_SPACE);
        settle();
        ASSERT_GT(surface->damages.size(), before) << "the key was not presented again";
        for (size_t i = before; i < surface->damages.size(); ++i) {
            ASSERT_FALSE(surface->damages[i].empty()) << "a present that changed nothing";
            long damaged = 0;
            for (const host::Rect &r : surface->damages[i]) {
                EXPECT_GE(r.x, key_.left);
                EXPECT_GE(r.y, key_.top);
                EXPECT_LE(r.x + r.width, key_.right);
                EXPECT_LE(r.y + r.height, key_.bottom);
                damaged += long(r.width) * r.height;
            }
            EXPECT_LT(damaged * 20, area) << "far less than the dialog";
        }
    }
    EXPECT_EQ(newTones().size(), 1u) << "the key's one tone";
}

struct Command {
    WPARAM wParam;
    std::vector<Tone> heard;
};

class CommandJourney : public ProgramTest, public ::testing::WithParamInterface<Command> {};

TEST_P(CommandJourney, OnlyAKeysPlainClickSounds) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    post(dialog, WM_COMMAND, GetParam().wParam, 0);
    EXPECT_EQ(tones(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(KeyIdentifiers, CommandJourney,
                         ::testing::Values(Command{MAKEWPARAM(106, BN_CLICKED), {{440, 250}}},
                                           Command{MAKEWPARAM(106, 1), {}}, Command{MAKEWPARAM(124, 0x8000), {}},
                                           Command{MAKEWPARAM(100, BN_CLICKED), {}},
                                           Command{MAKEWPARAM(125, BN_CLICKED), {}}));

TEST_F(KeyboardJourney, CloseFromItsSystemMenuReturnsToTheIcon) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(chooseFromSystemMenu(dialog, "Close"));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsIconic(mainWindow()));
    EXPECT_TRUE(IsWindowEnabled(mainWindow()));
    EXPECT_FALSE(ended());
    const winapi::WindowPicture *surface = shown::titled("Zib Button Accordion");
    EXPECT_EQ(surface, nullptr) << "nothing of it is shown";
}

TEST_F(KeyboardJourney, MoveFromItsSystemMenuMovesTheDialog) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    RECT before = screenRect(dialog);
    ASSERT_TRUE(chooseFromSystemMenu(dialog, "Move"));
    key(VK_RIGHT);
    key(VK_DOWN);
    key(VK_RETURN);
    RECT after = screenRect(dialog);
    EXPECT_EQ(after.left - before.left, 8);
    EXPECT_EQ(after.top - before.top, 8);
    EXPECT_TRUE(IsWindow(dialog));
    clickControl(dialog, 101);
    EXPECT_EQ(tones(), (std::vector<Tone>{{262, 250}})) << "the keys moved with it";
}

TEST_F(KeyboardJourney, TheSystemMenuBoxOpensTheMenuAndADoubleClickOnItCloses) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    RECT r = screenRect(dialog);
    POINT client{0, 0};
    ClientToScreen(dialog, &client);
    // The box stands at the caption's left end.
    host::Point box{r.left + (client.y - r.top) / 2, (r.top + client.y) / 2};
    click(box);
    ASSERT_NE(shown::openMenu(), nullptr);
    key(VK_ESCAPE);
    ASSERT_EQ(shown::openMenu(), nullptr);
    EXPECT_TRUE(IsWindow(dialog));
    // After a pause, so that the double-click pairs with no click before;
    // its first press opens the menu again from menu mode, its second
    // closes the window.
    host().advance(1000);
    doubleClick(box);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(shown::openMenu(), nullptr);
    EXPECT_TRUE(IsIconic(mainWindow()));
}

TEST_F(KeyboardJourney, ADragOnTheCaptionMovesTheDialog) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    RECT before = screenRect(dialog);
    POINT client{0, 0};
    ClientToScreen(dialog, &client);
    host::Point onCaption{(before.left + before.right) / 2, (before.top + client.y) / 2};
    drag(onCaption, host::Point{onCaption.x + 40, onCaption.y + 30}, 4);
    RECT after = screenRect(dialog);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 30);
}

}  // namespace
