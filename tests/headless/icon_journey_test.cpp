// The iconic main window: how the program starts, opens its keyboard from
// the icon, and ends.
#include <algorithm>

#include "program_fixture.h"

namespace {

// The exact title by which the double-click test counts open keyboards.
constexpr const char *kKeyboardTitle = "Zib Button Accordion";

// ---- starting -------------------------------------------------------------

class StartJourney : public ProgramTest, public ::testing::WithParamInterface<int> {};

// The show command given to the program is the parameter, and the same outcome is expected for
// each value, even SW_HIDE: the window is visible, iconic and inactive.
TEST_P(StartJourney, StartsAsAnInactiveIconCaptionedWheezle) {
    start(GetParam());
    HWND icon = mainWindow();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(IsIconic(icon));
    EXPECT_TRUE(IsWindowVisible(icon));
    EXPECT_NE(GetActiveWindow(), icon) << "SW_MINIMIZE leaves the icon inactive";
    char text[32] = {};
    GetWindowTextA(icon, text, sizeof text);
    EXPECT_STREQ(text, "Wheezle");
    // The buffer is used again: the class name replaces the title, and both happen to read the
    // same.
    GetClassNameA(icon, text, sizeof text);
    EXPECT_STREQ(text, "Wheezle");
    EXPECT_FALSE(keyboard());
    EXPECT_TRUE(tones().empty());

    // On the desktop: the 32 x 32 class icon with the caption under it.
    const winapi::WindowPicture *surface = shown::titled("Wheezle");
    ASSERT_NE(surface, nullptr);
    // Takes the first picture drawn; the caption is found by its text, so the order of the two in
    // the frame does not matter.
    auto picture = std::find_if(surface->frame.begin(), surface->frame.end(),
                                [](const host::DrawCommand &c) { return c.kind == host::DrawCommand::Kind::Picture; });
    auto caption = std::find_if(surface->frame.begin(), surface->frame.end(),
                                [](const host::DrawCommand &c) { return c.text == "Wheezle"; });
    // Both searches must have found something before their iterators are read below.
    ASSERT_NE(picture, surface->frame.end());
    ASSERT_NE(caption, surface->frame.end());
    EXPECT_EQ(picture->rect.width, 32);
    EXPECT_EQ(picture->rect.height, 32);
    ASSERT_NE(picture->image, nullptr);
    EXPECT_EQ(picture->image->width, 32);
    EXPECT_GE(caption->rect.y, picture->rect.y + 32) << "the caption stands under the icon";
}

INSTANTIATE_TEST_SUITE_P(WhateverTheShowCommand, StartJourney,
                         ::testing::Values(SW_SHOWDEFAULT, SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_HIDE));

// ---- opening the keyboard -------------------------------------------------

class RestoreJourney : public ProgramTest, public ::testing::WithParamInterface<WPARAM> {};

TEST_P(RestoreJourney, OpensTheKeyboardAndTheWindowStaysAnIcon) {
    start();
    HWND icon = mainWindow();
    // The parameter may carry low bits: SC_MAXIMIZE | 0xF is 0xF03F, and masked with 0xFFF0 it is
    // 0xF030, SC_MAXIMIZE again. A plain comparison with the command would miss it.
    post(icon, WM_SYSCOMMAND, GetParam(), 0);
    HWND dialog = keyboard();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsIconic(icon));
    EXPECT_FALSE(IsWindowEnabled(icon)) << "the owner of a running modal dialog is disabled";
    EXPECT_EQ(GetParent(dialog), icon) << "the keyboard is owned by the icon";

    post(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(keyboard());
    EXPECT_TRUE(IsIconic(icon));
    // Ending the modal dialog must enable its owner again, or the icon would take no further
    // clicks.
    EXPECT_TRUE(IsWindowEnabled(icon));
    EXPECT_FALSE(ended());
}

// The low four bits are the system's own and do not change the command.
INSTANTIATE_TEST_SUITE_P(RestoreOrMaximise, RestoreJourney,
                         ::testing::Values(WPARAM{SC_RESTORE}, WPARAM{SC_RESTORE | 0x2}, WPARAM{SC_MAXIMIZE},
                                           WPARAM{SC_MAXIMIZE | 0xF}));

using IconJourney = ProgramTest;

TEST_F(IconJourney, DoubleClickOpensTheKeyboardWhichDisablesTheIconUntilItCloses) {
    start();
    HWND icon = mainWindow();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(IsIconic(icon));
    EXPECT_FALSE(IsWindowEnabled(icon));

    // A disabled icon takes no clicks: no second keyboard, no menu.
    const winapi::WindowPicture *surface = pictureOf(icon);
    ASSERT_NE(surface, nullptr);
    // Sixteen pixels down is the middle of the 32-pixel picture, clear of the caption below it.
    host::Point onIcon{surface->rect.x + surface->rect.width / 2, surface->rect.y + 16};
    doubleClick(onIcon);
    host().click(onIcon, 3);
    settle();
    EXPECT_EQ(shown::openMenu(), nullptr);
    // Counts by title over all top-level windows, since keyboard() gives a single handle and could
    // not show a second dialog.
    auto all = topLevels();
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](HWND h) {
                                char text[64] = {};
                                GetWindowTextA(h, text, sizeof text);
                                return std::string(text) == kKeyboardTitle;
                            }),
              1);

    key(VK_F4, host::ModAlt);
    EXPECT_FALSE(keyboard());
    EXPECT_TRUE(IsWindowEnabled(icon));
    EXPECT_TRUE(IsIconic(icon));
    EXPECT_EQ(GetActiveWindow(), icon) << "the icon is active again once its dialog has gone";
}

TEST_F(IconJourney, AltReturnOnTheActiveIconOpensTheKeyboardReturnAloneNothing) {
    start();
    // Opened and closed again just to make the icon active: it starts inactive, and keys would not
    // reach it.
    ASSERT_TRUE(openKeyboard());
    key(VK_F4, host::ModAlt);
    ASSERT_FALSE(keyboard());
    // Tried before Alt+Return, while no keyboard is open, so that a dialog found here could come
    // from this key alone.
    key(VK_RETURN);
    EXPECT_FALSE(keyboard());
    key(VK_RETURN, host::ModAlt);
    EXPECT_TRUE(keyboard());
}

// ---- its system menu ------------------------------------------------------

TEST_F(IconJourney, RightClickShowsTheSystemMenuWithSizeAndMinimizeGreyed) {
    start();
    HWND icon = mainWindow();
    host().click(centre(icon), 3);
    settle();
    // The shortcut of Close is drawn as a separate text, so six items give seven strings.
    EXPECT_EQ(popupTexts(),
              (std::vector<std::string>{"Restore", "Move", "Size", "Minimize", "Maximize", "Close", "Alt+F4"}));
    HMENU menu = GetSystemMenu(icon, FALSE);
    struct Expected {
        UINT command;
        bool grayed;
    };
    for (Expected e : {Expected{SC_RESTORE, false}, Expected{SC_MOVE, false}, Expected{SC_SIZE, true},
                       Expected{SC_MINIMIZE, true}, Expected{SC_MAXIMIZE, false}, Expected{SC_CLOSE, false}})
        EXPECT_EQ((GetMenuState(menu, e.command, MF_BYCOMMAND) & MF_GRAYED) != 0, e.grayed) << std::hex << e.command;

    // A greyed item cannot be chosen; Restore can, and opens the keyboard.
    const winapi::WindowPicture *popup = shown::openMenu();
    ASSERT_NE(popup, nullptr);
    // Texts in the popup's frame are placed relative to the popup, so its screen position is
    // added; one more pixel each way puts the point inside the text. A missing text records a
    // failure and gives the point 0, 0.
    auto itemPoint = [&](const char *text) {
        for (const host::DrawCommand &c : popup->frame)
            if (c.kind == host::DrawCommand::Kind::Text && c.text == text)
                return host::Point{popup->rect.x + c.rect.x + 1, popup->rect.y + c.rect.y + 1};
        ADD_FAILURE() << "no item " << text;
        return host::Point{};
    };
    // Both points are worked out before the first click, while the popup is known to be open.
    host::Point minimize = itemPoint("Minimize"), restore = itemPoint("Restore");
    click(minimize);
    EXPECT_NE(shown::openMenu(), nullptr) << "a greyed item leaves the menu open";
    click(restore);
    EXPECT_EQ(shown::openMenu(), nullptr);
    EXPECT_TRUE(keyboard());
}

TEST_F(IconJourney, AltSpaceOpensTheSystemMenuAndEscapeClosesIt) {
    start();
    HWND icon = mainWindow();
    // The click activates the icon, which must come first for the keyboard to reach its system
    // menu.
    clickIcon();
    ASSERT_TRUE(chooseFromSystemMenu(icon, "Maximize"));
    EXPECT_TRUE(keyboard());
    key(VK_F4, host::ModAlt);
    // No click is needed this time: closing the keyboard has made the icon active again.
    key(VK_SPACE, host::ModAlt);
    EXPECT_NE(shown::openMenu(), nullptr);
    key(VK_ESCAPE);
    EXPECT_EQ(shown::openMenu(), nullptr);
    EXPECT_FALSE(keyboard());
}

// ---- moving and minimising go to the default handling --------------------

TEST_F(IconJourney, MoveFromTheKeyboardMovesTheIconAndOpensNothing) {
    start();
    HWND icon = mainWindow();
    RECT before = screenRect(icon);
    post(icon, WM_SYSCOMMAND, SC_MOVE, 0);
    // Each arrow press moves the icon 8 pixels, so three to the right make 24 and the one upwards
    // makes -8; Return then ends the move and keeps the new place.
    keys(VK_RIGHT, 3);
    key(VK_UP);
    key(VK_RETURN);
    RECT after = screenRect(icon);
    EXPECT_EQ(after.left - before.left, 24);
    EXPECT_EQ(after.top - before.top, -8);
    EXPECT_TRUE(IsIconic(icon));
    EXPECT_FALSE(keyboard());
    const winapi::WindowPicture *surface = pictureOf(icon);
    ASSERT_NE(surface, nullptr);
    // The picture on the desktop must have followed the window's rectangle, not just the rectangle
    // itself have changed.
    EXPECT_EQ(surface->rect.x, after.left);
    EXPECT_EQ(surface->rect.y, after.top);
}

TEST_F(IconJourney, ADragMovesTheIcon) {
    start();
    HWND icon = mainWindow();
    RECT before = screenRect(icon);
    host::Point from = centre(icon);
    // The drag goes in five steps, yet the icon must end exactly as far away as the pointer did,
    // with no step lost or counted twice.
    drag(from, host::Point{from.x + 150, from.y - 200}, 5);
    RECT after = screenRect(icon);
    EXPECT_EQ(after.left - before.left, 150);
    EXPECT_EQ(after.top - before.top, -200);
    EXPECT_FALSE(keyboard());
    EXPECT_TRUE(openKeyboard()) << "the moved icon still opens the keyboard";
}

TEST_F(IconJourney, MinimizeLeavesTheIconAsItIs) {
    start();
    HWND icon = mainWindow();
    RECT before = screenRect(icon);
    post(icon, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // The low four bits do not change the command: 0xF023 masked with 0xFFF0 is 0xF020,
    // SC_MINIMIZE.
    post(icon, WM_SYSCOMMAND, SC_MINIMIZE | 0x3, 0);
    RECT after = screenRect(icon);
    EXPECT_TRUE(IsIconic(icon));
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_FALSE(keyboard());
    EXPECT_FALSE(ended());
}

// ---- ending ---------------------------------------------------------------

TEST_F(IconJourney, CloseFromTheSystemMenuEndsWinMainWithZero) {
    start();
    host().click(centre(mainWindow()), 3);
    settle();
    const winapi::WindowPicture *popup = shown::openMenu();
    ASSERT_NE(popup, nullptr);
    for (const host::DrawCommand &c : popup->frame)
        if (c.text == "Close") host().click(host::Point{popup->rect.x + c.rect.x + 1, popup->rect.y + c.rect.y + 1});
    // Settling waits until the loop is over, because the choice closes the menu whose frame the
    // loop is reading.
    settle();
    EXPECT_TRUE(ended());
    EXPECT_EQ(exitCode(), 0);
}

TEST_F(IconJourney, AltF4OnTheIconEndsWinMainWithZero) {
    start();
    // Shown with SW_MINIMIZE, the icon is not active: keys reach it only
    // once a click has activated it.
    key(VK_F4, host::ModAlt);
    // Shows that the later ending comes from the click's activation and not from the key alone.
    EXPECT_FALSE(ended());
    clickIcon();
    key(VK_F4, host::ModAlt);
    EXPECT_TRUE(ended());
    EXPECT_EQ(exitCode(), 0);
}

TEST_F(IconJourney, ClosingTheIconWhileTheKeyboardIsOpenTakesTheKeyboardWithIt) {
    start();
    HWND icon = mainWindow();
    ASSERT_TRUE(openKeyboard());
    // The shell's close gesture still reaches a disabled window's procedure
    // when it is posted directly.
    post(icon, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The keyboard's modal loop runs inside WinMain, so the program can end only if that loop has
    // ended too.
    EXPECT_TRUE(ended());
    EXPECT_EQ(exitCode(), 0);
}

}  // namespace
