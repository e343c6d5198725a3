// The journeys every build plays (tests/journeys/*.journeys), played on the
// headless host: one test per journey, each in a process of its own from
// the program as it is at load.  A step that fails says so with the
// journey's file and line; the Windows build under Wine is the reference
// the journeys were measured on, so a failure here is a fidelity bug of the
// core (or of this host).
//
// With WHEEZLE_JOURNEY_RESULTS naming a directory, each journey's outcome
// is added to headless.txt there, in the format of tests/journeys/results.py,
// and each screenshot step's picture goes to pictures/headless/ there, in
// the format of tests/journeys/pictures.py: the program's windows as the
// other hosts show them (the same painter draws them).
//
// WHEEZLE_JOURNEY_SCALE=2 plays at pixel scale 2 (results as headless-2x);
// the windows' places in the journeys are pixels at scale 1, so those
// steps are left out there.
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "journey_step.h"
#include "program_fixture.h"

namespace {

#include "journey_table.inc"

std::string escaped(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

int journeyScale() {
    const char *scale = std::getenv("WHEEZLE_JOURNEY_SCALE");
    return scale && std::string(scale) == "2" ? 2 : 1;
}

// The build's name in the results.
std::string buildName() { return journeyScale() == 1 ? "headless" : "headless-2x"; }

// One line of results for compare_builds.py; step 0 means it passed.
void recordOutcome(const Journey &journey, int failedStep, const std::string &message) {
    const char *directory = std::getenv("WHEEZLE_JOURNEY_RESULTS");
    if (!directory) return;
    std::string path = std::string(directory).append("/").append(buildName()).append(".txt");
    FILE *f = std::fopen(path.c_str(), "a");
    if (!f) return;
    if (failedStep == 0) {
        std::fprintf(f, "%s\tpassed\t%d\n", journey.name, journey.stepCount);
    } else {
        const JourneyStep &step = journey.steps[failedStep - 1];
        std::string where = std::string(step.where) + " `" + step.source + "`";
        std::fprintf(f, "%s\tfailed\t%d\t%s\t%s\n", journey.name, failedStep, escaped(where).c_str(),
                     escaped(message).c_str());
    }
    std::fclose(f);
}

std::string captionOf(HWND window) {
    char text[128] = {};
    if (window) GetWindowTextA(window, text, sizeof text);
    return text;
}

// A window of the runner's own on the program's thread, with a timer.
constexpr UINT kTickerMs = 50;
int tickerTicks = 0;

LRESULT CALLBACK tickerProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) ++tickerTicks;
    return DefWindowProcA(h, message, wParam, lParam);
}

class SharedJourney : public ProgramTest, public ::testing::WithParamInterface<const Journey *> {
protected:
    // Plays the journey from the program's start, failing the test at the
    // first step that does not go as written.
    void playJourney(const Journey &journey);

private:
    // Plays one step: empty when it went as the journey says, else what
    // happened instead.
    std::string play(const JourneyStep &step);
    HWND window(const JourneyStep &step) { return step.icon ? mainWindow() : topLevel(step.window); }
    // Made at the first step that looks at it.
    void startTicker() {
        if (ticker_) return;
        WNDCLASSA wc{};
        wc.lpfnWndProc = tickerProc;
        wc.lpszClassName = "JourneyTicker";
        RegisterClassA(&wc);
        ticker_ = CreateWindowExA(0, "JourneyTicker", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        SetTimer(ticker_, 1, kTickerMs, nullptr);
    }
    HWND ticker_ = nullptr;
    bool shown(const JourneyStep &step) {
        HWND w = window(step);
        return w && IsWindowVisible(w);
    }
    // Writes what the screen shows of the program's windows.
    std::string keepPicture(const char *label);
    host::Point iconPoint();
    // The pointer moved from one point to the other in steps, the button as it is.
    void moveAlong(host::Point from, host::Point to) {
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i) {
            host().move(host::Point{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
            settle();
        }
    }
    host::Point dialogPoint(HWND dialog, int x, int y);
    host::Point captionPoint(HWND dialog);
    std::string heardSoFar();

    size_t tonesExpected_ = 0;
    std::optional<host::Point> iconBeforeDrag_;  // its corner, before the first drag
    std::optional<host::Point> heldAt_;          // where the left button is held down
};

std::string SharedJourney::keepPicture(const char *label) {
    const char *directory = std::getenv("WHEEZLE_JOURNEY_RESULTS");
    if (!directory) return "";
    const std::vector<const winapi::WindowPicture *> windows = shown::pictures();
    const host::Rect screen = host().screen();
    // The windows' rectangles within the screen, and the rectangle around them.
    int left = screen.width, top = screen.height, right = 0, bottom = 0;
    for (const winapi::WindowPicture *w : windows) {
        left = std::min(left, std::max(0, w->rect.x));
        top = std::min(top, std::max(0, w->rect.y));
        right = std::max(right, std::min(screen.width, w->rect.x + w->rect.width));
        bottom = std::max(bottom, std::min(screen.height, w->rect.y + w->rect.height));
    }
    const int width = std::max(0, right - left), height = std::max(0, bottom - top);
    auto onAWindow = [&](int x, int y) {
        return std::any_of(windows.begin(), windows.end(), [&](const winapi::WindowPicture *w) {
            return x >= w->rect.x && x < w->rect.x + w->rect.width && y >= w->rect.y && y < w->rect.y + w->rect.height;
        });
    };
    // The desktop as composed, black wherever no window is, as the other
    // builds keep their pictures.
    const host::Image pixels = host().screenPixels();
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(width) * size_t(height) * 3);
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const uint32_t pixel = onAWindow(x, y) ? pixels.pixels[size_t(y) * size_t(pixels.width) + size_t(x)] : 0;
            rgb.insert(rgb.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
        }
    std::string folder = std::string(directory) + "/pictures";
    mkdir(folder.c_str(), 0755);
    folder.append("/").append(buildName());
    mkdir(folder.c_str(), 0755);
    const std::string path = folder.append("/").append(GetParam()->name).append("-").append(label).append(".pic");
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return "cannot write " + path;
    std::fprintf(f, "wheezle picture %d %d\n", width, height);
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    return std::fclose(f) == 0 && written ? "" : "cannot write " + path;
}

host::Point SharedJourney::iconPoint() {
    const winapi::WindowPicture *icon = shown::titled("Wheezle");
    if (!icon) return host::Point{-1, -1};
    return host::Point{icon->rect.x + icon->rect.width / 2,
                       icon->rect.y + std::min(kIconClickDepth, icon->rect.height / 2)};
}

host::Point SharedJourney::dialogPoint(HWND dialog, int x, int y) {
    RECT units{x, y, 0, 0};
    MapDialogRect(dialog, &units);
    POINT p{units.left, units.top};
    ClientToScreen(dialog, &p);
    return host::Point{p.x, p.y};
}

host::Point SharedJourney::captionPoint(HWND dialog) {
    RECT r = screenRect(dialog);
    POINT client{0, 0};
    ClientToScreen(dialog, &client);
    return host::Point{(r.left + r.right) / 2, (r.top + client.y) / 2};
}

std::string SharedJourney::heardSoFar() {
    std::ostringstream out;
    for (const Tone &t : tones()) out << t.first << " Hz for " << t.second << " ms, ";
    std::string text = out.str();
    return text.empty() ? "nothing" : text.substr(0, text.size() - 2);
}

std::string SharedJourney::play(const JourneyStep &step) {
    std::ostringstream failure;
    switch (step.kind) {
    case StepKind::DoubleClickIcon:
        if (!shown::titled("Wheezle")) return "no icon is shown";
        doubleClick(iconPoint());
        break;
    case StepKind::ClickIconTwice: {
        if (!shown::titled("Wheezle")) return "no icon is shown";
        // After a pause longer than a double-click, as a person's.
        host().advance(1000);
        host::Point first = iconPoint();
        click(first);
        host().advance(static_cast<uint64_t>(step.apartMs));
        // The double-click rectangle grows with the scale, as lines do: the
        // journeys' offsets are pixels at scale 1.
        click(host::Point{first.x + step.offX * journeyScale(), first.y + step.offY * journeyScale()});
        break;
    }
    case StepKind::RightClick: {
        HWND w = window(step);
        if (!shown(step)) return std::string("no window ") + step.window + " to right-click";
        host::Point p = step.icon ? iconPoint() : captionPoint(w);
        host().press(p, 3);
        host().release(p, 3);
        settle();
        break;
    }
    case StepKind::Click:
        if (!shown(step)) return std::string("no window ") + step.window + " to click";
        click(dialogPoint(window(step), step.x, step.y));
        break;
    case StepKind::Drag: {
        if (!shown(step)) return std::string("no window ") + step.window + " to drag in";
        const host::Point from = dialogPoint(window(step), step.x, step.y);
        const host::Point to = dialogPoint(window(step), step.toX, step.toY);
        if (!step.via) {
            drag(from, to, 8);
            break;
        }
        const host::Point via = dialogPoint(window(step), step.viaX, step.viaY);
        host().press(from);
        settle();
        moveAlong(from, via);
        moveAlong(via, to);
        host().release(to);
        settle();
        break;
    }
    case StepKind::PressMouse:
        if (!shown(step)) return std::string("no window ") + step.window + " to press on";
        host().advance(1000);  // after a pause, as a person's
        heldAt_ = dialogPoint(window(step), step.x, step.y);
        host().press(*heldAt_);
        settle();
        break;
    case StepKind::ReleaseMouse:
        if (!heldAt_) return "no button is held down";
        host().release(*heldAt_);
        heldAt_.reset();
        settle();
        break;
    case StepKind::Wait:
        host().advance(static_cast<uint64_t>(step.holdMs));
        settle();
        break;
    case StepKind::Hold: {
        // The keyboard's own repeat, as a desktop's: a first repeat after
        // its delay, then one every interval until the key is let go.
        constexpr int kRepeatDelayMs = 500, kRepeatIntervalMs = 33;
        const JourneyKey &k = step.keys[0];
        host().keyDown(k.virtualKey, k.modifiers);
        settle();
        for (int held = 0, next = kRepeatDelayMs; next <= step.holdMs; next += kRepeatIntervalMs) {
            host().advance(static_cast<uint64_t>(next - held));
            held = next;
            host().keyDown(k.virtualKey, k.modifiers, true);
            settle();
        }
        host().keyUp(k.virtualKey, k.modifiers);
        settle();
        break;
    }
    case StepKind::ClickMenu: {
        const winapi::WindowPicture *menu = shown::openMenu();
        if (!menu) return "no popup menu is open";
        for (const host::DrawCommand &c : menu->frame)
            if (c.kind == host::DrawCommand::Kind::Text && c.text == step.text) {
                click(host::Point{menu->rect.x + c.rect.x + 1, menu->rect.y + c.rect.y + 1});
                return "";
            }
        failure << "the menu shows no " << step.text << ":";
        for (const std::string &text : popupTexts()) failure << " " << text;
        return failure.str();
    }
    case StepKind::Press:
        for (int i = 0; i < step.keyCount; ++i) key(step.keys[i].virtualKey, step.keys[i].modifiers);
        break;
    case StepKind::Screenshot:
        return keepPicture(step.text);
    case StepKind::ExpectTicking: {
        if (!shown(step)) return std::string("no window ") + step.window + " is shown";
        startTicker();
        const int before = tickerTicks;
        host().advance(1000);
        settle();
        const int ticks = tickerTicks - before;
        if (ticks < 1000 / static_cast<int>(kTickerMs)) {
            failure << "a timer ticked " << ticks << " times in a second; " << 1000 / kTickerMs << " expected";
            return failure.str();
        }
        break;
    }
    case StepKind::ExpectWindow:
        if (!shown(step)) return std::string("no window ") + step.window + " is shown";
        break;
    case StepKind::ExpectNoWindow:
        if (shown(step)) return std::string("the window ") + step.window + " is still shown";
        break;
    case StepKind::ExpectPlaced: {
        if (!shown(step)) return std::string("no window ") + step.window + " is shown";
        if (journeyScale() != 1) break;
        RECT r = screenRect(window(step));
        if (r.left != step.left || r.bottom != step.bottom) {
            failure << step.window << " is at (" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom
                    << "): left " << r.left << ", bottom " << r.bottom << "; expected left " << step.left << ", bottom "
                    << step.bottom;
            return failure.str();
        }
        break;
    }
    case StepKind::ExpectFocus: {
        HWND focus = GetFocus();
        HWND wanted = shown(step) ? GetDlgItem(window(step), step.control) : nullptr;
        if (!wanted || focus != wanted) {
            failure << "the focus is ";
            if (!focus)
                failure << "nowhere";
            else if (GetWindowLongA(focus, GWL_STYLE) & WS_CHILD)
                failure << "on control " << GetDlgCtrlID(focus) << " of " << captionOf(GetParent(focus));
            else
                failure << "on the window " << captionOf(focus) << " itself";
            failure << ", expected on control " << step.control << " of " << step.window;
            return failure.str();
        }
        break;
    }
    case StepKind::ExpectTone: {
        std::vector<Tone> heard = tones();
        size_t index = tonesExpected_++;
        if (heard.size() <= index) {
            failure << "tone " << index + 1 << " (" << step.frequency << " Hz for " << step.lengthMs
                    << " ms) never came; heard " << heardSoFar();
            return failure.str();
        }
        if (heard[index] != Tone{step.frequency, step.lengthMs}) {
            failure << "tone " << index + 1 << " is " << heard[index].first << " Hz for " << heard[index].second
                    << " ms, expected " << step.frequency << " Hz for " << step.lengthMs
                    << " ms; heard in all: " << heardSoFar();
            return failure.str();
        }
        break;
    }
    case StepKind::ClickIcon:
        if (!shown::titled("Wheezle")) return "no icon is shown";
        // After a pause longer than a double-click, as a person's.
        host().advance(1000);
        for (int i = 0; i < step.count; ++i) host().click(iconPoint(), step.button);
        settle();
        break;
    case StepKind::ClickControl:
        if (!shown(step)) return std::string("no window ") + step.window + " to click";
        host().advance(1000);  // after a pause, as a person's
        for (int i = 0; i < step.count; ++i) host().click(dialogPoint(window(step), step.x, step.y), step.button);
        settle();
        break;
    case StepKind::DragIcon: {
        const winapi::WindowPicture *icon = shown::titled("Wheezle");
        if (!icon) return "no icon is shown";
        if (!iconBeforeDrag_) iconBeforeDrag_ = host::Point{icon->rect.x, icon->rect.y};
        const host::Point from = iconPoint();
        drag(from, host::Point{from.x + step.offX, from.y + step.offY}, 8);
        break;
    }
    case StepKind::ExpectMenu:
        if (!shown::openMenu()) return "no popup menu is shown";
        break;
    case StepKind::ExpectNoMenu:
        if (shown::openMenu()) return "a popup menu is still shown";
        break;
    case StepKind::ExpectIconMoved: {
        if (!iconBeforeDrag_) return "no `drag icon` came before";
        const winapi::WindowPicture *icon = shown::titled("Wheezle");
        if (!icon) return "no icon is shown";
        const int dx = icon->rect.x - iconBeforeDrag_->x, dy = icon->rect.y - iconBeforeDrag_->y;
        if (dx != step.offX || dy != step.offY) {
            failure << "the icon moved by (" << dx << "," << dy << "), expected (" << step.offX << "," << step.offY
                    << ")";
            return failure.str();
        }
        break;
    }
    case StepKind::ExpectExit:
        if (!ended()) return "the program still runs";
        if (exitCode() != step.status) {
            failure << "exit status " << exitCode() << ", expected " << step.status;
            return failure.str();
        }
        break;
    }
    return "";
}

void SharedJourney::playJourney(const Journey &journey) {
    host().setPixelScale(journeyScale());
    start();
    int firstFailure = 0;
    auto failed = [&](int stepNumber, const std::string &failure) {
        if (firstFailure != 0) return;  // the results keep the first
        firstFailure = stepNumber;
        recordOutcome(journey, stepNumber, failure);
    };
    for (int i = 0; i < journey.stepCount; ++i) {
        const JourneyStep &step = journey.steps[i];
        std::string failure = play(step);
        if (failure.empty()) continue;
        failed(i + 1, failure);
        ADD_FAILURE() << "FIDELITY: the native core on the headless host differs at journey " << journey.name
                      << ", step " << i + 1 << " of " << journey.stepCount << ", " << step.where << " `" << step.source
                      << "`: " << failure;
        // Nothing after it depends on where a window stands; anything else
        // the later steps build on.
        if (step.kind != StepKind::ExpectPlaced) return;
    }
    if (tones().size() > tonesExpected_) {
        std::string failure = "tones no step expected; heard in all: " + heardSoFar();
        failed(journey.stepCount, failure);
        ADD_FAILURE() << "FIDELITY: the native core on the headless host differs at the end of journey " << journey.name
                      << ": " << failure;
    }
    if (firstFailure == 0) recordOutcome(journey, 0, "");
}

TEST_P(SharedJourney, PlaysAsOnTheReference) { playJourney(*GetParam()); }

std::string nameOf(const ::testing::TestParamInfo<const Journey *> &info) {
    std::string name = info.param->name;
    for (char &c : name)
        if (c == '-') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Journeys, SharedJourney, ::testing::ValuesIn([] {
                             std::vector<const Journey *> all;
                             for (const Journey &j : kJourneys) all.push_back(&j);
                             return all;
                         }()),
                         nameOf);

}  // namespace
