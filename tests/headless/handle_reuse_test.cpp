// Handles after their windows: 10,000 dialogs of the program opened and
// closed in turn (the keyboard, then Help or About from its system-menu
// commands), every handle of every dialog and control kept.  A kept handle
// must never reach a newer window: IsWindow is FALSE for it, SendMessage
// returns 0 and PostMessage fails, and a key's click sent to a closed
// keyboard sounds nothing.  No handle is handed out twice, and the handle
// table (and the menu table, which holds each dialog's system menu) is
// back to its size after every cycle.
#include <algorithm>
#include <unordered_set>

#include "program_fixture.h"
#include "user32/menu.h"
#include "user32/window.h"

namespace {

constexpr int kDialogs = 10000;                                               // two a cycle
constexpr size_t kKeyboardWindows = 26, kHelpWindows = 8, kAboutWindows = 9;  // each dialog and its controls

class HandleReuse : public ProgramTest {
protected:
    void SetUp() override {
        start();
        main = mainWindow();
        ASSERT_TRUE(main);
    }

    // The dialog and its controls, each handle new, all kept.
    void keep(HWND dialog) {
        std::vector<HWND> handles{dialog};
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) handles.push_back(c);
        for (HWND h : handles) {
            ASSERT_TRUE(everIssued.insert(h.value).second) << "handle " << h.value << " handed out again";
            kept.push_back(h);
        }
    }

    // What a kept handle does: nothing at all.
    static void expectGone(HWND h) {
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(SendMessageA(h, WM_GETTEXTLENGTH, 0, 0), 0);
        EXPECT_EQ(SendMessageA(h, WM_COMMAND, 101, 0), 0);  // a key's click, were it a keyboard
        EXPECT_FALSE(PostMessageA(h, WM_COMMAND, 101, 0));
        EXPECT_FALSE(GetDlgItem(h, 101));
    }

    HWND main = nullptr;
    std::vector<HWND> kept;
    std::unordered_set<uint32_t> everIssued;
};

TEST_F(HandleReuse, AClosedDialogsHandleNeverReachesANewerWindow) {
    const size_t windows = winapi::windowTableSize(), menus = winapi::menuTableSize();
    size_t peak = windows;
    int abouts = 0;
    HWND lastKeyboard = nullptr, lastKey = nullptr, lastSecond = nullptr;
    for (int cycle = 0; cycle < kDialogs / 2; ++cycle) {
        post(main, WM_SYSCOMMAND, SC_RESTORE, 0);
        HWND board = keyboard();
        ASSERT_TRUE(board) << "cycle " << cycle;
        keep(board);
        bool withAbout = cycle % 2;
        post(board, WM_SYSCOMMAND, withAbout ? 999 : 888, 0);
        HWND second = withAbout ? about() : help();
        ASSERT_TRUE(second) << "cycle " << cycle;
        keep(second);
        abouts += withAbout;
        peak = std::max(peak, winapi::windowTableSize());
        if (HasFatalFailure()) return;

        // The last cycle's handles, while windows of the same kinds are open.
        if (lastKeyboard) {
            expectGone(lastKeyboard);
            expectGone(lastKey);
            expectGone(lastSecond);
        }
        lastKeyboard = board;
        lastKey = GetDlgItem(board, 101);
        lastSecond = second;

        post(second, WM_SYSCOMMAND, SC_CLOSE, 0);
        post(board, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_FALSE(IsWindow(board)) << "cycle " << cycle;
        ASSERT_EQ(winapi::windowTableSize(), windows) << "cycle " << cycle;
        ASSERT_EQ(winapi::menuTableSize(), menus) << "cycle " << cycle;
    }
    EXPECT_EQ(peak, windows + kKeyboardWindows + kAboutWindows) << "the most that were open at once";
    const size_t cycles = kDialogs / 2;
    EXPECT_EQ(kept.size(),
              cycles * kKeyboardWindows + (cycles - cycles / 2) * kHelpWindows + cycles / 2 * kAboutWindows)
        << "every dialog's windows kept";

    // Every handle ever kept, now that ten thousand dialogs came after.
    for (HWND h : kept) expectGone(h);
    std::vector<Tone> greetings(static_cast<size_t>(abouts), Tone{55, 500});
    EXPECT_EQ(tones(), greetings) << "About's greetings only: no click reached a keyboard";
    EXPECT_TRUE(IsWindow(main));
    EXPECT_TRUE(IsWindowEnabled(main));
}

}  // namespace
