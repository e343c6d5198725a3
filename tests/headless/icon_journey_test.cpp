// The iconic main window: how the program starts, opens its keyboard and
// ends.
#include "program_fixture.h"

namespace {

using IconJourney = ProgramTest;

TEST_F(IconJourney, DoubleClickOnTheIconOpensTheKeyboard) {
    start();
    HWND icon = mainWindow();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(IsIconic(icon));
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(IsIconic(icon));
    EXPECT_FALSE(IsWindowEnabled(icon));
}

}  // namespace
