// A message storm on the running program: messages of every kind it
// receives, posted and sent, to every window it has, with random
// parameters (seeded, so a failure repeats): WM_COMMAND with identifiers
// 0-0xFFFF and any notification code, WM_HSCROLL with every code and
// positions far outside 50..500, WM_SYSCOMMAND with any value (the
// program's 888 and 999, every system command, random ones), WM_INITDIALOG
// sent again.  A model of the program's rules (src/WHEEZLE.cpp,
// src/keyboard.cpp) and of the platform's default handling runs beside it
// and says, message by message, what must follow: every tone, the note
// length, each note-length bar, which dialogs are open (nested modal loops
// included) and which are icons or maximised.
//
// How the storm ends: every modal loop takes posted messages, so Help,
// About and further keyboards opened by the storm keep taking it, and the
// storm closes them as it opens them (SC_CLOSE and the dialogs' own
// buttons are among its values; below a depth of five nested dialogs it
// opens no more).  The loops that wait for the user (moving a window, the
// system menu) take posted messages too, and each would run until the
// user ended it: the model says which message opens one, and the driver
// posts, right after that message, one of its own that ends it with
// WM_CANCELMODE, as the platform ends such modes when a dialog box
// opens.  It counts the loops it found open; the count must be the
// model's, and after each batch no menu may be open and no window may hold
// the mouse.  Only SC_CLOSE to the main window is left out: it ends the
// program.
//
// The storm has 50,000 messages; WHEEZLE_STORM_MESSAGES=1000000 runs the
// full million on demand.  Either way the figures are printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

#include "keyboard.h"
#include "program_fixture.h"
#include "user32/window.h"

namespace {

constexpr UINT kRelayMessage = 0x8001;  // WM_APP + 1: send batch[wParam] now
constexpr UINT kBatchEnd = 0x8002;      // every message before it has been handled
constexpr UINT kEndLoop = 0x8003;       // end the move or menu loop just opened
constexpr size_t kBatch = 256;
constexpr size_t kDeepest = 5;  // nested modal dialogs, at most

constexpr uint32_t kPitch[24] = {262, 391, 522, 780, 293,  440,  586,  880,  329,  465,  657,  932,
                                 348, 493, 696, 988, 1045, 1561, 1173, 1760, 1314, 1864, 1392, 1974};

enum class Kind { Main, Keyboard, Help, About };

const char *titleOf(Kind kind) {
    switch (kind) {
    case Kind::Main:
        return "Wheezle";
    case Kind::Keyboard:
        return "Zib Button Accordion";
    case Kind::Help:
        return "Zib Button Accordion Help";
    default:
        return "About Wheezle";
    }
}

// ---- the rules, as a model ----------------------------------------------------

struct ModelWindow {
    Kind kind;
    HWND handle = nullptr;  // once the driver has seen it
    bool alive = true;
    bool ended = false;  // EndDialog called; destroyed when its loop is the innermost
    bool iconic = false, maximized = false;
    HWND bar = nullptr;  // a keyboard's note-length bar
    int barPosition = 0;
};

class ProgramModel {
public:
    ProgramModel() {
        windows.push_back(ModelWindow{Kind::Main});
        windows[0].iconic = true;
    }

    // What the program and the platform do with one message for windows[target].
    void handle(size_t target, UINT message, WPARAM w, LPARAM l) {
        ModelWindow &window = windows[target];
        if (!window.alive) return;  // a handle that names no window any more
        switch (window.kind) {
        case Kind::Main:
            if (message == WM_SYSCOMMAND) {
                WPARAM command = w & 0xFFF0;
                if (command == SC_MAXIMIZE || command == SC_RESTORE)
                    open(Kind::Keyboard);
                else
                    defaultSystemCommand(target, w);
            }
            break;
        case Kind::Keyboard:
            keyboard(target, message, w, l);
            break;
        case Kind::Help:
            if (message == WM_COMMAND && w == 101) window.ended = true;
            if (message == WM_SYSCOMMAND) dialogSystemCommand(target, w);
            break;
        case Kind::About:
            if (message == WM_INITDIALOG) heard.emplace_back(55, 500);
            if (message == WM_COMMAND && (w == 105 || w == 106)) window.ended = true;
            if (message == WM_SYSCOMMAND) dialogSystemCommand(target, w);
            break;
        }
        // A modal loop ends once its dialog has ended and it is the
        // innermost; the loop it ran in may then end too.
        while (!modal.empty() && windows[modal.back()].ended) {
            windows[modal.back()].alive = false;
            modal.pop_back();
        }
    }

    // The message would open a dialog.
    bool opens(size_t target, UINT message, WPARAM w) const {
        if (message != WM_SYSCOMMAND || !windows[target].alive) return false;
        if (windows[target].kind == Kind::Main) return (w & 0xFFF0) == SC_MAXIMIZE || (w & 0xFFF0) == SC_RESTORE;
        return windows[target].kind == Kind::Keyboard && (w == 888 || w == 999);
    }

    int duration = 250;
    std::vector<Tone> heard;
    std::vector<ModelWindow> windows;  // in creation order; [0] the main window
    std::vector<size_t> modal;         // running modal loops, the innermost last: the dialogs alive
    int inputLoops = 0;                // move and menu loops entered
    int opened = 0;

private:
    void open(Kind kind) {
        ModelWindow w{kind};
        if (kind == Kind::Keyboard) w.barPosition = std::clamp(duration, 50, 500);
        if (kind == Kind::About) heard.emplace_back(55, 500);
        windows.push_back(w);
        modal.push_back(windows.size() - 1);
        ++opened;
    }

    void keyboard(size_t target, UINT message, WPARAM w, LPARAM l) {
        switch (message) {
        case WM_INITDIALOG:
            windows[target].barPosition = std::clamp(duration, 50, 500);
            break;
        case WM_COMMAND:
            if (w >= 101 && w <= 124) heard.emplace_back(kPitch[w - 101], duration);
            break;
        case WM_HSCROLL:
            if (adjust(LOWORD(w), HIWORD(w)))
                for (size_t open : modal)  // every dialog alive runs a loop
                    if (ModelWindow &k = windows[open]; k.bar && static_cast<LPARAM>(k.bar) == l)
                        k.barPosition = std::clamp(duration, 50, 500);
            break;
        case WM_SYSCOMMAND:
            if (w == 888)
                open(Kind::Help);
            else if (w == 999)
                open(Kind::About);
            else
                dialogSystemCommand(target, w);
            break;
        }
    }

    // The note-length rules: steps bounded on the side they move towards,
    // a thumb's position taken as it is.
    bool adjust(WORD code, WORD position) {
        switch (code) {
        case SB_LINELEFT:
            duration = std::max(duration - 5, 50);
            return true;
        case SB_LINERIGHT:
            duration = std::min(duration + 5, 500);
            return true;
        case SB_PAGELEFT:
            duration = std::max(duration - 50, 50);
            return true;
        case SB_PAGERIGHT:
            duration = std::min(duration + 50, 500);
            return true;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            duration = position;
            return true;
        case SB_LEFT:
            duration = 50;
            return true;
        case SB_RIGHT:
            duration = 500;
            return true;
        default:
            return false;
        }
    }

    // Each dialog procedure takes SC_CLOSE, compared whole, and leaves the
    // rest to the defaults.
    void dialogSystemCommand(size_t target, WPARAM w) {
        if (w == SC_CLOSE)
            windows[target].ended = true;
        else
            defaultSystemCommand(target, w);
    }

    // DefWindowProc's system commands, the low four bits ignored.  A
    // masked SC_CLOSE becomes WM_CLOSE, which a dialog turns into IDCANCEL,
    // which none of the program's procedures acts on.
    void defaultSystemCommand(size_t target, WPARAM w) {
        ModelWindow &window = windows[target];
        switch (w & 0xFFF0) {
        case SC_MOVE:
            if (!window.maximized) ++inputLoops;
            break;
        case SC_MINIMIZE:
            window.iconic = true;
            window.maximized = false;
            break;
        case SC_MAXIMIZE:
            window.iconic = false;
            window.maximized = true;
            break;
        case SC_RESTORE:
            window.iconic = window.maximized = false;
            break;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
            ++inputLoops;
            break;
        }
    }
};

// ---- the storm --------------------------------------------------------------

struct StormMessage {
    HWND target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<StormMessage> *relayBatch = nullptr;
bool batchDone = false;
int loopsEnded = 0;

bool menuOpen() {
    char name[16];
    for (HWND top : winapi::topLevelWindows())
        if (GetClassNameA(top, name, sizeof name) && std::string_view(name) == "#32768") return true;
    return false;
}

// A window of the test's own, on the program's thread: it sends the batch's
// messages that are to be sent, from inside the program's message loop, so
// that a sent message may open a modal loop as a posted one does.
LRESULT CALLBACK relayProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRelayMessage) {
        const StormMessage &m = relayBatch->at(wParam);
        SendMessageA(m.target, m.message, m.wParam, m.lParam);
        return 0;
    }
    if (message == kBatchEnd) {
        batchDone = true;
        return 0;
    }
    if (message == kEndLoop) {
        // The default procedure of the window holding the mouse (a window
        // being moved) ends its move; any one's ends the menus.
        HWND holder = GetCapture();
        if (holder || menuOpen()) ++loopsEnded;
        SendMessageA(holder ? holder : h, WM_CANCELMODE, 0, 0);
        return 0;
    }
    return DefWindowProcA(h, message, wParam, lParam);
}

size_t stormSize() {
    const char *size = std::getenv("WHEEZLE_STORM_MESSAGES");
    return size ? std::strtoul(size, nullptr, 10) : 50000;
}

class MessageStorm : public ProgramTest {
protected:
    void SetUp() override {
        start();
        model.windows[0].handle = mainWindow();
        ASSERT_TRUE(model.windows[0].handle);
        WNDCLASSA relayClass{};
        relayClass.lpfnWndProc = relayProc;
        relayClass.lpszClassName = "StormRelay";
        ASSERT_TRUE(RegisterClassA(&relayClass));
        relay =
            CreateWindowExA(0, "StormRelay", "storm relay", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(relay);
        relayBatch = &batch;
    }
    void TearDown() override { relayBatch = nullptr; }

    WPARAM systemCommand() {
        static const WPARAM kCommands[] = {
            SC_SIZE, SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE, SC_RESTORE, 0xF090 /* SC_MOUSEMENU */,
            0xF100 /* SC_KEYMENU */};
        static const WPARAM kProgramsOwn[] = {888, 999, 887, 889, 998, 1000, 880, 992, 888 | 0x10000, 999 | 0x80000000};
        switch (rng() % 8) {
        case 0:
        case 1:
            return rng();  // any value at all
        case 2:
        case 3:
            return kProgramsOwn[rng() % std::size(kProgramsOwn)];
        case 4:
            return SC_CLOSE;  // compared whole by each dialog procedure
        default:
            return kCommands[rng() % std::size(kCommands)] | (rng() % 2 ? rng() % 16 : 0);
        }
    }
    WPARAM command() {
        static const WORD kNamed[] = {101, 105, 106, 124, IDOK, IDCANCEL, 125, 100};
        WORD id = static_cast<WORD>(rng());
        if (rng() % 2) id = rng() % 2 ? static_cast<WORD>(101 + rng() % 24) : kNamed[rng() % std::size(kNamed)];
        WORD code = rng() % 2 ? 0 : static_cast<WORD>(rng());
        return MAKEWPARAM(id, code);
    }
    WPARAM scroll() {
        WORD code = rng() % 8 ? static_cast<WORD>(rng() % 9) : static_cast<WORD>(rng());
        WORD position = rng() % 3 ? static_cast<WORD>(rng()) : static_cast<WORD>(50 + rng() % 451);
        return MAKEWPARAM(code, position);
    }
    // A bar of a live keyboard, another window of the program, or anything.
    LPARAM handleOrNot(size_t target) {
        std::vector<HWND> bars;
        for (size_t i : knownLive)
            if (model.windows[i].bar) bars.push_back(model.windows[i].bar);
        switch (rng() % 4) {
        case 0:
        case 1:
            if (!bars.empty()) return static_cast<LPARAM>(bars[rng() % bars.size()]);
            [[fallthrough]];
        case 2:
            return static_cast<LPARAM>(model.windows[target].handle);
        default:
            return static_cast<LPARAM>(rng());
        }
    }

    // The window the next message goes to: mostly the innermost dialog,
    // sometimes any window of the program, now and then one already gone.
    size_t chooseTarget() {
        unsigned roll = rng() % 100;
        if (roll < 2 && !gone.empty()) return gone[rng() % gone.size()];
        if (roll < 55)
            for (auto it = model.modal.rbegin(); it != model.modal.rend(); ++it)
                if (model.windows[*it].handle) return *it;
        if (roll < 80) return knownLive[rng() % knownLive.size()];
        return 0;
    }

    StormMessage generate(size_t &target) {
        for (;;) {
            target = chooseTarget();
            StormMessage m{model.windows[target].handle, 0, 0, 0};
            unsigned roll = rng() % 20;
            if (roll < 6) {
                m.message = WM_COMMAND;
                m.wParam = command();
                m.lParam = handleOrNot(target);
            } else if (roll < 11) {
                m.message = WM_HSCROLL;
                m.wParam = scroll();
                m.lParam = handleOrNot(target);
            } else if (roll < 18) {
                m.message = WM_SYSCOMMAND;
                m.wParam = systemCommand();
                m.lParam = static_cast<LPARAM>(rng());
            } else {
                m.message = WM_INITDIALOG;
                m.wParam = rng();
                m.lParam = static_cast<LPARAM>(rng());
            }
            bool endsProgram = target == 0 && m.message == WM_SYSCOMMAND && (m.wParam & 0xFFF0) == SC_CLOSE;
            bool tooDeep = model.modal.size() >= kDeepest && model.opens(target, m.message, m.wParam);
            if (!endsProgram && !tooDeep) return m;
        }
    }

    // Posts or relays one batch, each move or menu loop it opens ended by
    // the message after, lets the program take it, and returns how many
    // such loops were found open and ended.
    int runBatch(size_t count) {
        batch.clear();
        loopsEnded = 0;
        for (size_t i = 0; i < count; ++i) {
            size_t target = 0;
            StormMessage m = generate(target);
            const int loopsBefore = model.inputLoops;
            if (rng() % 2) {
                // A window alive at the batch's start takes posts for the
                // whole batch, even when an earlier message is to close it.
                bool aliveAtStart = std::find(knownLive.begin(), knownLive.end(), target) != knownLive.end();
                EXPECT_EQ(PostMessageA(m.target, m.message, m.wParam, m.lParam), aliveAtStart ? TRUE : FALSE);
            } else {
                batch.push_back(m);
                EXPECT_TRUE(PostMessageA(relay, kRelayMessage, static_cast<WPARAM>(batch.size() - 1), 0));
            }
            model.handle(target, m.message, m.wParam, m.lParam);
            if (model.inputLoops != loopsBefore) {
                EXPECT_TRUE(PostMessageA(relay, kEndLoop, 0, 0));
            }
        }
        EXPECT_TRUE(PostMessageA(relay, kBatchEnd, 0, 0));
        batchDone = false;
        settle();
        return loopsEnded;
    }

    // Learns the handles of the dialogs the batch opened, then compares the
    // program with the model.  The windows alive are the main window and
    // the dialogs whose loops run, in the order they were opened.
    void compare(size_t &tonesChecked) {
        for (size_t i : knownLive)
            if (!model.windows[i].alive) {
                ASSERT_FALSE(IsWindow(model.windows[i].handle)) << titleOf(model.windows[i].kind) << " closed";
                gone.push_back(i);
            }
        std::vector<HWND> fresh;
        for (HWND top : winapi::topLevelWindows()) {
            bool known = std::any_of(knownLive.begin(), knownLive.end(),
                                     [&](size_t i) { return model.windows[i].handle == top; });
            if (top != relay && !known) fresh.push_back(top);
        }
        std::sort(fresh.begin(), fresh.end(), [](HWND a, HWND b) { return a.value < b.value; });  // creation order

        knownLive = {0};
        knownLive.insert(knownLive.end(), model.modal.begin(), model.modal.end());
        size_t next = 0;
        for (size_t i : knownLive) {
            ModelWindow &w = model.windows[i];
            if (!w.handle) {
                ASSERT_LT(next, fresh.size()) << "a dialog the model opened is not there: " << titleOf(w.kind);
                w.handle = fresh[next++];
                if (w.kind == Kind::Keyboard) w.bar = GetDlgItem(w.handle, 125);
            }
            ASSERT_TRUE(IsWindow(w.handle)) << titleOf(w.kind);
            char title[64] = {};
            GetWindowTextA(w.handle, title, sizeof title);
            ASSERT_STREQ(title, titleOf(w.kind));
            ASSERT_EQ(IsIconic(w.handle), w.iconic ? TRUE : FALSE) << titleOf(w.kind);
            ASSERT_EQ(IsZoomed(w.handle), w.maximized ? TRUE : FALSE) << titleOf(w.kind);
            if (w.kind == Kind::Keyboard) {
                ASSERT_EQ(GetScrollPos(w.bar, SB_CTL), w.barPosition);
            }
        }
        ASSERT_EQ(next, fresh.size()) << "a window the model does not know of (an open menu?)";
        ASSERT_EQ(GetCapture(), HWND(nullptr)) << "a window still being moved";
        ASSERT_EQ(winapi::topLevelWindows().size(), knownLive.size() + 1) << "the relay aside";

        ASSERT_EQ(duration, model.duration) << "the program's note length";
        const auto &heard = host().tones();
        ASSERT_EQ(heard.size(), model.heard.size()) << "tones lost or added";
        for (; tonesChecked < heard.size(); ++tonesChecked)
            ASSERT_EQ(Tone(heard[tonesChecked].frequency, heard[tonesChecked].lengthMs), model.heard[tonesChecked])
                << "tone " << tonesChecked;
    }

    ProgramModel model;
    std::vector<size_t> knownLive{0};  // alive when last compared, handles known
    std::vector<size_t> gone;          // closed since, handles known
    std::vector<StormMessage> batch;
    HWND relay = nullptr;
    std::mt19937 rng{20240611};
};

TEST_F(MessageStorm, EndsWithTheStateTheRulesGive) {
    const size_t total = stormSize();
    size_t sent = 0, tonesChecked = 0;
    int inputLoopsEnded = 0;
    size_t deepest = 0;
    auto begin = std::chrono::steady_clock::now();
    while (sent < total) {
        size_t count = std::min(kBatch, total - sent);
        int loopsBefore = model.inputLoops;
        int ended = runBatch(count);
        ASSERT_FALSE(this->ended()) << "the program ended";
        ASSERT_TRUE(batchDone) << "the batch was not taken whole";
        ASSERT_EQ(ended, model.inputLoops - loopsBefore) << "move and menu loops entered";
        inputLoopsEnded += ended;
        sent += count;
        deepest = std::max(deepest, model.modal.size());
        compare(tonesChecked);
        if (HasFatalFailure()) return;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    // The note length is what the rules made of the last messages: within
    // 50..500 unless a thumb position from outside the bar's range was
    // taken as it is (no bar reports one).  Each bar shows it within its range.
    for (size_t i : knownLive)
        if (const ModelWindow &w = model.windows[i]; w.kind == Kind::Keyboard) {
            int position = GetScrollPos(w.bar, SB_CTL);
            EXPECT_TRUE(position >= 50 && position <= 500) << position;
        }
    EXPECT_GT(model.opened, 10) << "the storm opened dialogs";
    EXPECT_GT(inputLoopsEnded, 10) << "and move and menu loops";
    std::printf(
        "storm: %zu messages in %.2f s, %.0f messages/s; %zu tones, %d dialogs opened (%zu deep at most), "
        "%d move and menu loops ended, note length at the end %d\n",
        total, seconds, static_cast<double>(total) / seconds, model.heard.size(), model.opened, deepest,
        inputLoopsEnded, duration);
}

}  // namespace
