// Playing the keyboard dialog with the mouse and the keyboard.
#include "program_fixture.h"

namespace {

using KeyboardJourney = ProgramTest;

TEST_F(KeyboardJourney, AClickOnAKeySoundsItsPitch) {
    start();
    HWND dialog = openKeyboard();
    ASSERT_TRUE(dialog);
    clickControl(dialog, 106);
    EXPECT_EQ(tones(), (std::vector<Tone>{{440, 250}}));
}

}  // namespace
