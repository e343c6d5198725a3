// An input flood on the keyboard dialog: a hundred presses of keys that
// sound, from the keyboard (Space, or Return on the default key) and with
// the mouse, queued all at once behind the first, so that every one of them
// arrives while a tone is sounding.  Mixed in among them: Returns that
// sound nothing, focus moves (Tab both ways, the arrows) and note-length
// changes (the arrows, Page Up and Down, Home and End on the focused bar;
// clicks on the bar's arrows).  A user's model of the dialog says what each
// press must sound, and at what length; the host heard must be exactly
// that, in order, one tone after another.
#include <random>
#include <set>

#include "program_fixture.h"

namespace {

// The dialog's controls in template order, the order Tab and the arrows
// follow: the 24 keys, then the note-length bar.
constexpr int kKeyIds[24] = {101, 105, 109, 113, 102, 106, 110, 114, 103, 107, 111, 115,
                             104, 108, 112, 116, 117, 119, 121, 123, 118, 120, 122, 124};
constexpr int kBar = 24;
constexpr uint32_t kPitch[24] = {262, 391, 522, 780, 293,  440,  586,  880,  329,  465,  657,  932,
                                 348, 493, 696, 988, 1045, 1561, 1173, 1760, 1314, 1864, 1392, 1974};
uint32_t pitchOf(int id) { return kPitch[id - 101]; }

// What a user expects of the dialog: where the focus is (an index into the
// template order), whether the focused key is the default push button, and
// the note length.  As on the platform, TAB or an arrow onto a key makes it
// the default, which Return presses; the first focus and a click make no
// key the default (Return then means IDOK and sounds nothing), and the
// focus leaving the default key takes the default with it.  Space always
// presses the focused key.
struct DialogModel {
    int focus = 0;  // the first key has it when the dialog opens
    bool focusIsDefault = false;
    int length = 250;
    std::vector<Tone> heard;
    int byKeyboard = 0, byMouse = 0;  // the presses that sound, by how they were made

    bool onKey() const { return focus != kBar; }
    void sound() { heard.emplace_back(pitchOf(kKeyIds[focus]), length); }
    void lengthBy(int step) { length = std::clamp(length + step, 50, 500); }
    void navigateTo(int index) {
        focus = index;
        focusIsDefault = onKey();
    }
    void clickOn(int index) {
        if (index != focus) focusIsDefault = false;
        focus = index;
    }
};

class InputFlood : public ProgramTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        start();
        dialog = openKeyboard();
        ASSERT_TRUE(dialog);
        ASSERT_EQ(GetFocus(), GetDlgItem(dialog, kKeyIds[0]));
        bar = screenRect(GetDlgItem(dialog, 125));
    }

    // One gesture, queued, and what the model says it does.
    void clickKey(int index) {
        host().click(centre(GetDlgItem(dialog, kKeyIds[index])));
        model.clickOn(index);
        model.sound();
        ++model.byMouse;
    }
    void press(uint16_t key, uint8_t modifiers = 0) { host().key(key, modifiers); }
    void pressFocused() {
        bool space = rng() % 2;
        press(space ? VK_SPACE : VK_RETURN);
        if (!space && !model.focusIsDefault) return;  // IDOK
        model.sound();
        ++model.byKeyboard;
    }
    void tab(bool back) {
        press(VK_TAB, back ? host::ModShift : 0);
        if (model.onKey())
            model.navigateTo((model.focus + (back ? 23 : 1)) % 24);
        else
            model.navigateTo(back ? 23 : 0);  // round from the bar, which is no tab stop
    }
    // On a key the arrows step through the one group the 25 controls make,
    // round the ends (the bar lies between the last key and the first).
    void arrowOnKey() {
        bool back = rng() % 2;
        press(back ? (rng() % 2 ? VK_LEFT : VK_UP) : (rng() % 2 ? VK_RIGHT : VK_DOWN));
        model.navigateTo((model.focus + (back ? 24 : 1)) % 25);
    }
    void toBar() {
        while (model.onKey()) {
            press(VK_LEFT);
            model.navigateTo((model.focus + 24) % 25);
        }
    }
    void lengthKeyOnBar() {
        struct LengthKey {
            uint16_t key;
            int step;  // 0: set to `to`
            int to;
        };
        static constexpr LengthKey kKeys[] = {{VK_LEFT, -5, 0},   {VK_UP, -5, 0},   {VK_RIGHT, 5, 0}, {VK_DOWN, 5, 0},
                                              {VK_PRIOR, -50, 0}, {VK_NEXT, 50, 0}, {VK_HOME, 0, 50}, {VK_END, 0, 500}};
        const LengthKey &k = kKeys[rng() % 8];
        press(k.key);
        if (k.step)
            model.lengthBy(k.step);
        else
            model.length = k.to;
    }
    void clickBarArrow() {
        bool left = rng() % 2;
        int middle = (bar.top + bar.bottom) / 2;
        host().click(host::Point{left ? bar.left + 2 : bar.right - 3, middle});
        model.lengthBy(left ? -5 : 5);
    }

    // Queues presses and the moves between them until `presses` of them
    // sound a key.
    void queueFlood(int presses) {
        clickKey(static_cast<int>(rng() % 24));  // the first tone: the rest arrive while it sounds
        while (static_cast<int>(model.heard.size()) < presses) {
            unsigned roll = rng() % 16;
            if (roll < 5) {
                clickKey(static_cast<int>(rng() % 24));
            } else if (roll < 9) {
                if (model.onKey())
                    pressFocused();
                else
                    tab(rng() % 2);
            } else if (roll < 11) {
                if (model.onKey())
                    arrowOnKey();
                else
                    lengthKeyOnBar();
            } else if (roll < 12) {
                tab(rng() % 2);
            } else if (roll < 14) {
                toBar();
                lengthKeyOnBar();
            } else {
                clickBarArrow();
            }
        }
    }

    HWND dialog = nullptr;
    RECT bar{};
    DialogModel model;
    std::mt19937 rng{GetParam()};
};

TEST_P(InputFlood, EveryPressSoundsOnceInOrderAtTheLengthInForce) {
    queueFlood(100);
    std::set<uint32_t> lengths;
    for (const Tone &t : model.heard) lengths.insert(t.second);
    ASSERT_GE(lengths.size(), 4u) << "the flood changes the note length between presses";
    ASSERT_GE(model.byKeyboard, 20);
    ASSERT_GE(model.byMouse, 20);
    ASSERT_TRUE(host().inputPending());
    settle();
    EXPECT_FALSE(host().inputPending()) << "the whole flood was taken";

    std::vector<Tone> heard = tones();
    ASSERT_EQ(heard.size(), 100u) << "a press lost or doubled";
    EXPECT_EQ(heard, model.heard);
    // One after the other on the clock, none cut short or overlapping.
    const auto &records = host().tones();
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_EQ(records[i].startMs, records[i - 1].startMs + records[i - 1].lengthMs) << "tone " << i;

    HWND focused = GetFocus();
    EXPECT_EQ(focused, model.onKey() ? GetDlgItem(dialog, kKeyIds[model.focus]) : GetDlgItem(dialog, 125));
    EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, 125), SB_CTL), model.length) << "the bar shows the length";
    EXPECT_TRUE(IsWindowVisible(dialog));
}

INSTANTIATE_TEST_SUITE_P(Seeds, InputFlood, ::testing::Values(1u, 2u, 3u));

}  // namespace
