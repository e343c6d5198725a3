// A test's hold on the program running on the headless host: it starts
// WinMain in a session, finds the program's windows the way a Win32 test
// would (FindWindowA, GetDlgItem, GetWindowRect) and plays them with the
// mouse and the keyboard.  Every action lets the program run until it waits
// for input again, so a test reads as the user's steps.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/session.h"
#include "shown_windows.h"
#include "user32/winuser_extra.h"

// A tone as the test expects it: frequency in hertz, length in ms.
using Tone = std::pair<uint32_t, uint32_t>;

class ProgramTest : public ::testing::Test {
public:
    // ---- windows, found by title ----
    static HWND topLevel(const char *title) { return FindWindowA(nullptr, title); }
    static HWND mainWindow() { return FindWindowA("Wheezle", "Wheezle"); }
    static HWND keyboard() { return topLevel("Zib Button Accordion"); }
    static HWND help() { return topLevel("Zib Button Accordion Help"); }
    static HWND about() { return topLevel("About Wheezle"); }

    // The window's rectangle on the screen, and its centre.
    static RECT screenRect(HWND window);
    static host::Point centre(HWND window);
    // A control's rectangle in its dialog's client area.
    static RECT placeInDialog(HWND control);
    // The top-level windows, uppermost first.
    static std::vector<HWND> topLevels();

protected:
    ProgramTest();
    ~ProgramTest() override;

    void start(int nCmdShow = SW_SHOWDEFAULT);
    // Lets the program run until it waits for input with none left.
    void settle();
    bool ended() const { return session_ && session_->finished(); }
    int exitCode() const { return session_->exitCode(); }

    headless::HeadlessHost &host() { return host_; }

    // What a top-level window shows (null for a window never shown), from
    // the core: the host has only the desktop it is composed into.
    static const winapi::WindowPicture *pictureOf(HWND top) { return winapi::pictureOf(top); }
    // The host's one surface, the desktop, while any window is shown.
    const headless::SurfaceRecord *desktop() const { return host_.desktop(); }

    // ---- the user's gestures, each followed by settle() ----
    void click(host::Point screen);
    void click(HWND window) { click(centre(window)); }
    void clickControl(HWND dialog, int id) { click(GetDlgItem(dialog, id)); }
    void doubleClick(host::Point screen);
    void key(uint16_t virtualKey, uint8_t modifiers = 0);
    void keys(uint16_t virtualKey, int times, uint8_t modifiers = 0);
    void drag(host::Point from, host::Point to, int steps);
    // Opens the keyboard as a user does, with a double-click on the icon.
    HWND openKeyboard();
    // The middle of the icon's picture, where a person clicks it.
    std::optional<host::Point> iconPoint() const;
    // A middle click on the icon activates it, opening nothing: its keys
    // and menu then work.
    void clickIcon();
    // The open popup menu's item texts, as shown.
    std::vector<std::string> popupTexts();
    // Opens the window's system menu with Alt+Space and clicks the item
    // shown with this text ('&' markers left out); false when it is not
    // there.
    bool chooseFromSystemMenu(HWND top, std::string_view shownText);
    // Posts a message as another program (or the shell) would.
    void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // ---- what was heard ----
    std::vector<Tone> tones() const;
    // The tones heard since the last call.
    std::vector<Tone> newTones();

private:
    headless::HeadlessHost host_;
    std::unique_ptr<headless::Session> session_;
    size_t tonesSeen_ = 0;
};

// The texts a draw list shows, in painting order, each once where it is
// drawn twice over itself.
std::vector<std::string> textsOf(const host::DrawList &frame);
