// The host: everything the Win32 core needs from the outside world.
//
// The core (user32, kernel32, resource) keeps windows, messages, dialogs,
// controls and menus, and paints every frame itself into a DrawList.  A host
// only shows those lists on top-level surfaces, reports input, keeps the
// clock, waits, and plays the samples of the tones the core made.  The
// hosts: sdl/ for a desktop, web/ for a browser page and headless/ for
// tests (injected input, a virtual clock, a record of what was shown and
// sounded).  Which window is on top, which window the mouse is over and
// whether a press is a double-click are the core's to decide, never a
// host's.
//
// Glossary
//   surface   a top-level window of the host.  A host with a window
//             manager (the desktop on X11) shows one per top-level Win32
//             window (the iconic main window, each dialog) and one per
//             open popup menu, placed in screen pixels; the window manager
//             stacks them, raising the one given the keyboard.  A host
//             without one (the page, Wayland, the headless host of the
//             tests) wants one surface only (showsEachWindow false): it gets
//             the whole screen as one, with the desktop and every window
//             composed into it in the core's stacking order.
//   draw list what one surface shows, in surface pixels, painted in order.
//   damage    the rects of a surface that changed since its last frame:
//             the core finds them, and a host repaints only those.
//   tone      one note's samples, made by the core (Beep) at the rate the
//             host asked for (toneRate) and handed over whole; the host
//             only plays them, and playTone returns once they have been
//             heard.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"

namespace host {

using base::Color;
using base::Image;
using base::Point;
using base::Rect;

// One painting step.  Coordinates are surface pixels.
struct DrawCommand {
    enum class Kind {
        Fill,     // rect filled with color
        Text,     // text in the dialog font (font/dialog_font.h) at the
                  // pixel scale, color, its box's top-left at (rect.x,
                  // rect.y), clipped to rect
        Picture,  // image drawn with its top-left at (rect.x, rect.y),
                  // scaled to rect's size if that differs
    };
    Kind kind = Kind::Fill;
    Rect rect;
    Color color;
    std::string text;
    const Image *image = nullptr;  // owned by the core, lives while shown
};
using DrawList = std::vector<DrawCommand>;

using SurfaceId = uint32_t;  // 0 is never a surface

struct SurfaceOptions {
    Rect rect;                    // screen pixels
    std::string title;            // for the task bar
    const Image *icon = nullptr;  // for the task bar, may be null
    bool popup = false;           // a popup menu: no task-bar entry (the core
                                  // stacks it above the windows)
};

// Keys are Win32 virtual-key codes (VK_TAB 0x09, VK_RETURN 0x0D, VK_ESCAPE
// 0x1B, VK_SPACE 0x20, VK_END 0x23, VK_HOME 0x24, VK_LEFT..VK_DOWN
// 0x25..0x28, VK_F4 0x73, 'A'..'Z' as upper-case letters, '0'..'9').
enum Modifier : uint8_t {
    ModShift = 1,
    ModControl = 2,
    ModAlt = 4,
};

struct InputEvent {
    enum class Kind {
        MouseMove,
        ButtonDown,
        ButtonUp,
        KeyDown,  // repeats while held, with repeat set
        KeyUp,
        CloseRequest,  // the window manager's close gesture on a surface
        Exposed,       // the surface must be presented again
        FocusLost,     // the surface lost the keyboard (cancels drags, menus)
    };
    Kind kind = Kind::MouseMove;
    // For the mouse, the surface its window system reported the event on,
    // position in that surface's pixels (outside it while a button is
    // held); or 0, position in screen pixels, from a host without a window
    // manager: the core finds the window under it.  For keys, the surface
    // that had the keyboard (0: the core's active window).
    SurfaceId surface = 0;
    Point position;
    uint64_t timeMs = 0;    // when it happened, on the nowMs() clock
    int button = 0;         // 1 left, 2 middle, 3 right; every press is
                            // reported alike (the core counts the clicks)
    uint16_t key = 0;       // virtual-key code
    uint8_t modifiers = 0;  // Modifier bits held at the time
    bool repeat = false;
};

// One tone, whole: its length is the count of samples at the rate.
struct ToneSamples {
    uint32_t rate = 0;                 // frames per second, as toneRate answered
    std::span<const int16_t> samples;  // mono, signed 16-bit, full scale 32767
    uint32_t frequencyHz = 0;          // what was asked for: for the host's records
    // The length in milliseconds, rounded (exact for the lengths Beep is
    // given at any rate above 1 kHz).
    uint32_t lengthMs() const { return rate ? uint32_t((uint64_t(samples.size()) * 1000 + rate / 2) / rate) : 0; }
};

class Host {
public:
    virtual ~Host() = default;

    // ---- screen and surfaces ----
    virtual Rect screen() const = 0;
    virtual SurfaceId createSurface(const SurfaceOptions &options) = 0;
    virtual void destroySurface(SurfaceId surface) = 0;
    virtual void moveSurface(SurfaceId surface, Rect rect) = 0;
    virtual void showSurface(SurfaceId surface, bool shown) = 0;
    // The surface now shows frame.  damage lists the rects (surface pixels)
    // where it differs from the frame presented before: the host need put
    // only those on the screen.  It is the whole surface for a surface's
    // first frame, after its size changed and when it is shown again.
    virtual void present(SurfaceId surface, const DrawList &frame, const std::vector<Rect> &damage) = 0;
    // The surface of the active window: key events go to it from now on.
    // The core alone decides this; a host gives the keyboard to no surface
    // of its own accord (it only reports, with FocusLost, that the window
    // system took it away).
    virtual void giveKeyboard(SurfaceId surface) = 0;
    // Lines and borders are this many pixels thick (2 on a high-DPI screen).
    virtual int pixelScale() const = 0;
    // Whether the host shows each top-level window on a surface of its own,
    // placed and stacked by a window manager (raising follows from
    // giveKeyboard).  A host that answers false gets one screen-sized
    // surface, the desktop, into which the core composes every window where
    // it stands; its mouse events then name no surface.
    virtual bool showsEachWindow() const = 0;

    // ---- time and input ----
    virtual uint64_t nowMs() = 0;
    // The next input event, waiting at most until the absolute time
    // deadlineMs (forever without one).  False when the deadline passed
    // first.  Never polls: a host with nothing to report sleeps.
    virtual bool waitEvent(InputEvent &event, std::optional<uint64_t> deadlineMs) = 0;

    // ---- sound ----
    // The rate, in frames per second and above 0, the next tone is to be
    // made at: the rate the host's output plays, so that nothing between
    // the core and the speaker has to convert it.
    virtual uint32_t toneRate() = 0;
    // Plays the samples and returns once they have been heard.  Without an
    // audio device it waits out the same length in silence.
    virtual void playTone(const ToneSamples &tone) = 0;
};

// The host the core talks to; set once by the start-up code or a test.
Host &current();
void install(Host *host);

}  // namespace host
