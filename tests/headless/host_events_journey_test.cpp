// What the window manager and the host may send besides the user's clicks
// and keys: close gestures, exposures, lost focus, and events for surfaces
// that are gone or never were.
#include "program_fixture.h"

namespace {

using HostEventJourney = ProgramTest;
using Kind = host::InputEvent::Kind;

TEST_F(HostEventJourney, TheCloseGestureOnTheKeyboardClosesItAndOnTheIconEndsTheProgram) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    // While the keyboard runs the icon is disabled: its close is refused.
    host().surfaceEvent(Kind::CloseRequest, surfaceOf(mainWindow())->id);
    settle();
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(ended());

    host().surfaceEvent(Kind::CloseRequest, surfaceOf(dialog)->id);
    settle();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(ended());

    host().surfaceEvent(Kind::CloseRequest, surfaceOf(mainWindow())->id);
    settle();
    EXPECT_TRUE(ended());
    EXPECT_EQ(exitCode(), 0);
}

TEST_F(HostEventJourney, AnExposedSurfaceIsPresentedAgainAsItWas) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    const headless::SurfaceRecord *surface = surfaceOf(dialog);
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
    host().surfaceEvent(Kind::FocusLost, surfaceOf(dialog)->id);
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
    host::SurfaceId gone = 0;
    {
        // A popup menu's surface, destroyed once the menu is closed.
        key(VK_SPACE, host::ModAlt);
        ASSERT_NE(host().openPopup(), nullptr);
        gone = host().openPopup()->id;
        key(VK_ESCAPE);
    }
    for (host::SurfaceId id : {host::SurfaceId{0}, gone, host::SurfaceId{9999}}) {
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

}  // namespace
