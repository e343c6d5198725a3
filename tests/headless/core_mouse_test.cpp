// The mouse rules the core keeps for every host, with windows of the
// test's own making on the headless host (which, like the page, has no
// window manager): which window is on top, which one a press goes to,
// the capture, and when a press is the second of a double-click.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/session.h"
#include "shown_windows.h"
#include "user32/winuser_extra.h"

namespace {

// Checks which window hears a mouse press and whether it arrives as a single or a double click.
// The window procedure of both test classes notes each button press in a global list, since a
// procedure has no access to the fixture, and the tests compare that list with what they expect. A
// test makes its popups, calls run() to start the message loop in a session, and then drives the
// host with clicks and waits. run() has to come first, because the helpers that click and wait use
// the session it creates.
struct Press {
    HWND window;
    UINT message;
};
std::vector<Press> presses;

// The single and the double form of a press both count, so a test can tell which of the two it
// became. Releases and moves fall to the default and are not recorded.
bool isPress(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// The press is noted first and still handed to DefWindowProcA, so recording does not alter the
// default handling.
LRESULT CALLBACK recordingProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (isPress(message)) presses.push_back(Press{h, message});
    return DefWindowProcA(h, message, wParam, lParam);
}

int pumpMessages() {
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
    return 0;
}

class MouseTest : public ::testing::Test {
protected:
    MouseTest() {
        host::install(&host_);
        // The list is global and outlives a fixture, so presses from the test before have to be
        // dropped.
        presses.clear();
        // The two classes share a procedure and differ only in CS_DBLCLKS, so a difference in the
        // messages they hear comes from that style alone.
        for (auto [name, style] : {std::pair{"Clicks", UINT{CS_DBLCLKS}}, std::pair{"PlainClicks", UINT{0}}}) {
            WNDCLASSA wc{};
            wc.style = style;
            wc.lpfnWndProc = recordingProc;
            wc.lpszClassName = name;
            RegisterClassA(&wc);
        }
    }
    ~MouseTest() override {
        // The session was built on host_ and has to end while that host is still installed. Left
        // to member destruction, it would go only after the install(nullptr) below.
        session_.reset();
        host::install(nullptr);
    }

    // A shown popup (no frame: all of it is client area) at x, y.
    static HWND popup(const char *className, int x, int y, int width = 100, int height = 80, HWND owner = nullptr) {
        HWND w = CreateWindowExA(0, className, "", WS_POPUP, x, y, width, height, owner, nullptr, nullptr, nullptr);
        ShowWindow(w, SW_SHOW);
        return w;
    }

    void run() { session_ = std::make_unique<headless::Session>(host_, pumpMessages); }

    // The tests read the recorded presses right after this call, so the session is settled before
    // it returns.
    void click(host::Point at) {
        host_.click(at);
        session_->settle();
    }
    void rightClick(host::Point at) {
        host_.press(at, 3);
        host_.release(at, 3);
        session_->settle();
    }
    // Time passes on the host's own clock, so a test can hit the double-click limit to the
    // millisecond without really waiting.
    void wait(uint64_t ms) {
        host_.advance(ms);
        session_->settle();
    }

    static std::vector<UINT> messagesOf(const std::vector<Press> &seen) {
        std::vector<UINT> messages;
        for (const Press &p : seen) messages.push_back(p.message);
        return messages;
    }

    headless::HeadlessHost host_;
    std::unique_ptr<headless::Session> session_;
};

// ---- the double-click rule --------------------------------------------------------

struct SecondPress {
    const char *what;
    uint64_t afterMs;
    int dx, dy;
    int button;  // of the second press; the first is the left button
    bool doubleClick;
};

TEST_F(MouseTest, ASecondPressIsADoubleClickOnlyWithinTheTimeAndTheRectangle) {
    // The rows are written for these three values. With other settings their expectations would
    // mean nothing, so the test stops here if one differs.
    ASSERT_EQ(GetDoubleClickTime(), 500u);
    ASSERT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
    ASSERT_EQ(GetSystemMetrics(SM_CYDOUBLECLK), 4);
    // The time limit is inclusive: 500 ms still pairs and 501 does not. The 4 by 4 rectangle lies
    // around the first press, so an offset of one pixel is inside it and an offset of two is
    // outside, whichever way it goes.
    const SecondPress cases[] = {
        {"at once, in place", 0, 0, 0, 1, true},      {"at the double-click time", 500, 0, 0, 1, true},
        {"a millisecond later", 501, 0, 0, 1, false}, {"a pixel off both ways", 100, -1, 1, 1, true},
        {"two pixels right", 0, 2, 0, 1, false},      {"two pixels left", 0, -2, 0, 1, false},
        {"two pixels down", 0, 0, 2, 1, false},       {"two pixels up", 0, 0, -2, 1, false},
        {"with the other button", 0, 0, 0, 3, false},
    };
    HWND w = popup("Clicks", 100, 100);
    run();
    const host::Point at{150, 140};
    for (const SecondPress &c : cases) {
        SCOPED_TRACE(c.what);
        wait(1000);  // no earlier press pairs with these
        click(at);
        wait(c.afterMs);
        // Drops the first press of the pair, so that exactly one entry, the second press, is left
        // to check.
        presses.clear();
        host::Point second{at.x + c.dx, at.y + c.dy};
        if (c.button == 1)
            click(second);
        else
            rightClick(second);
        ASSERT_EQ(presses.size(), 1u);
        EXPECT_EQ(presses[0].window, w);
        UINT single = c.button == 1 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        UINT twice = c.button == 1 ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
        EXPECT_EQ(presses[0].message, c.doubleClick ? twice : single);
    }
}

TEST_F(MouseTest, AThirdPressStartsAgainAndOnlyDoubleClickClassesHearTheSecond) {
    HWND counted = popup("Clicks", 0, 0);
    HWND plain = popup("PlainClicks", 200, 0);
    run();
    // No time passes between the four clicks. A double-click uses up both of its presses, so the
    // third click starts a new pair instead of joining the second.
    for (int i = 0; i < 4; ++i) click(host::Point{50, 40});
    EXPECT_EQ(messagesOf(presses),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    for (const Press &p : presses) EXPECT_EQ(p.window, counted);
    presses.clear();
    wait(1000);
    click(host::Point{250, 40});
    click(host::Point{250, 40});
    EXPECT_EQ(messagesOf(presses), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}))
        << "a class without CS_DBLCLKS hears two presses";
    for (const Press &p : presses) EXPECT_EQ(p.window, plain);
}

TEST_F(MouseTest, TwoPressesOnTwoWindowsAreNoDoubleClickHoweverClose) {
    HWND left = popup("Clicks", 0, 0, 100, 80);
    HWND right = popup("Clicks", 100, 0, 100, 80);
    run();
    // Column 99 is the last of the left window and 100 the first of the right one. The presses are
    // one pixel and no time apart, which would pair on a single window.
    click(host::Point{99, 40});
    click(host::Point{100, 40});
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].window, left);
    EXPECT_EQ(presses[1].window, right);
    EXPECT_EQ(presses[1].message, UINT{WM_LBUTTONDOWN});
}

TEST_F(MouseTest, ACaptionDoubleClickIsNonClientWhateverTheClass) {
    HWND w = CreateWindowExA(0, "PlainClicks", "framed", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    run();
    RECT outer{};
    GetWindowRect(w, &outer);
    POINT client{0, 0};
    ClientToScreen(w, &client);
    // Halfway across the window and halfway between its top and the top of its client area, so the
    // point lies in the frame's upper part without the test knowing the caption's height.
    const host::Point caption{(outer.left + outer.right) / 2, (outer.top + client.y) / 2};
    click(caption);
    click(caption);
    EXPECT_EQ(messagesOf(presses), (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK}));
}

// ---- the stack and where a press goes ---------------------------------------------

TEST_F(MouseTest, APressGoesToTheUppermostWindowAndActivatingOneRaisesIt) {
    HWND lower = popup("Clicks", 0, 0, 200, 100);
    HWND upper = popup("Clicks", 100, 50, 200, 100);
    run();
    // The lower window spans x 0 to 199 and y 0 to 99, the upper one x 100 to 299 and y 50 to 149,
    // so this point lies in both.
    const host::Point overlap{150, 75};
    EXPECT_EQ(WindowFromPoint(POINT{overlap.x, overlap.y}), upper);
    click(overlap);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].window, upper);

    wait(1000);
    click(host::Point{20, 20});  // the part of the lower one that shows
    EXPECT_EQ(GetActiveWindow(), lower);
    EXPECT_EQ(WindowFromPoint(POINT{overlap.x, overlap.y}), lower) << "activated, it is on top";
    presses.clear();
    wait(1000);
    click(overlap);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].window, lower);

    // The desktop is composed in the core's order.
    std::vector<const winapi::WindowPicture *> composed = shown::pictures();
    ASSERT_EQ(composed.size(), 2u);
    // The pictures run from the bottom of the stack to the top, so the last one is uppermost. Its
    // x tells the windows apart: 0 is the lower one, 100 the upper.
    EXPECT_EQ(composed[1]->rect.x, 0) << "the lower window is now composed over the other";
    EXPECT_EQ(WindowFromPoint(POINT{500, 500}), HWND(nullptr)) << "the bare desktop";
}

TEST_F(MouseTest, AnOwnedWindowStaysAboveItsOwner) {
    // The spans on both axes are 0 to 199 for the owner, 50 to 149 for the owned window and 100 to
    // 249 for the stranger. So 120 lies in all three, 190 in owner and stranger, 60 in owner and
    // owned, and 220 in the stranger alone.
    HWND owner = popup("Clicks", 0, 0, 200, 200);
    HWND owned = popup("Clicks", 50, 50, 100, 100, owner);
    HWND stranger = popup("Clicks", 100, 100, 150, 150);
    run();
    EXPECT_EQ(WindowFromPoint(POINT{120, 120}), stranger);
    click(host::Point{10, 10});  // activates the owner
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(WindowFromPoint(POINT{120, 120}), owned) << "the owned window came up with its owner, above it";
    EXPECT_EQ(WindowFromPoint(POINT{190, 190}), owner) << "and the stranger went below both";
    EXPECT_EQ(WindowFromPoint(POINT{220, 220}), stranger);
    click(host::Point{220, 220});
    EXPECT_EQ(GetActiveWindow(), stranger);
    EXPECT_EQ(WindowFromPoint(POINT{120, 120}), stranger);
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), owned) << "still above its owner";
}

TEST_F(MouseTest, TheCaptureTakesPressesMeantForAnotherWindow) {
    HWND holder = popup("Clicks", 0, 0, 100, 80);
    HWND other = popup("Clicks", 200, 0, 100, 80);
    run();
    // The same point inside the other window is clicked twice, with the capture and without it, so
    // the capture alone decides who hears the press.
    SetCapture(holder);
    click(host::Point{250, 40});
    ReleaseCapture();
    wait(1000);
    click(host::Point{250, 40});
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].window, holder);
    EXPECT_EQ(presses[1].window, other);
}

}  // namespace
