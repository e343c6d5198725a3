// One step of a journey as the headless runner plays it: the journeys of
// tests/journeys/*.journeys, turned by tests/journeys/journeys_to_cpp.py
// into a table of these at build time with every name resolved (captions,
// dialog-unit points, virtual keys, hertz).  See tests/journeys/journeys.py
// for what each kind of step means.
#pragma once

#include <cstdint>
#include <ostream>

enum class StepKind {
    DoubleClickIcon,
    ClickIconTwice,  // apartMs apart, the second (offX, offY) pixels off
    RightClick,      // on the icon, or on a dialog's caption
    Click,           // at (x, y) in the dialog's units
    Drag,            // from (x, y), by (viaX, viaY) if via, to (toX, toY), dialog units
    ClickMenu,       // the open popup's item showing text
    Press,           // keys, in turn
    Screenshot,      // nothing to take here
    ExpectWindow,
    ExpectNoWindow,
    ExpectPlaced,  // the window's left and bottom edges on the screen
    ExpectFocus,
    ExpectTone,  // the next tone heard
    ExpectExit,
    ExpectTicking,  // a timer on the dialog's thread ticks on for a second
    ClickIcon,      // button, count times in quick succession
    DragIcon,       // pressed, moved (offX, offY) pixels, let go
    ExpectMenu,
    ExpectNoMenu,
    ExpectIconMoved,  // (offX, offY) pixels from its place before the first DragIcon
    ClickControl,     // at (x, y) in the dialog's units, button, count times
    PressMouse,       // the left button pressed at (x, y) in the dialog's units, held
    ReleaseMouse,     // the held button let go where the pointer is
    Hold,             // keys[0] held down holdMs, then let go
    Wait,             // holdMs go by
};

struct JourneyKey {
    uint16_t virtualKey = 0;
    uint8_t modifiers = 0;  // host::Modifier bits
};

constexpr int kMaxJourneyKeys = 4;

struct JourneyStep {
    StepKind kind = StepKind::Screenshot;
    const char *window = "";  // its caption
    bool icon = false;        // the window is the program's icon
    int control = 0;
    int x = 0, y = 0, toX = 0, toY = 0;
    bool via = false;
    int viaX = 0, viaY = 0;
    JourneyKey keys[kMaxJourneyKeys] = {};
    int keyCount = 0;
    const char *text = "";
    uint32_t frequency = 0, lengthMs = 0;
    int status = 0;
    int left = 0, bottom = 0;
    int apartMs = 0, offX = 0, offY = 0;
    int button = 1, count = 1;
    int holdMs = 0;
    const char *where = "";   // file:line
    const char *source = "";  // the step as written
};

struct Journey {
    const char *name;
    const char *summary;
    const JourneyStep *steps;
    int stepCount;
};

// How a test's parameter shows in its listing: the journey's name.
inline void PrintTo(const Journey *journey, std::ostream *out) { *out << journey->name; }
