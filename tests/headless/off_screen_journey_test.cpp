// A dialog dragged partly off the screen and back: the compositor paints
// only what lies on the screen, so the part beyond it is left out of the
// frame while it is there and must be painted again, all of it, once the
// dialog is back.
#include <algorithm>

#include "program_fixture.h"

namespace {

using OffScreenJourney = ProgramTest;

TEST_F(OffScreenJourney, ADialogDraggedPartlyOffTheScreenIsWholeAgainWhenBack) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    const winapi::WindowPicture *surface = pictureOf(dialog);
    ASSERT_NE(surface, nullptr);
    const std::vector<std::string> whole = textsOf(surface->frame);
    ASSERT_EQ(std::count(whole.begin(), whole.end(), "b-"), 1) << "the fourth row's b- is shown";

    // The keyboard stands at the screen's foot: dragged down by most of
    // its height, only its caption and top row stay on the screen.
    RECT before = screenRect(dialog);
    POINT client{0, 0};
    ClientToScreen(dialog, &client);
    host::Point caption{(before.left + before.right) / 2, (before.top + client.y) / 2};
    int down = (before.bottom - before.top) - 60;
    drag(caption, host::Point{caption.x, caption.y + down}, 4);
    ASSERT_EQ(screenRect(dialog).top, before.top + down);
    std::vector<std::string> cut = textsOf(surface->frame);
    EXPECT_EQ(std::count(cut.begin(), cut.end(), "b-"), 0) << "the rows below the screen are not painted";
    EXPECT_LT(cut.size(), whole.size());
    EXPECT_EQ(std::count(cut.begin(), cut.end(), "Zib Button Accordion"), 1) << "the caption is";

    drag(host::Point{caption.x, caption.y + down}, caption, 4);
    ASSERT_EQ(screenRect(dialog).top, before.top);
    EXPECT_EQ(textsOf(surface->frame), whole) << "painted whole again";
    clickControl(dialog, 124);  // the bottom row's last key
    EXPECT_EQ(tones(), (std::vector<Tone>{{1974, 250}}));
}

}  // namespace
