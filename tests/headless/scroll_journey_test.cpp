// The note-length scroll bar: dragging its thumb, clicking and holding its
// arrows and trough, and its keys, each heard in the next note's length.
#include "program_fixture.h"
#include "user32/scrollbar.h"
#include "user32/timers.h"

namespace {

// The bar's range as the program sets it.
constexpr int kMinimum = 50, kMaximum = 500;

// The bar's parts along its length, from the host's pixel sizes: square
// arrow buttons at both ends, a square thumb whose left edge travels the
// rest of the track in proportion to the position.
struct BarGeometry {
    RECT screen;
    int arrow, thumb, travel;

    explicit BarGeometry(HWND bar) : screen(ProgramTest::screenRect(bar)) {
        int height = screen.bottom - screen.top, width = screen.right - screen.left;
        arrow = height;
        thumb = height;
        travel = width - 2 * arrow - thumb;
    }
    int middle() const { return (screen.top + screen.bottom) / 2; }
    int thumbLeft(int position) const {
        return screen.left + arrow +
               ((position - kMinimum) * travel * 2 + (kMaximum - kMinimum)) / (2 * (kMaximum - kMinimum));
    }
    host::Point thumbCentre(int position) const { return {thumbLeft(position) + thumb / 2, middle()}; }
    host::Point leftArrow() const { return {screen.left + arrow / 2, middle()}; }
    host::Point rightArrow() const { return {screen.right - arrow / 2 - 1, middle()}; }
    // The position a thumb dragged to leftEdge stands for.
    int positionAt(int leftEdge) const {
        int offset = std::clamp(leftEdge - screen.left - arrow, 0, travel);
        return kMinimum + (offset * (kMaximum - kMinimum) * 2 + travel) / (2 * travel);
    }
};

class ScrollJourney : public ProgramTest {
protected:
    void SetUp() override {
        start();
        dialog = openKeyboard();
        ASSERT_TRUE(dialog);
        bar = GetDlgItem(dialog, 125);
        ASSERT_TRUE(bar);
    }

    // The length the next note has, heard by clicking the first key.
    uint32_t nextNoteLength() {
        newTones();
        clickControl(dialog, 101);
        std::vector<Tone> heard = newTones();
        EXPECT_EQ(heard.size(), 1u);
        return heard.empty() ? 0 : heard[0].second;
    }

    HWND dialog = nullptr;
    HWND bar = nullptr;
};

TEST_F(ScrollJourney, TheThumbStartsAt250AndDraggingItSetsTheLength) {
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 250);
    int minimum = 0, maximum = 0;
    GetScrollRange(bar, SB_CTL, &minimum, &maximum);
    EXPECT_EQ(minimum, kMinimum);
    EXPECT_EQ(maximum, kMaximum);

    BarGeometry g(bar);
    host::Point grab = g.thumbCentre(250);
    host().press(grab);
    settle();
    // Each move is reported at once, and the program moves the thumb.
    host().move(host::Point{grab.x + 30, grab.y});
    settle();
    int during = g.positionAt(g.thumbLeft(250) + 30);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), during);
    host().move(host::Point{grab.x + 60, grab.y + 3});
    settle();
    int released = g.positionAt(g.thumbLeft(250) + 60);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), released);
    host().release(host::Point{grab.x + 60, grab.y + 3});
    settle();
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), released) << "the thumb stays where it was let go";
    EXPECT_EQ(nextNoteLength(), static_cast<uint32_t>(released));

    // Past either end the position stops at the bound.
    drag(g.thumbCentre(released), host::Point{g.screen.left - 40, g.middle()}, 6);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), kMinimum);
    EXPECT_EQ(nextNoteLength(), 50u);
    drag(g.thumbCentre(kMinimum), host::Point{g.screen.right + 40, g.middle()}, 6);
    EXPECT_EQ(nextNoteLength(), 500u);
}

TEST_F(ScrollJourney, AnArrowClickStepsByFiveAndHoldingItRepeatsOnTheClock) {
    EXPECT_FALSE(winapi::nextTimerDeadline()) << "no timer while nothing is held";
    BarGeometry g(bar);
    click(g.leftArrow());
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 245);
    EXPECT_EQ(nextNoteLength(), 245u);

    // Held for a second: one step at the press, one after the first delay,
    // and one every repeat interval after that.
    constexpr uint64_t kHeld = 1000;
    host().press(g.rightArrow());
    host().advance(kHeld);
    settle();
    int steps = 2 + static_cast<int>((kHeld - winapi::kScrollFirstDelayMs) / winapi::kScrollRepeatMs);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 245 + 5 * steps);
    host().release(g.rightArrow());
    settle();
    EXPECT_FALSE(winapi::nextTimerDeadline()) << "the repeat ends with the release";
    host().advance(kHeld);
    settle();
    EXPECT_EQ(nextNoteLength(), static_cast<uint32_t>(245 + 5 * steps));
}

TEST_F(ScrollJourney, AHeldArrowRepeatsOnlyWhileThePointerIsOnIt) {
    BarGeometry g(bar);
    host().press(g.leftArrow());
    host().move(host::Point{g.leftArrow().x, g.screen.top - 20});
    host().advance(1000);
    settle();
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 245) << "only the step of the press";
    host().move(g.leftArrow());
    host().advance(winapi::kScrollRepeatMs);
    settle();
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 240);
    host().release(g.leftArrow());
    settle();
}

TEST_F(ScrollJourney, TheTroughPagesByFiftyAndHeldPagesUpToThePointer) {
    BarGeometry g(bar);
    click(host::Point{g.screen.right - g.arrow - 4, g.middle()});
    EXPECT_EQ(nextNoteLength(), 300u);
    click(host::Point{g.screen.left + g.arrow + 4, g.middle()});
    EXPECT_EQ(nextNoteLength(), 250u);

    // Held right of the thumb, paging stops once the thumb is under the
    // pointer.
    int x = g.thumbLeft(350) + g.thumb / 2;
    ASSERT_GE(x, g.thumbLeft(300) + g.thumb) << "the point lies right of the thumb at 300";
    host().press(host::Point{x, g.middle()});
    host().advance(2000);
    settle();
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 350);
    host().release(host::Point{x, g.middle()});
    settle();
    EXPECT_FALSE(winapi::nextTimerDeadline());
    EXPECT_EQ(nextNoteLength(), 350u);
}

TEST_F(ScrollJourney, HomeAndEndWorkOnceTheArrowsBringTheFocusToTheBar) {
    keys(VK_TAB, 23);
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, 124));
    key(VK_RIGHT);
    ASSERT_EQ(GetFocus(), bar) << "the bar is in the keys' group";
    key(VK_END);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 500);
    key(VK_LEFT);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 495) << "a focused bar takes the arrows itself";
    EXPECT_EQ(GetFocus(), bar);
    key(VK_HOME);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
    EXPECT_EQ(nextNoteLength(), 50u);
}

struct Scroll {
    WORD code;
    WORD position;
    int thumb;        // after the bar was put at 400 behind the program's back
    uint32_t length;  // of the next note
};

class ScrollCodeJourney : public ScrollJourney, public ::testing::WithParamInterface<Scroll> {};

TEST_P(ScrollCodeJourney, TheProgramMovesTheThumbForEveryCodeButEndScroll) {
    SetScrollPos(bar, SB_CTL, 400, TRUE);
    const Scroll &s = GetParam();
    post(dialog, WM_HSCROLL, MAKEWPARAM(s.code, s.position), static_cast<LPARAM>(bar));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), s.thumb);
    EXPECT_EQ(nextNoteLength(), s.length);
}

INSTANTIATE_TEST_SUITE_P(Codes, ScrollCodeJourney,
                         ::testing::Values(Scroll{SB_ENDSCROLL, 0, 400, 250}, Scroll{9, 0, 400, 250},
                                           Scroll{SB_LINELEFT, 0, 245, 245}, Scroll{SB_PAGERIGHT, 0, 300, 300},
                                           Scroll{SB_THUMBTRACK, 137, 137, 137},
                                           Scroll{SB_THUMBPOSITION, 480, 480, 480}, Scroll{SB_RIGHT, 0, 500, 500}));

TEST_F(ScrollJourney, ReopeningShowsTheThumbWhereItWasLeft) {
    BarGeometry g(bar);
    click(host::Point{g.screen.right - g.arrow - 4, g.middle()});
    click(host::Point{g.screen.right - g.arrow - 4, g.middle()});
    ASSERT_EQ(GetScrollPos(bar, SB_CTL), 350);
    key(VK_F4, host::ModAlt);
    ASSERT_FALSE(keyboard());

    dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    bar = GetDlgItem(dialog, 125);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 350);
    EXPECT_EQ(nextNoteLength(), 350u);
}

}  // namespace
