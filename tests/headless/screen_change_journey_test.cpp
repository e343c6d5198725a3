// The screen changing size under the program, as a phone turned or a
// browser's window resized, both ways: the icon keeps to the bottom row, a
// dialog with room keeps its place, and a screen smaller than a window
// keeps the window's top-left on it.  The core follows at the next input.
#include "program_fixture.h"

namespace {

struct Placed {
    RECT icon;
    RECT keyboard;
};

class Turned : public ProgramTest {
protected:
    Placed placed() {
        HWND main = mainWindow();
        HWND keys = keyboard();
        EXPECT_TRUE(main && keys);
        return Placed{screenRect(main), screenRect(keys)};
    }

    void resize(int width, int height) {
        host().setScreen(host::Rect{0, 0, width, height});
        host().move(host::Point{1, 1});
        settle();
    }
};

TEST_F(Turned, TheIconKeepsToTheBottomRowAndTheKeyboardToItsPlaceBothWays) {
    start();
    ASSERT_TRUE(openKeyboard());
    const Placed upright = placed();
    ASSERT_EQ(upright.icon.bottom, 768);

    resize(768, 1024);
    const Placed lying = placed();
    EXPECT_EQ(lying.icon.left, 0);
    EXPECT_EQ(lying.icon.bottom, 1024) << "the icon stands at the new screen's foot";
    EXPECT_EQ(lying.keyboard.left, upright.keyboard.left);
    EXPECT_EQ(lying.keyboard.top, upright.keyboard.top) << "the keyboard has room where it stood";

    resize(1024, 768);
    const Placed back = placed();
    EXPECT_EQ(back.icon.top, upright.icon.top);
    EXPECT_EQ(back.keyboard.top, upright.keyboard.top);
    EXPECT_EQ(back.keyboard.left, upright.keyboard.left);

    clickControl(keyboard(), 101);
    EXPECT_EQ(tones(), (std::vector<Tone>{{262, 250}})) << "the moved keyboard plays where it is shown";
}

TEST_F(Turned, AScreenSmallerThanTheKeyboardKeepsItsTopLeftOnIt) {
    start();
    ASSERT_TRUE(openKeyboard());
    // Dragged by its caption to the far right first: the new screen ends
    // left of where it stands.
    RECT before = screenRect(keyboard());
    host::Point caption{(before.left + before.right) / 2, before.top + 8};
    drag(caption, host::Point{caption.x + 700, caption.y - 400}, 4);
    ASSERT_GT(screenRect(keyboard()).left, 200);

    resize(200, 150);
    const RECT small = screenRect(keyboard());
    EXPECT_EQ(small.left, 0);
    EXPECT_EQ(small.top, 0);
    EXPECT_GT(small.right - small.left, 200) << "the keyboard keeps its size";
}

TEST_F(Turned, OnAScreenSmallerThanTheKeyboardItOpensWithItsTopLeftOnIt) {
    host().setScreen(host::Rect{0, 0, 200, 150});
    start();
    HWND keys = openKeyboard();
    ASSERT_TRUE(keys) << "the icon's double-click opens the keyboard on a screen smaller than it";
    const RECT r = screenRect(keys);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    clickControl(keys, 101);
    EXPECT_EQ(tones(), (std::vector<Tone>{{262, 250}}));
}

}  // namespace
