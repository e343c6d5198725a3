// Many cycles of use through the headless host: the keyboard opened, a few
// notes played, Help and About opened and closed, the keyboard closed.
// Every cycle must end as it began: the same windows, the host showing as
// many surfaces.  In the sanitized build LeakSanitizer checks, when the
// test's process ends, that nothing the cycles allocated was lost.
#include "program_fixture.h"

namespace {

constexpr int kCycles = 500;
constexpr int kTonesPerCycle = 4;  // three keys and About's greeting

using Soak = ProgramTest;

TEST_F(Soak, FiveHundredCyclesOfUseEndWhereTheyBegan) {
    start();
    const std::vector<HWND> before = topLevels();
    const size_t shownBefore = shown::pictures().size();
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        HWND keyboardDialog = openKeyboard();
        ASSERT_TRUE(keyboardDialog);
        for (int key : {101, 110, 124}) clickControl(keyboardDialog, key);
        ASSERT_TRUE(chooseFromSystemMenu(keyboardDialog, "Help"));
        ASSERT_TRUE(help());
        clickControl(help(), 101);
        ASSERT_FALSE(help());
        ASSERT_TRUE(chooseFromSystemMenu(keyboardDialog, "About"));
        ASSERT_TRUE(about());
        clickControl(about(), 105);
        ASSERT_FALSE(about());
        key(VK_F4, host::ModAlt);
        ASSERT_FALSE(keyboard());
        ASSERT_EQ(topLevels(), before);
        ASSERT_EQ(shown::pictures().size(), shownBefore);
        ASSERT_EQ(tones().size(), size_t(cycle + 1) * kTonesPerCycle);
    }
}

}  // namespace
