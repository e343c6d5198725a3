// Windows, classes and the message queue with windows of the test's own
// making, and calls with handles that name nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/session.h"
#include "shown_windows.h"
#include "user32/winuser_extra.h"

namespace {

// Exercises window classes, creation and destruction, system commands, the message queue, failing
// calls, Beep and timers during modal loops. The procedure of the test class notes each message it
// gets in a global list, which the tests search for who received what and in which order. Many
// tests call the API directly with only the host installed; those that need a running message loop
// put one in a session. The modal loop tests build on the same fixture, adding a framed window and
// a timer whose third tick can destroy or cover windows. What that tick does is set through
// globals before the session starts.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
};
std::vector<Seen> seen;
constexpr UINT kAsk = 0x0400;  // WM_USER: a message of the test's own
// Read by testProc during WM_NCCREATE. It is global and the fixture does not reset it, so a test
// that sets it has to clear it again.
bool refuseCreation = false;

// The message is recorded before creation can be refused, so the handle of a refused window is
// still known to the test. The fixed answer to kAsk lets a test see that SendMessageA returns the
// procedure's own result.
LRESULT CALLBACK testProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back(Seen{h, message, wParam});
    if (message == WM_NCCREATE && refuseCreation) return FALSE;
    if (message == kAsk) return 0x1234;
    return DefWindowProcA(h, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        host::install(&host_);
        seen.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = testProc;
        wc.lpszClassName = "TestWindow";
        registered_ = RegisterClassA(&wc);
    }
    ~WindowTest() override { host::install(nullptr); }

    // With WS_CHILD the handle is the parent and the id travels in the menu argument, where
    // GetDlgItem finds it. With WS_POPUP the handle is the owner, and the id stays 0 because that
    // argument would then be a menu.
    static HWND make(const char *title, DWORD style, HWND parentOrOwner, int id = 0) {
        return CreateWindowExA(0, "TestWindow", title, style, 0, 0, 50, 20, parentOrOwner, HMENU(static_cast<LONG>(id)),
                               nullptr, nullptr);
    }
    // Keeps the order in which the messages arrived, so a test can check the sequence of windows
    // and not only the set.
    static std::vector<HWND> receiversOf(UINT message) {
        std::vector<HWND> windows;
        for (const Seen &s : seen)
            if (s.message == message) windows.push_back(s.window);
        return windows;
    }

    headless::HeadlessHost host_;
    ATOM registered_ = 0;
};

TEST_F(WindowTest, ClassNamesAreUniqueInAnyCaseAndUnknownClassesMakeNoWindow) {
    ASSERT_NE(registered_, 0);
    WNDCLASSA again{};
    again.lpfnWndProc = testProc;
    // The fixture has already registered this name as "TestWindow". Names compare without regard
    // to case, so this is a duplicate and yields the atom 0.
    again.lpszClassName = "TESTWINDOW";
    EXPECT_EQ(RegisterClassA(&again), 0);
    EXPECT_EQ(RegisterClassA(nullptr), 0);
    EXPECT_FALSE(CreateWindowExA(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(CreateWindowExA(0, "testwindow", "x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(WindowTest, AProcedureRefusingCreationLeavesNoWindow) {
    refuseCreation = true;
    EXPECT_FALSE(make("refused", WS_POPUP, nullptr));
    // Cleared before the ASSERT below can leave the test, so that a failure cannot make later
    // tests' windows refuse creation.
    refuseCreation = false;
    ASSERT_FALSE(seen.empty());
    // The first recorded message carries the handle the window had while it was being created.
    // That handle must be dead once creation has failed.
    EXPECT_FALSE(IsWindow(seen.front().window));
    EXPECT_FALSE(FindWindowA(nullptr, "refused"));
}

TEST_F(WindowTest, DefaultPlaceAndSizeLieOnTheScreen) {
    // CW_USEDEFAULT as x and as width leaves the choice to the layer. The checks ask only for a
    // window of some size wholly on the screen, not for particular numbers.
    HWND w = CreateWindowExA(0, "TestWindow", "default", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    RECT r{};
    GetWindowRect(w, &r);
    host::Rect screen = host_.screen();
    EXPECT_GE(r.left, screen.x);
    EXPECT_GE(r.top, screen.y);
    EXPECT_GT(r.right - r.left, 0);
    EXPECT_GT(r.bottom - r.top, 0);
    EXPECT_LE(r.right, screen.x + screen.width);
    EXPECT_LE(r.bottom, screen.y + screen.height);
}

TEST_F(WindowTest, DestroyingAWindowTakesItsOwnedWindowsAndChildrenWithIt) {
    // The owner has a popup it owns, a child and a grandchild; the stranger is tied to none of
    // them and has to survive.
    HWND owner = make("owner", WS_OVERLAPPEDWINDOW, nullptr);
    HWND owned = make("owned", WS_POPUP, owner);
    HWND child = make("child", WS_CHILD, owner, 5);
    HWND grandchild = make("grandchild", WS_CHILD, child, 6);
    HWND stranger = make("stranger", WS_POPUP, nullptr);
    ASSERT_TRUE(owner && owned && child && grandchild && stranger);
    EXPECT_EQ(GetParent(child), owner);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetDlgItem(owner, 5), child);
    seen.clear();

    EXPECT_TRUE(DestroyWindow(owner));
    // The owned window first; then the window and its children from the
    // top down.
    EXPECT_EQ(receiversOf(WM_DESTROY), (std::vector<HWND>{owned, owner, child, grandchild}));
    for (HWND gone : {owner, owned, child, grandchild}) EXPECT_FALSE(IsWindow(gone));
    EXPECT_TRUE(IsWindow(stranger));
    EXPECT_FALSE(DestroyWindow(owner)) << "a destroyed window is no window";

    // Handles are not handed out again.
    HWND fresh = make("fresh", WS_POPUP, nullptr);
    // A stale handle kept somewhere must not come to name a later window, so the new one differs
    // from all four destroyed ones.
    for (HWND gone : {owner, owned, child, grandchild}) EXPECT_NE(fresh, gone);
}

TEST_F(WindowTest, TheDefaultSystemCommandsChangeTheWindowsStateIgnoringTheLowBits) {
    HWND w = make("state", WS_OVERLAPPEDWINDOW, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    RECT normal{};
    GetWindowRect(w, &normal);

    // The low four bits of a WM_SYSCOMMAND wParam are for the system's own use, so the command has
    // to be masked with 0xFFF0 before it is compared. The values 0x5, 0x2 and 0xF here would
    // defeat a plain comparison.
    SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE | 0x5, 0);
    EXPECT_TRUE(IsIconic(w));
    SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE | 0x2, 0);
    EXPECT_FALSE(IsIconic(w));
    RECT restored{};
    GetWindowRect(w, &restored);
    EXPECT_EQ(restored.left, normal.left);
    EXPECT_EQ(restored.right, normal.right);
    SendMessageA(w, WM_SYSCOMMAND, SC_MAXIMIZE | 0xF, 0);
    EXPECT_TRUE(IsZoomed(w));
    SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(w));
    SendMessageA(w, WM_SYSCOMMAND, SC_SIZE, 0);
    EXPECT_TRUE(IsWindow(w)) << "sizing is not offered and does nothing";

    seen.clear();
    SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE | 0x1, 0);
    EXPECT_EQ(receiversOf(WM_CLOSE), (std::vector<HWND>{w}));
    EXPECT_FALSE(IsWindow(w)) << "the default WM_CLOSE destroys the window";
}

TEST_F(WindowTest, PostedMessagesComeBeforeTheQuitAndSentOnesAtOnce) {
    HWND w = make("queue", WS_POPUP, nullptr);
    ASSERT_TRUE(w);
    // No loop is running yet, so the answer can come only from SendMessageA calling the procedure
    // directly.
    EXPECT_EQ(SendMessageA(w, kAsk, 7, 0), 0x1234);
    EXPECT_EQ(receiversOf(kAsk).size(), 1u);

    std::vector<UINT> dispatched;
    int quitCode = -1;
    // The lambda is the whole program. It waits for no input, so it has run to its end by the time
    // the session is constructed, and the locals it captures by reference can be read right after.
    headless::Session session(host_, [&] {
        PostMessageA(w, kAsk, 1, 0);
        PostMessageA(w, kAsk + 1, 2, 0);
        // The quit is requested before the third message is posted, yet that message is still
        // delivered first: WM_QUIT comes only once the queue holds no posted messages.
        PostQuitMessage(3);
        PostMessageA(w, kAsk + 2, 3, 0);
        MSG msg{};
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            dispatched.push_back(msg.message);
            EXPECT_EQ(msg.hwnd, w);
            DispatchMessageA(&msg);
        }
        // GetMessageA returns 0 for WM_QUIT but still fills in the message, and its wParam is the
        // code given to PostQuitMessage.
        quitCode = static_cast<int>(msg.wParam);
        return 0;
    });
    ASSERT_TRUE(session.finished()) << "nothing waits: the quit ends the loop";
    EXPECT_EQ(dispatched, (std::vector<UINT>{kAsk, kAsk + 1, kAsk + 2}));
    EXPECT_EQ(quitCode, 3);
    // One from SendMessageA at the start and one from the queue.
    EXPECT_EQ(receiversOf(kAsk).size(), 2u) << "the posted one was dispatched to the procedure";
}

TEST_F(WindowTest, CallsWithHandlesThatNameNothingFail) {
    HWND gone = make("gone", WS_POPUP, nullptr);
    DestroyWindow(gone);
    const HWND none = HWND(LONG{0x7FFF0000});
    // Three kinds of bad handle: one that was valid until its window was destroyed, one that no
    // window was given, and null.
    for (HWND bad : {gone, none, HWND(nullptr)}) {
        SCOPED_TRACE(bad.value);
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(UpdateWindow(bad));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_FALSE(EnableWindow(bad, FALSE));
        EXPECT_FALSE(GetDlgItem(bad, 1));
        EXPECT_FALSE(EndDialog(bad, 1));
        EXPECT_FALSE(GetSystemMenu(bad, FALSE));
        EXPECT_FALSE(SetScrollRange(bad, SB_CTL, 0, 10, TRUE));
        EXPECT_EQ(SetScrollPos(bad, SB_CTL, 5, TRUE), 0);
        EXPECT_EQ(GetScrollPos(bad, SB_CTL), 0);
        EXPECT_EQ(SendMessageA(bad, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(DefWindowProcA(bad, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
        RECT r{};
        EXPECT_FALSE(GetWindowRect(bad, &r));
        // The buffer starts out non-empty, so the check shows that the failing call still writes
        // an empty string into it.
        char text[8] = "x";
        EXPECT_EQ(GetWindowTextA(bad, text, sizeof text), 0);
        EXPECT_STREQ(text, "");
    }
    // Null is not tried here, since in Win32 posting to a null window puts the message in the
    // calling thread's own queue.
    EXPECT_FALSE(PostMessageA(gone, WM_CLOSE, 0, 0));
    EXPECT_FALSE(AppendMenuA(HMENU(LONG{0x7777}), MF_STRING, 1, "x"));
    // An empty menu would count 0, so the failure needs a value of its own.
    EXPECT_EQ(GetMenuItemCount(HMENU(nullptr)), -1);
    EXPECT_FALSE(LoadIconA(HINSTANCE(LONG{0x1234}), "Wheezle"));
    EXPECT_FALSE(LoadIconA(nullptr, nullptr));
    EXPECT_FALSE(LoadCursorA(nullptr, MAKEINTRESOURCE(1)));
    EXPECT_TRUE(LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
    // The error answer is -1, since 0 already stands for WM_QUIT.
    EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);

    // A scroll bar's calls on a window of another class fail too.
    HWND plain = make("plain", WS_POPUP, nullptr);
    // SB_CTL means that the window itself is the scroll bar control. This window is alive, so the
    // calls fail on its class and not on its handle.
    EXPECT_FALSE(SetScrollRange(plain, SB_CTL, 0, 10, TRUE));
    EXPECT_EQ(GetScrollPos(plain, SB_CTL), 0);
}

TEST_F(WindowTest, BeepSoundsThroughTheHostWithinTheDocumentedRange) {
    EXPECT_TRUE(Beep(440, 120));
    // Beep accepts 37 to 32767 Hz, and these two lie just outside at either end. They leave no
    // trace: the host has one tone below, and its clock stands at the 120 ms of the first.
    EXPECT_FALSE(Beep(36, 100));
    EXPECT_FALSE(Beep(32768, 100));
    ASSERT_EQ(host_.tones().size(), 1u);
    EXPECT_EQ(host_.tones()[0].frequency, 440u);
    EXPECT_EQ(host_.tones()[0].lengthMs, 120u);
    EXPECT_EQ(host_.nowMs(), 120u) << "Beep returns once the tone has been heard";
}

// What the host is handed: the samples at the rate it asked for, their count
// the length; a tone longer than any the program plays in pieces of 66 s
// that follow one another.
TEST_F(WindowTest, BeepHandsTheHostTheSamplesAtTheRateItAsksFor) {
    struct Case {
        uint32_t rate, frequency, lengthMs;
        // A block holds rate times milliseconds over 1000 frames, rounded to the nearest.
        std::vector<size_t> pieces;  // frames of each block handed over
        bool audible;
    };
    // The sixth-last row fits in one piece because 65.535 s is under 66 s. The 140000 ms tone at
    // 8000 Hz splits into 66000, 66000 and 8000 ms, which gives 528000, 528000 and 64000 frames. A
    // tone of no length still hands over one block, with no frames in it.
    const Case cases[] = {
        {48000, 440, 120, {5760}, true},
        {22050, 440, 255, {5623}, true},       // 5622.75 frames, rounded
        {8000, 4000, 100, {800}, false},       // half the rate: a silence as long
        {48000, 262, 65535, {3145680}, true},  // the longest a WORD gives
        {8000, 262, 140000, {528000, 528000, 64000}, true},
        {0, 440, 10, {480}, true},  // a host that answers no rate gets 48 kHz
        {48000, 440, 0, {0}, false},
    };
    for (const Case &c : cases) {
        host_.setToneRate(c.rate);
        // The host keeps the tones of all the cases, so this case's own begin at the count found
        // before the call.
        const size_t before = host_.tones().size();
        const uint64_t began = host_.nowMs();
        EXPECT_TRUE(Beep(c.frequency, c.lengthMs));
        const std::vector<headless::ToneRecord> tones(host_.tones().begin() + long(before), host_.tones().end());
        ASSERT_EQ(tones.size(), c.pieces.size()) << c.lengthMs << " ms at " << c.rate;
        uint64_t startMs = began;
        for (size_t i = 0; i < tones.size(); ++i) {
            EXPECT_EQ(tones[i].frequency, c.frequency);
            EXPECT_EQ(tones[i].rate, c.rate ? c.rate : 48000u);
            EXPECT_EQ(tones[i].frames, c.pieces[i]) << "piece " << i << " at " << c.rate;
            EXPECT_EQ(tones[i].startMs, startMs) << "each piece follows the last";
            // The next piece has to start exactly where this one ends. For the tone of 140000 ms
            // the starts are 0, 66000 and 132000 ms after it began.
            startMs += tones[i].lengthMs;
            // Full swing is about half of full scale; a tone the rate
            // cannot carry is all zeros.
            EXPECT_LE(tones[i].peak, 16384);
            if (c.audible)
                EXPECT_GT(tones[i].peak, 15000) << c.frequency << " Hz at " << c.rate;
            else
                EXPECT_EQ(tones[i].peak, 0) << c.frequency << " Hz at " << c.rate;
        }
        EXPECT_EQ(startMs - began, c.lengthMs) << "the pieces together are the tone";
        EXPECT_EQ(host_.nowMs() - began, c.lengthMs);
    }
}

// ---- timers while the layer's own modal loops run ------------------------------------

int ticks = 0;
// When this is null the third tick destroys nothing. A test sets it before its session starts, so
// that it is in place when the tick comes.
HWND destroyedOnThirdTick = nullptr;
bool coverOnThirdTick = false;
HWND cover = nullptr;  // made on the third tick

// The count goes up only for WM_TIMER, because the && stops before the increment for any other
// message. Testing for exactly 3 makes the action happen once and not on each later tick.
LRESULT CALLBACK tickerProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && ++ticks == 3) {
        if (destroyedOnThirdTick) DestroyWindow(destroyedOnThirdTick);
        if (coverOnThirdTick) {
            cover = CreateWindowExA(0, "TestWindow", "cover", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr,
                                    nullptr);
            // SW_SHOWNA shows the window without activating it, so the framed window stays the
            // active one while its menu is open.
            ShowWindow(cover, SW_SHOWNA);
        }
    }
    return DefWindowProcA(h, message, wParam, lParam);
}

// The program's ordinary loop. While a menu is open or a window is being moved, the layer's own
// loop dispatches messages in its place, and that loop has to keep the timers going.
int pumpMessages() {
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

// The base constructor runs first, so the host is installed and "TestWindow" registered before the
// framed window is made here.
class ModalLoopTest : public WindowTest {
protected:
    ModalLoopTest() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = tickerProc;
        wc.lpszClassName = "Ticker";
        RegisterClassA(&wc);
        ticks = 0;
        destroyedOnThirdTick = nullptr;
        coverOnThirdTick = false;
        cover = nullptr;
        framed_ = CreateWindowExA(0, "TestWindow", "framed", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
        ShowWindow(framed_, SW_SHOWNORMAL);
        HWND ticker =
            CreateWindowExA(0, "Ticker", "ticker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // With no callback given, the ticks arrive as WM_TIMER at tickerProc. The timer belongs to
        // the ticker and not to the framed window, and the ticker need not be shown to receive
        // them.
        SetTimer(ticker, 7, kTickMs, nullptr);
    }

    // All the keys are handed to the host before the session settles, so a sequence such as
    // Alt+Space and then M is given in one go.
    void keys(std::initializer_list<std::pair<uint16_t, uint8_t>> pressed) {
        for (auto [key, modifiers] : pressed) host_.key(key, modifiers);
        session_->settle();
    }
    void wait(uint64_t ms) {
        host_.advance(ms);
        session_->settle();
    }

    static constexpr UINT kTickMs = 100;
    HWND framed_ = nullptr;
    // Being a member of the derived class, the session is destroyed before the base destructor
    // uninstalls the host.
    std::unique_ptr<headless::Session> session_;
};

TEST_F(ModalLoopTest, TimersTickWhileTheSystemMenuIsOpenAndWhileAWindowMoves) {
    session_ = std::make_unique<headless::Session>(host_, pumpMessages);

    keys({{VK_SPACE, host::ModAlt}});
    ASSERT_NE(shown::openMenu(), nullptr) << "Alt+Space opened the system menu";
    // Counting starts afresh with the menu already open, so the 10 ticks expected from 1000 ms at
    // 100 ms each all fall within the menu's loop.
    ticks = 0;
    wait(1000);
    EXPECT_NE(shown::openMenu(), nullptr) << "the menu is still open";
    EXPECT_EQ(ticks, 1000 / kTickMs) << "while the menu is open";
    keys({{VK_ESCAPE, 0}});
    EXPECT_EQ(shown::openMenu(), nullptr);

    RECT before{};
    GetWindowRect(framed_, &before);
    keys({{VK_SPACE, host::ModAlt}, {'M', 0}});  // the menu's Move: the keyboard moves the window
    ticks = 0;
    wait(1000);
    EXPECT_EQ(ticks, 1000 / kTickMs) << "while the window is being moved";
    // One press of the right arrow moves the window 8 pixels, and Return ends the move and keeps
    // the new place.
    keys({{VK_RIGHT, 0}, {VK_RETURN, 0}});
    RECT after{};
    GetWindowRect(framed_, &after);
    EXPECT_EQ(after.left, before.left + 8) << "the move loop ran until Return";
}

TEST_F(ModalLoopTest, TheSystemMenuIsATopmostWindowOfItsOwnClassThatStaysAboveAWindowMadeMeanwhile) {
    coverOnThirdTick = true;  // a window over all of the screen, made while the menu is open
    session_ = std::make_unique<headless::Session>(host_, pumpMessages);
    keys({{VK_SPACE, host::ModAlt}});
    const winapi::WindowPicture *popup = shown::openMenu();
    ASSERT_NE(popup, nullptr);
    // openMenu() yields only a picture, so the menu's window handle is found by asking what lies
    // at the picture's centre. The same point later shows which of the menu and the cover is on
    // top.
    POINT inside{popup->rect.x + popup->rect.width / 2, popup->rect.y + popup->rect.height / 2};
    HWND menu = WindowFromPoint(inside);
    char name[16] = {};
    GetClassNameA(menu, name, sizeof name);
    EXPECT_STREQ(name, "#32768");
    EXPECT_EQ(GetWindow(menu, GW_OWNER), framed_);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(menu, GWL_STYLE)), DWORD(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(menu, GWL_EXSTYLE)), DWORD(WS_EX_TOPMOST));
    EXPECT_EQ(GetActiveWindow(), framed_) << "the menu takes no activation";

    // The third tick falls about 300 ms in, so the cover has been made well before this wait ends.
    wait(1000);
    ASSERT_TRUE(IsWindow(cover));
    EXPECT_EQ(WindowFromPoint(inside), menu) << "the menu stays above the window made meanwhile";
    keys({{VK_ESCAPE, 0}});
    EXPECT_FALSE(IsWindow(menu));
    // With the menu gone the same point finds the cover, which shows that the cover really did lie
    // beneath the menu there.
    EXPECT_EQ(WindowFromPoint(inside), cover);
}

TEST_F(ModalLoopTest, AMenuWhoseWindowATimerDestroysClosesWithIt) {
    // The destruction happens in tickerProc, called while the menu's own loop is dispatching, so
    // that loop has to notice that its window has gone and end.
    destroyedOnThirdTick = framed_;
    session_ = std::make_unique<headless::Session>(host_, pumpMessages);
    keys({{VK_SPACE, host::ModAlt}});
    ASSERT_NE(shown::openMenu(), nullptr);
    wait(1000);
    EXPECT_FALSE(IsWindow(framed_));
    EXPECT_EQ(shown::openMenu(), nullptr) << "the menu went with its window";
    EXPECT_GE(ticks, 3) << "and the timer ticks on";
}

}  // namespace
