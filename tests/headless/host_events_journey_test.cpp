// What the host may send besides the user's clicks and keys: exposures,
// lost focus, events for surfaces that never were, the close of the
// desktop and a new size of its window; and the close gestures the core
// draws on a window's own frame.
#include <sys/wait.h>
#include <unistd.h>

#include "program_fixture.h"
#include "user32/frame.h"
#include "user32/window.h"

namespace {

using HostEventJourney = ProgramTest;
using Kind = host::InputEvent::Kind;
constexpr WPARAM kHelpCommand = 888;  // the keyboard's system menu's Help (res/resource.h)

// The host's close gesture is the desktop's (below); a window's own are
// the core's, drawn on its frame: a double-click on the keyboard's
// system-menu box closes it, and Alt+F4 on the icon ends the program.
TEST_F(HostEventJourney, TheWindowsOwnCloseGesturesCloseTheKeyboardAndEndTheProgram) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    const host::Rect box = winapi::systemMenuBox(*winapi::findWindow(dialog));
    ASSERT_GT(box.width, 0) << "the keyboard's caption has a system-menu box";
    const RECT r = screenRect(dialog);
    const host::Point onBox{r.left + box.x + box.width / 2, r.top + box.y + box.height / 2};
    doubleClick(onBox);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(ended());

    clickIcon();
    key(VK_F4, host::ModAlt);
    EXPECT_TRUE(ended());
    EXPECT_EQ(exitCode(), 0);
}

TEST_F(HostEventJourney, AnExposedDesktopIsPresentedAgainAsItWas) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    const headless::SurfaceRecord *surface = desktop();
    ASSERT_NE(surface, nullptr);
    host::DrawList before = surface->frame;
    int presents = surface->presents;
    host().surfaceEvent(Kind::Exposed, surface->id);
    settle();
    EXPECT_EQ(surface->presents, presents + 1);
    EXPECT_EQ(textsOf(surface->frame), textsOf(before));
}

TEST_F(HostEventJourney, LosingTheFocusMidPressClicksNothing) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    HWND key = GetDlgItem(dialog, 106);
    host().press(centre(key));
    host().surfaceEvent(Kind::FocusLost, desktop()->id);
    host().release(centre(key));
    settle();
    EXPECT_TRUE(tones().empty());
    EXPECT_FALSE(SendMessageA(key, BM_GETSTATE, 0, 0) & BST_PUSHED);
    clickControl(dialog, 106);
    EXPECT_EQ(tones(), (std::vector<Tone>{{440, 250}})) << "and the next click plays";
}

TEST_F(HostEventJourney, EventsForNoKnownSurfaceAreIgnored) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    ASSERT_NE(desktop(), nullptr);
    const host::SurfaceId never = desktop()->id + 1;  // no surface the host made
    for (host::SurfaceId id : {host::SurfaceId{0}, never, host::SurfaceId{9999}}) {
        for (Kind kind : {Kind::CloseRequest, Kind::Exposed, Kind::FocusLost}) host().surfaceEvent(kind, id);
    }
    host().click(host::Point{5000, 5000});
    host().click(host::Point{-300, -300}, 3);
    settle();
    EXPECT_FALSE(ended());
    EXPECT_TRUE(IsWindow(dialog));
    clickControl(dialog, 124);
    EXPECT_EQ(tones(), (std::vector<Tone>{{1974, 250}}));
}

// The desktop of one surface going away is the session's end: the
// program's main window is closed (WM_CLOSE), which ends WinMain with 0,
// whatever dialog runs meanwhile.
TEST_F(HostEventJourney, TheCloseGestureOnTheDesktopEndsTheProgram) {
    struct Case {
        const char *what;
        int dialogs;  // opened from the icon first: the keyboard, then Help
    };
    for (const Case c : {Case{"the icon alone", 0}, Case{"the keyboard open", 1}, Case{"Help open", 2}}) {
        SCOPED_TRACE(c.what);
        // Each case a program of its own: a child process plays it.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::testing::GTEST_FLAG(throw_on_failure) = true;
            start();
            if (c.dialogs >= 1 && !openKeyboard()) _exit(3);
            if (c.dialogs >= 2) {
                post(keyboard(), WM_SYSCOMMAND, kHelpCommand, 0);
                if (!help()) _exit(4);
            }
            const headless::SurfaceRecord *shown = desktop();
            if (!shown || shown->rect.width != host().screen().width) _exit(5);
            host().surfaceEvent(Kind::CloseRequest, shown->id);
            settle();
            _exit(ended() && exitCode() == 0 ? 0 : 6);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "1 a failed check, 3 no keyboard, 4 no Help, 5 no desktop, 6 still running";
    }
}

// The window the desktop is composed into resized: the icon keeps to the
// bottom row, dialogs are moved in to lie on the screen, and the desktop is
// composed again whole at its new size.
TEST_F(HostEventJourney, ADesktopOfANewSizePlacesTheWindowsOnItAnew) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    const RECT opened = screenRect(dialog);
    const RECT icon = screenRect(mainWindow());
    const headless::SurfaceRecord *shown = desktop();
    ASSERT_NE(shown, nullptr);
    const int border = winapi::frameInsets(*winapi::findWindow(dialog)).border;
    ASSERT_GT(border, 0);
    struct Case {
        const char *what;
        host::Rect screen;
    };
    for (const Case c : {Case{"smaller", host::Rect{0, 0, 500, 400}}, Case{"larger", host::Rect{0, 0, 1280, 1024}}}) {
        SCOPED_TRACE(c.what);
        host().setScreen(c.screen);
        const size_t presents = shown->damages.size();
        host().surfaceEvent(Kind::Exposed, shown->id);
        settle();
        EXPECT_EQ(shown->rect.width, c.screen.width);
        EXPECT_EQ(shown->rect.height, c.screen.height);
        ASSERT_GT(shown->damages.size(), presents);
        const std::vector<host::Rect> &damage = shown->damages.back();
        ASSERT_EQ(damage.size(), 1u);
        EXPECT_EQ(damage[0].width * damage[0].height, c.screen.width * c.screen.height) << "composed again whole";
        const RECT nowIcon = screenRect(mainWindow());
        EXPECT_EQ(nowIcon.left, icon.left) << "the icon keeps its place along the bottom row";
        EXPECT_EQ(nowIcon.bottom, c.screen.height) << "on the bottom row";
        EXPECT_EQ(nowIcon.right - nowIcon.left, icon.right - icon.left);
        const RECT now = screenRect(dialog);
        EXPECT_EQ(now.right - now.left, opened.right - opened.left) << "moved, not resized";
        EXPECT_LE(now.right, c.screen.width - border);
        EXPECT_LE(now.bottom, c.screen.height - border);
        EXPECT_GE(now.left, 0);
        EXPECT_GE(now.top, 0);
    }
    // Where a larger screen has room, a dialog stays where it stood.
    const RECT shrunk = screenRect(dialog);
    host().setScreen(host::Rect{0, 0, 1400, 1100});
    host().surfaceEvent(Kind::Exposed, shown->id);
    settle();
    EXPECT_EQ(screenRect(dialog).left, shrunk.left);
    EXPECT_EQ(screenRect(dialog).top, shrunk.top);
    // The icon still answers where it now stands.
    post(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(dialog));
    ASSERT_TRUE(openKeyboard()) << "the icon opens it again from its new place";
}

}  // namespace
