/*
 * Runs the program's WinMain in a session on a headless host and turns a test's gestures into host
 * input. A test calls start() first, since the gestures end in settle(), which uses the session
 * that start() creates. Points are in screen coordinates, worked out from the live window
 * rectangles. Results come back as texts read from painted draw lists and as tones the host
 * recorded.
 */
#include "program_fixture.h"

#include "kernel32/module.h"
#include "kernel32/program_module.h"
#include "user32/compositor.h"
#include "user32/window.h"

ProgramTest::ProgramTest() { host::install(&host_); }

// The session goes first, while the host it was given is still installed; host_ itself is a member
// and outlives this body.
ProgramTest::~ProgramTest() {
    session_.reset();
    host::install(nullptr);
}

void ProgramTest::start(int nCmdShow) {
    // Static, because the lambda handed to the session may run after start() has returned; an
    // array, because WinMain takes a writable string.
    static char commandLine[] = "";
    session_ = std::make_unique<headless::Session>(
        host_, [nCmdShow] { return WinMain(winapi::programInstance(), nullptr, commandLine, nCmdShow); });
}

void ProgramTest::settle() { session_->settle(); }

// A failed lookup is recorded without stopping the test, and the rectangle stays all zero, so
// centre() then gives 0,0.
RECT ProgramTest::screenRect(HWND window) {
    RECT r{};
    EXPECT_TRUE(GetWindowRect(window, &r)) << "no such window";
    return r;
}

host::Point ProgramTest::centre(HWND window) {
    RECT r = screenRect(window);
    return host::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Subtracts the screen position of the parent's client origin: a control at 110,220 under an
// origin of 100,200 is placed at 10,20.
RECT ProgramTest::placeInDialog(HWND control) {
    RECT r = screenRect(control);
    POINT origin{0, 0};
    EXPECT_TRUE(ClientToScreen(GetParent(control), &origin));
    return RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

std::vector<HWND> ProgramTest::topLevels() {
    std::vector<HWND> all;
    // The main window is only a way into the window order, which is then walked from its first
    // window; without it the list is empty.
    HWND any = mainWindow();
    for (HWND h = any ? GetWindow(any, GW_HWNDFIRST) : HWND(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
        all.push_back(h);
    return all;
}

void ProgramTest::click(host::Point screen) {
    host_.click(screen);
    settle();
}

void ProgramTest::doubleClick(host::Point screen) {
    host_.doubleClick(screen);
    settle();
}

void ProgramTest::key(uint16_t virtualKey, uint8_t modifiers) {
    host_.key(virtualKey, modifiers);
    settle();
}

void ProgramTest::keys(uint16_t virtualKey, int times, uint8_t modifiers) {
    // The program settles once after the last key, not between them as with repeated key() calls.
    for (int i = 0; i < times; ++i) host_.key(virtualKey, modifiers);
    settle();
}

void ProgramTest::drag(host::Point from, host::Point to, int steps) {
    host_.press(from);
    settle();
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last move land exactly on the target: 200 across
        // in 5 steps gives 40, 80, 120, 160, 200. With no steps the button is pressed and released
        // without a move.
        host_.move(host::Point{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        settle();
    }
    host_.release(to);
    settle();
}

std::optional<host::Point> ProgramTest::iconPoint() const {
    HWND icon = mainWindow();
    // A hidden or restored window fails the test yet still yields a point; only a missing one
    // yields nothing.
    EXPECT_TRUE(icon && IsWindowVisible(icon) && IsIconic(icon)) << "no icon on the desktop";
    if (!icon) return std::nullopt;
    const RECT r = screenRect(icon);
    return host::Point{(r.left + r.right) / 2, r.top + 16};
}

void ProgramTest::clickIcon() {
    // The middle button: the left one's click opens the icon's system menu.
    if (auto at = iconPoint()) {
        host_.click(*at, 2);
        settle();
    }
}

HWND ProgramTest::openKeyboard() {
    auto at = iconPoint();
    if (!at) return nullptr;
    doubleClick(*at);
    HWND dialog = keyboard();
    EXPECT_TRUE(dialog) << "the keyboard did not open";
    return dialog;
}

std::vector<std::string> ProgramTest::popupTexts() {
    const winapi::WindowPicture *menu = shown::openMenu();
    return menu ? textsOf(menu->frame) : std::vector<std::string>{};
}

bool ProgramTest::chooseFromSystemMenu(HWND top, std::string_view shownText) {
    // Alt+Space goes wherever the keyboard is, so the window must be active and the desktop must
    // hold the host's keyboard.
    if (GetActiveWindow() != top || !desktop() || host_.keyboardSurface() != desktop()->id) {
        ADD_FAILURE() << "the window does not have the keyboard";
        return false;
    }
    key(VK_SPACE, host::ModAlt);
    const winapi::WindowPicture *menu = shown::openMenu();
    if (!menu) {
        ADD_FAILURE() << "Alt+Space opened no menu";
        return false;
    }
    for (const host::DrawCommand &c : menu->frame) {
        if (c.kind == host::DrawCommand::Kind::Text && c.text == shownText) {
            // The text's rectangle is relative to the menu, so the menu's position is added; one
            // pixel more lands inside the corner.
            click(host::Point{menu->rect.x + c.rect.x + 1, menu->rect.y + c.rect.y + 1});
            return true;
        }
    }
    // Puts the menu away before reporting the item absent, which is no test failure in itself.
    key(VK_ESCAPE);
    return false;
}

void ProgramTest::post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    EXPECT_TRUE(PostMessageA(window, message, wParam, lParam));
    settle();
}

std::vector<Tone> ProgramTest::tones() const {
    std::vector<Tone> heard;
    for (const headless::ToneRecord &t : host_.tones()) heard.emplace_back(t.frequency, t.lengthMs);
    return heard;
}

std::vector<Tone> ProgramTest::newTones() {
    std::vector<Tone> all = tones();
    // tonesSeen_ counts the tones already handed out: with 3 seen and 5 recorded, the last 2 are
    // returned.
    std::vector<Tone> fresh(all.begin() + static_cast<long>(tonesSeen_), all.end());
    tonesSeen_ = all.size();
    return fresh;
}

// Each text is compared with the last one kept, so other drawing between two equal texts does not
// separate them: A, A, B, A gives A, B, A.
std::vector<std::string> textsOf(const host::DrawList &frame) {
    std::vector<std::string> texts;
    // Greyed text is drawn twice, embossed, and captions twice, bold: a
    // text repeated at once counts as one.
    for (const host::DrawCommand &c : frame)
        if (c.kind == host::DrawCommand::Kind::Text && (texts.empty() || texts.back() != c.text))
            texts.push_back(c.text);
    return texts;
}
