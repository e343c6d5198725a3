// The dialog manager and its controls seen from a dialog procedure of the
// test's own: what DialogBoxParamA does with bad templates, what reaches
// the procedure, and what the default handling does with what it leaves.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "fixture_writer.h"
#include "host/headless/headless_host.h"
#include "host/headless/session.h"
#include "kernel32/module.h"
#include "kernel32/program_module.h"
#include "shown_windows.h"
#include "user32/winuser_extra.h"

namespace {

// ---- a module of the test's own ---------------------------------------------

struct Item {
    uint32_t style;
    int16_t x, y, cx, cy;
    uint16_t id;
    uint16_t classOrdinal;  // 0x80 button, 0x81 edit, 0x82 static, 0x84 scroll bar
    std::u16string text;
};

// A plain DLGTEMPLATE with DS_SETFONT, its items DWORD-aligned.
fixture::ByteVector dialogTemplate(const std::vector<Item> &items) {
    fixture::Writer out;
    out.u32(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    out.u32(0);
    // Sits at byte 8, after the two 32-bit styles; testImage() overwrites it there to make a
    // template that lies about its items.
    out.u16(static_cast<uint16_t>(items.size()));
    for (int16_t v : {int16_t{10}, int16_t{10}, int16_t{100}, int16_t{60}}) out.i16(v);
    out.u16(0);  // no menu
    out.u16(0);  // the dialog class
    out.utf16(u"Test");
    out.u16(8);
    out.utf16(u"MS Sans Serif");
    for (const Item &item : items) {
        out.alignTo(4);
        out.u32(item.style);
        out.u32(0);
        for (int16_t v : {item.x, item.y, item.cx, item.cy}) out.i16(v);
        out.u16(item.id);
        out.ordinal(item.classOrdinal);
        out.utf16(item.text);
        out.u16(0);  // no creation data
    }
    return out.bytes;
}

// The ids 7 and 8 differ from IDOK (1) and IDCANCEL (2), so a dialog's result tells whether a
// button was pressed or the dialog manager made up the command.
const std::vector<Item> kTwoButtons = {
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 14, 7, 0x80, u"Seven"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 50, 5, 40, 14, 8, 0x80, u"Eight"},
};

// A .res image with dialogs named "Tiny" (well formed), 20 (an edit
// control, not supported here), 21 (cut short) and 22 (more items counted
// than there are).
const fixture::ByteVector &testImage() {
    // Built on first use and kept for the whole run, so the module registered from it has bytes
    // that stay in place.
    static const fixture::ByteVector image = [] {
        fixture::Writer out;
        fixture::writeEmptyResEntry(out);
        // Type 5 is a dialog. The name is stored in capitals while the tests ask for "Tiny" and
        // "tiny", so finding it depends on a look-up that ignores case.
        fixture::writeResEntry(out, {5, {}}, {0, u"TINY"}, 0, dialogTemplate(kTwoButtons));
        fixture::writeResEntry(out, {5, {}}, {20, {}}, 0,
                               dialogTemplate({{WS_CHILD | WS_VISIBLE, 0, 0, 50, 12, 3, 0x81, u""}}));
        fixture::ByteVector whole = dialogTemplate(kTwoButtons);
        // The first 40 bytes end inside the font name: the fixed fields take 22, the caption 10
        // and the point size 2, so the name starts at 34. No item is reached.
        fixture::writeResEntry(out, {5, {}}, {21, {}}, 0, fixture::ByteVector(whole.begin(), whole.begin() + 40));
        fixture::ByteVector counted = whole;
        // Claims nine items where two follow, so reading the third runs off the end of the data.
        fixture::put16(counted, 8, 9);
        fixture::writeResEntry(out, {5, {}}, {22, {}}, 0, counted);
        return out.bytes;
    }();
    return image;
}

// Registered once and shared by all tests, so the handle stays the same from one test to the next.
HINSTANCE testModule() {
    static const HINSTANCE module = winapi::registerModule(testImage());
    return module;
}

// ---- a procedure that records and acts as each test asks ----------------------

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct Script {
    std::vector<Received> received;
    // What the procedure answers to WM_INITDIALOG. TRUE asks the dialog manager to set the focus,
    // FALSE says the procedure has seen to it.
    LRESULT initResult = FALSE;
    // Any negative value leaves the dialog open, so 0 remains usable as a value to end with.
    LONG endOnInit = -1;       // EndDialog with this value at WM_INITDIALOG
    bool endOnCommand = true;  // EndDialog with the command's id
};
// A dialog procedure is a plain function with no place for a fixture pointer, so it reaches the
// running test's script through this global. It must be set whenever a dialog runs.
Script *script = nullptr;

// Records just the five messages the tests reason about, so a whole sequence can be compared
// without paint or focus messages in between. Apart from WM_INITDIALOG it answers FALSE to
// everything, which leaves the default handling to act.
LRESULT CALLBACK recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG || message == WM_COMMAND || message == WM_HSCROLL || message == WM_SYSCOMMAND ||
        message == WM_CLOSE)
        script->received.push_back(Received{message, wParam, lParam});
    if (message == WM_INITDIALOG && script->endOnInit >= 0) EndDialog(dialog, script->endOnInit);
    if (message == WM_INITDIALOG) return script->initResult;
    // The low word is the control's id: MAKEWPARAM(8, BN_CLICKED) ends the dialog with 8.
    if (message == WM_COMMAND && script->endOnCommand) EndDialog(dialog, static_cast<LONG>(LOWORD(wParam)));
    return FALSE;
}

class DialogManagerTest : public ::testing::Test {
protected:
    DialogManagerTest() {
        host::install(&host_);
        script = &script_;
    }
    // The session goes first, while the host and the script its dialog uses are still in place;
    // only then are they taken away.
    ~DialogManagerTest() override {
        session_.reset();
        host::install(nullptr);
        script = nullptr;
    }

    // Starts a modal dialog with no owner inside a session. The call comes back although
    // DialogBoxParamA may still be waiting, so tests look for the dialog at once. A second run()
    // in one test replaces the session and follows one that has ended.
    void run(HINSTANCE instance, LPCSTR name, LPARAM param = 0) {
        session_ = std::make_unique<headless::Session>(
            host_, [=] { return DialogBoxParamA(instance, name, nullptr, recordingProc, param); });
    }
    void settle() { session_->settle(); }
    bool ended() const { return session_->finished(); }
    // DialogBoxParamA's return value, handed on as the session's exit code; it means something
    // only once ended() is true.
    int result() const { return session_->exitCode(); }
    // Found by the caption dialogTemplate() gives each of its dialogs; the program's own keyboard
    // has another and needs its own look-up.
    HWND dialog() const { return FindWindowA(nullptr, "Test"); }

    // In screen coordinates, which is what the host's mouse calls take.
    static host::Point centre(HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        return host::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    headless::HeadlessHost host_;
    Script script_;
    // Holds a reference to host_ and so must not outlive it.
    std::unique_ptr<headless::Session> session_;
};

// ---- failures ---------------------------------------------------------------

struct BadCall {
    const char *what;
    // A function rather than a handle, so the module is registered when the test runs and not
    // while the parameter list is being built.
    HINSTANCE (*instance)();
    LPCSTR name;
};

class DialogFailureTest : public DialogManagerTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(DialogFailureTest, FailsWithMinusOneAndCreatesNothing) {
    run(GetParam().instance(), GetParam().name);
    ASSERT_TRUE(ended()) << "no modal loop runs";
    EXPECT_EQ(result(), -1);
    // WM_INITDIALOG would be recorded, so an empty list shows that the template was refused before
    // the procedure heard of it, even where its first items are well formed.
    EXPECT_TRUE(script_.received.empty()) << "the procedure is never called";
    EXPECT_TRUE(shown::pictures().empty());
    EXPECT_FALSE(dialog());
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogFailureTest,
                         ::testing::Values(BadCall{"missing number", testModule, MAKEINTRESOURCE(404)},
                                           BadCall{"missing name", testModule, "NOSUCH"},
                                           BadCall{"unsupported control", testModule, MAKEINTRESOURCE(20)},
                                           BadCall{"cut short", testModule, MAKEINTRESOURCE(21)},
                                           BadCall{"too many items counted", testModule, MAKEINTRESOURCE(22)},
                                           BadCall{"not a module", [] { return HINSTANCE(LONG{0x1234}); },
                                                   MAKEINTRESOURCE(100)},
                                           BadCall{"null name", testModule, nullptr}),
                         [](const auto &info) {
                             // gtest accepts only letters, digits and underscores in a parameter's
                             // name, so "cut short" becomes "cut_short".
                             std::string name = info.param.what;
                             for (char &c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST_F(DialogManagerTest, AnOwnerThatIsNoWindowFailsWithZero) {
    // Builds the session itself because run() passes a null owner. The module and the template are
    // good, so the owner alone can cause the failure.
    session_ = std::make_unique<headless::Session>(
        host_, [] { return DialogBoxParamA(testModule(), "Tiny", HWND(LONG{0x7777}), recordingProc, 0); });
    ASSERT_TRUE(ended());
    // Zero and not the -1 of a bad template: the two kinds of failure are told apart.
    EXPECT_EQ(result(), 0);
    EXPECT_TRUE(script_.received.empty());
    EXPECT_FALSE(dialog());
}

TEST_F(DialogManagerTest, ANullInstanceMeansTheExecutablesModule) {
    run(nullptr, "Tiny");
    ASSERT_TRUE(ended()) << "before the program's module is known there is none";
    EXPECT_EQ(result(), -1);

    // The order matters: the run above needs the program's module still unknown, the one below
    // needs it known.
    winapi::programInstance();
    // Ends the dialog as it initialises, so a result of 5 proves that the template was found and
    // the procedure reached.
    script_.endOnInit = 5;
    run(nullptr, MAKEINTRESOURCE(100));
    ASSERT_TRUE(ended());
    EXPECT_EQ(result(), 5) << "the program's keyboard template";
}

// ---- the procedure's contract ----------------------------------------------------

TEST_F(DialogManagerTest, NamesMatchInAnyCaseAndEndDialogsValueIsReturned) {
    script_.endOnInit = 42;
    run(testModule(), "tiny", 0x1234);
    ASSERT_TRUE(ended());
    EXPECT_EQ(result(), 42);
    // Ending at WM_INITDIALOG leaves no other recorded message, neither a command nor a close.
    ASSERT_EQ(script_.received.size(), 1u);
    EXPECT_EQ(script_.received[0].message, static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(script_.received[0].lParam, 0x1234) << "the init parameter";
    EXPECT_TRUE(shown::pictures().empty()) << "a dialog ended while initialising is never shown";
}

TEST_F(DialogManagerTest, FalseFromInitDialogStillOpensWithTheFocusOnTheFirstTabStop) {
    run(testModule(), "Tiny");
    HWND d = dialog();
    ASSERT_TRUE(d);
    HWND seven = GetDlgItem(d, 7);
    // WM_INITDIALOG's wParam names the control that is to get the focus, here the first of the two
    // buttons.
    EXPECT_EQ(script_.received[0].wParam, static_cast<WPARAM>(seven.value)) << "the first tab stop";
    EXPECT_EQ(GetFocus(), seven) << "the dialog took the focus when it was shown and passed it on";
    // Focusing the dialog itself hands the focus back to its control.
    SetFocus(GetDlgItem(d, 8));
    SetFocus(d);
    // Back to button 8, which had the focus last, and not to the first tab stop, 7.
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 8));
    // No focus given so makes a button the default: Return means IDOK.
    host_.key(VK_RETURN);
    settle();
    ASSERT_TRUE(ended());
    // Button 8 has the focus but not the default look, so the result is 1 and not 8.
    EXPECT_EQ(result(), IDOK);
}

// The button type is a number in the low bits, not a flag, so it is masked and compared whole;
// testing the bit of BS_DEFPUSHBUTTON (1) alone would also match a type such as BS_AUTOCHECKBOX
// (3).
bool looksDefault(HWND button) { return (GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }

TEST_F(DialogManagerTest, TabMakesTheButtonItReachesTheDefaultAndAClickTakesThatAway) {
    run(testModule(), "Tiny");
    HWND d = dialog();
    ASSERT_TRUE(d);
    HWND seven = GetDlgItem(d, 7), eight = GetDlgItem(d, 8);
    EXPECT_FALSE(looksDefault(seven)) << "the first focus makes no default";
    host_.key(VK_TAB);
    settle();
    ASSERT_EQ(GetFocus(), eight);
    EXPECT_TRUE(looksDefault(eight));
    host_.key(VK_TAB, host::ModShift);
    settle();
    EXPECT_TRUE(looksDefault(seven));
    EXPECT_FALSE(looksDefault(eight)) << "one default at a time";
    // Moves the focus directly, past the dialog manager's Tab handling, so neither button may look
    // default afterwards.
    SetFocus(eight);
    EXPECT_FALSE(looksDefault(seven)) << "a focus moved otherwise takes the look it had borrowed";
    EXPECT_FALSE(looksDefault(eight));
    // Both keys are queued and handled in order by the one settle(): Shift+Tab goes from 8 to 7
    // and makes it the default, then Return presses it.
    host_.key(VK_TAB, host::ModShift);
    host_.key(VK_RETURN);
    settle();
    ASSERT_TRUE(ended());
    EXPECT_EQ(result(), 7) << "Return presses the default button";
    EXPECT_EQ(script_.received.back().lParam, static_cast<LPARAM>(seven));
}

TEST_F(DialogManagerTest, ReturnWithNoPushButtonFocusedMeansIdok) {
    run(testModule(), "Tiny");
    HWND d = dialog();
    ASSERT_TRUE(d);
    // Button 7 has the focus and 8 is the only other tab stop, so disabling both leaves no control
    // that could take it.
    EnableWindow(GetDlgItem(d, 7), FALSE);
    EnableWindow(GetDlgItem(d, 8), FALSE);
    EXPECT_FALSE(GetFocus()) << "a disabled control loses the focus";
    // Return then means IDOK, from the dialog manager, with no control.
    host_.key(VK_RETURN);
    settle();
    ASSERT_TRUE(ended());
    EXPECT_EQ(result(), IDOK);
    EXPECT_EQ(script_.received.back().wParam, MAKEWPARAM(IDOK, BN_CLICKED));
    // A zero lParam marks a command no control sent; a real button press carries the button's
    // handle, as the click test checks.
    EXPECT_EQ(script_.received.back().lParam, 0);
}

TEST_F(DialogManagerTest, TrueFromInitDialogFocusesTheFirstTabStop) {
    script_.initResult = TRUE;
    run(testModule(), "Tiny");
    HWND d = dialog();
    ASSERT_TRUE(d);
    HWND seven = GetDlgItem(d, 7);
    EXPECT_EQ(GetFocus(), seven);
    // The same look as after FALSE: the returned value does not change which button is the
    // default.
    EXPECT_FALSE(looksDefault(seven)) << "the dialog manager's focus makes no default";
}

TEST_F(DialogManagerTest, AClickNotifiesWithTheButtonsIdAndHandle) {
    run(testModule(), "Tiny");
    HWND eight = GetDlgItem(dialog(), 8);
    host_.click(centre(eight));
    settle();
    ASSERT_TRUE(ended());
    EXPECT_EQ(result(), 8);
    EXPECT_EQ(script_.received.back().message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(script_.received.back().wParam, MAKEWPARAM(8, BN_CLICKED));
    EXPECT_EQ(script_.received.back().lParam, static_cast<LPARAM>(eight));
}

TEST_F(DialogManagerTest, CloseLeftToTheDefaultsBecomesIdCancel) {
    run(testModule(), "Tiny");
    ASSERT_TRUE(dialog());
    host_.key(VK_F4, host::ModAlt);
    settle();
    ASSERT_TRUE(ended());
    EXPECT_EQ(result(), IDCANCEL);
    std::vector<UINT> messages;
    for (const Received &r : script_.received) messages.push_back(r.message);
    // Each message is answered FALSE and its default handling brings the next: SC_CLOSE becomes
    // WM_CLOSE, and that becomes the command IDCANCEL, on which the procedure ends the dialog with
    // 2.
    EXPECT_EQ(messages, (std::vector<UINT>{WM_INITDIALOG, WM_SYSCOMMAND, WM_CLOSE, WM_COMMAND}));
    EXPECT_EQ(script_.received[1].wParam, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_EQ(script_.received[3].wParam, MAKEWPARAM(IDCANCEL, 0));
    EXPECT_FALSE(dialog()) << "destroyed once the procedure had returned";
}

TEST_F(DialogManagerTest, EscapeSendsIdCancel) {
    run(testModule(), "Tiny");
    host_.key(VK_ESCAPE);
    settle();
    ASSERT_TRUE(ended());
    // The template has no button with this id, so the command must come from the dialog manager
    // itself.
    EXPECT_EQ(result(), IDCANCEL);
}

// ---- the scroll bar's reports -------------------------------------------------

// The program's keyboard dialog, run by the recording procedure: nothing
// moves the thumb, so every report shows what the bar itself did.
class ScrollBarReportTest : public DialogManagerTest {
protected:
    void SetUp() override {
        // Commands must not end the dialog here, or the bar would be gone before its reports are
        // read.
        script_.endOnCommand = false;
        run(winapi::programInstance(), MAKEINTRESOURCE(100));
        HWND d = FindWindowA(nullptr, "Zib Button Accordion");
        ASSERT_TRUE(d);
        bar = GetDlgItem(d, 125);
        ASSERT_TRUE(bar);
        // The recording procedure sets nothing up at WM_INITDIALOG, so the test itself gives the
        // bar the range and position the expected values rest on.
        SetScrollRange(bar, SB_CTL, 50, 500, FALSE);
        SetScrollPos(bar, SB_CTL, 250, TRUE);
        GetWindowRect(bar, &rect);
        // Drops WM_INITDIALOG, since reports() fails on any message other than WM_HSCROLL.
        script_.received.clear();
    }

    // The codes reported since the last call, each with its position for
    // the two thumb codes; every report must name the bar.
    std::vector<std::pair<WORD, WORD>> reports() {
        std::vector<std::pair<WORD, WORD>> codes;
        for (const Received &r : script_.received) {
            EXPECT_EQ(r.message, static_cast<UINT>(WM_HSCROLL));
            EXPECT_EQ(r.lParam, static_cast<LPARAM>(bar));
            WORD code = LOWORD(r.wParam);
            // Only the two thumb codes carry a position in the high word; for the others 0 is
            // stored, so expected lists can be written without regard to it.
            codes.emplace_back(code, code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? HIWORD(r.wParam) : 0);
        }
        script_.received.clear();
        return codes;
    }
    int middle() const { return (rect.top + rect.bottom) / 2; }
    // Serves as the width of an arrow and of the thumb too, as the tests treat both as squares.
    int height() const { return rect.bottom - rect.top; }

    HWND bar = nullptr;
    RECT rect{};
};

using Reports = std::vector<std::pair<WORD, WORD>>;

TEST_F(ScrollBarReportTest, ArrowsAndTroughReportTheirStepThenEndScroll) {
    // Two pixels in from the left edge, well within the left arrow.
    host_.click(host::Point{rect.left + 2, middle()});
    settle();
    EXPECT_EQ(reports(), (Reports{{SB_LINELEFT, 0}, {SB_ENDSCROLL, 0}}));
    host_.click(host::Point{rect.right - 2, middle()});
    settle();
    EXPECT_EQ(reports(), (Reports{{SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}}));
    // One arrow's width plus three pixels from the right edge: just past the arrow, in the trough
    // to the right of the thumb. The left trough is hit the same way below.
    host_.click(host::Point{rect.right - height() - 3, middle()});
    settle();
    EXPECT_EQ(reports(), (Reports{{SB_PAGERIGHT, 0}, {SB_ENDSCROLL, 0}}));
    host_.click(host::Point{rect.left + height() + 3, middle()});
    settle();
    EXPECT_EQ(reports(), (Reports{{SB_PAGELEFT, 0}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 250) << "the bar never moves its own thumb";
}

TEST_F(ScrollBarReportTest, AHeldArrowRepeatsItsStepAndEndsOnce) {
    host_.press(host::Point{rect.left + 2, middle()});
    host_.advance(400);
    settle();
    Reports held = reports();
    // The first step and at least one repeat; the exact number is left open, so the repeat rate
    // may change without breaking the test.
    ASSERT_GE(held.size(), 2u);
    for (const auto &r : held) EXPECT_EQ(r, (std::pair<WORD, WORD>{SB_LINELEFT, 0}));
    host_.release(host::Point{rect.left + 2, middle()});
    settle();
    EXPECT_EQ(reports(), (Reports{{SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarReportTest, ADragReportsEveryMoveThenWhereItWasLetGo) {
    // The square thumb at 250 of 50..500.
    int travel = (rect.right - rect.left) - 3 * height();
    // The thumb's left edge: travel is the width less two arrows and the thumb, of which (250 -
    // 50) / (500 - 50) lies before it. Adding 225, half the divisor, rounds to nearest: a travel
    // of 101 gives 20425 / 450 = 45, where plain division would give 44.
    int left = rect.left + height() + (200 * travel + 225) / 450;
    host::Point grab{left + height() / 2, middle()};
    host_.press(grab);
    // Offsets count from the grab point, not from the previous move, so the thumb goes 10 pixels
    // further each time.
    for (int dx : {10, 20, 30}) host_.move(host::Point{grab.x + dx, grab.y});
    // Let go exactly where the last move ended, so the final position must equal the last tracked
    // one.
    host_.release(host::Point{grab.x + 30, grab.y});
    settle();
    Reports got = reports();
    // Three moves, one final position and one end of scrolling.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].first, SB_THUMBTRACK);
    EXPECT_EQ(got[1].first, SB_THUMBTRACK);
    EXPECT_EQ(got[2].first, SB_THUMBTRACK);
    EXPECT_LT(250, got[0].second);
    EXPECT_LT(got[0].second, got[1].second);
    EXPECT_LT(got[1].second, got[2].second);
    EXPECT_EQ(got[3], (std::pair<WORD, WORD>{SB_THUMBPOSITION, got[2].second}));
    EXPECT_EQ(got[4], (std::pair<WORD, WORD>{SB_ENDSCROLL, 0}));
    // The procedure ignores the reports, so the position stays although the drag reported larger
    // ones.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 250);
}

TEST_F(ScrollBarReportTest, AFocusedBarReportsHomeAndEndAndEndsAtTheKeysRelease) {
    SetFocus(bar);
    // All four key events are queued before the bar handles any; each press must give its code and
    // each release its own SB_ENDSCROLL, with the pairs kept apart.
    host_.keyDown(VK_HOME);
    host_.keyUp(VK_HOME);
    host_.keyDown(VK_END);
    host_.keyUp(VK_END);
    settle();
    EXPECT_EQ(reports(), (Reports{{SB_LEFT, 0}, {SB_ENDSCROLL, 0}, {SB_RIGHT, 0}, {SB_ENDSCROLL, 0}}));
}

}  // namespace
