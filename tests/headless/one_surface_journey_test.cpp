// The desktop of one surface, as the headless host, the page and Wayland
// have it: what the host is handed, every window composed by the core,
// shows each window's own frame where it stands, in the core's order, over
// the desktop colour, at every step of a play.
#include <algorithm>

#include "program_fixture.h"
#include "user32/paint.h"

namespace {

using OneSurfaceJourney = ProgramTest;

// The desktop colour, and each shown window's frame painted on its own and
// laid where the window stands, lowest first.
host::Image windowsLaidOnTheDesktop(const headless::HeadlessHost &host) {
    const host::Rect screen = host.screen();
    host::Image laid;
    laid.width = screen.width;
    laid.height = screen.height;
    const host::Color c = winapi::colors::desktop;
    laid.pixels.assign(size_t(laid.width) * size_t(laid.height),
                       0xFF000000u | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
    for (const winapi::WindowPicture *w : shown::pictures()) {
        const host::Image own = host.pixels(w->frame, w->rect.width, w->rect.height);
        for (int y = 0; y < own.height; ++y) {
            const int sy = w->rect.y - screen.y + y;
            if (sy < 0 || sy >= laid.height) continue;
            for (int x = 0; x < own.width; ++x) {
                const int sx = w->rect.x - screen.x + x;
                if (sx < 0 || sx >= laid.width) continue;
                laid.pixels[size_t(sy) * size_t(laid.width) + size_t(sx)] =
                    own.pixels[size_t(y) * size_t(own.width) + size_t(x)];
            }
        }
    }
    return laid;
}

size_t differingPixels(const host::Image &a, const host::Image &b) {
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return ~size_t(0);
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differ += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
    return differ;
}

// Opens the keyboard from its icon, drags its caption, opens its system
// menu from the keyboard, closes it and plays the first key.
TEST_F(OneSurfaceJourney, TheComposedDesktopShowsEachWindowsOwnFrameWhereItStands) {
    start();
    std::vector<host::Image> screens;
    auto look = [&](const char *step) {
        SCOPED_TRACE(step);
        const headless::SurfaceRecord *shown = desktop();
        ASSERT_NE(shown, nullptr) << "the desktop is shown";
        EXPECT_EQ(shown->rect.width, host().screen().width);
        EXPECT_EQ(shown->rect.height, host().screen().height);
        EXPECT_EQ(host().keyboardSurface(), shown->id) << "the desktop holds the keyboard";
        screens.push_back(host().screenPixels());
        EXPECT_EQ(differingPixels(screens.back(), windowsLaidOnTheDesktop(host())), 0u);
        if (screens.size() > 1) {
            EXPECT_GT(differingPixels(screens[screens.size() - 2], screens.back()), 0u)
                << "the step showed nothing new";
        }
    };
    look("the icon");
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    look("the keyboard opened");

    const RECT at = screenRect(dialog);
    const host::Point caption{(at.left + at.right) / 2, at.top + 10};
    drag(caption, host::Point{caption.x + 200, caption.y - 150}, 5);
    const RECT moved = screenRect(dialog);
    EXPECT_EQ(moved.left, at.left + 200) << "the moves reached the window through the one surface";
    EXPECT_EQ(moved.top, at.top - 150);
    look("its caption dragged");

    key(VK_SPACE, host::ModAlt);
    ASSERT_NE(shown::openMenu(), nullptr);
    look("its system menu");
    key(VK_ESCAPE);
    click(GetWindow(dialog, GW_CHILD));
    look("its first key played");
    EXPECT_EQ(tones().size(), 1u) << "one tone, the first key's";
}

}  // namespace
