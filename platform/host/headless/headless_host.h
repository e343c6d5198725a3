// The headless host for tests (headless_host.cpp): no display, no sound
// device, a virtual clock, injected input and a record of what was shown
// and sounded.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace headless {

// Thrown out of waitEvent to end a program that still runs when its test
// is over.
struct Stopped {};

struct SurfaceRecord {
    host::SurfaceId id = 0;
    host::Rect rect;
    std::string title;
    bool popup = false;
    bool shown = false;
    bool destroyed = false;
    host::DrawList frame;
    int presents = 0;
};

struct ToneRecord {
    uint32_t frequency = 0;
    uint32_t lengthMs = 0;
    uint64_t startMs = 0;
};

class HeadlessHost final : public host::Host {
public:
    explicit HeadlessHost(host::Rect screen = host::Rect{0, 0, 1024, 768});

    // ---- host::Host ----
    host::Rect screen() const override { return screen_; }
    host::SurfaceId createSurface(const host::SurfaceOptions &options) override;
    void destroySurface(host::SurfaceId surface) override;
    void moveSurface(host::SurfaceId surface, host::Rect rect) override;
    void showSurface(host::SurfaceId surface, bool shown) override;
    void present(host::SurfaceId surface, const host::DrawList &frame) override;
    void giveKeyboard(host::SurfaceId surface) override;
    int pixelScale() const override { return scale_; }
    bool showsEachWindow() const override { return !oneSurface_; }
    void stackSurfaces(const std::vector<host::SurfaceId> &lowestFirst) override { stack_ = lowestFirst; }
    uint64_t nowMs() override { return now_; }
    bool waitEvent(host::InputEvent &event, std::optional<uint64_t> deadlineMs) override;
    void playTone(uint32_t frequencyHz, uint32_t lengthMs) override;

    // ---- what was shown and sounded ----
    const std::vector<ToneRecord> &tones() const { return tones_; }
    const SurfaceRecord *surface(host::SurfaceId id) const;
    // Shown surfaces, lowest first, as the core stacked them.
    std::vector<const SurfaceRecord *> shownSurfaces() const;
    const SurfaceRecord *shownSurfaceTitled(std::string_view title) const;
    // The uppermost shown popup (an open menu), or null.
    const SurfaceRecord *openPopup() const;
    host::SurfaceId keyboardSurface() const { return keyboard_; }

    // ---- pixels, as every host paints them ----
    // Before the program starts: lines, borders and the font this many
    // times as large.
    void setPixelScale(int scale) { scale_ = scale; }
    // The screen resized (a phone turned): the core follows at the next
    // input it waits for.
    void setScreen(host::Rect screen) { screen_ = screen; }
    // Before the program starts: one screen-sized surface that the core
    // composes every window into, as on a host that wants only one.
    void setOneSurface(bool one) { oneSurface_ = one; }
    // The surface's last frame, painted.
    host::Image pixels(const SurfaceRecord &surface) const;
    // The screen: the background, and the shown surfaces, lowest first,
    // where they stand.
    host::Image screenPixels(host::Color background) const;

    // ---- input, queued for the core ----
    void press(host::Point screen, int button = 1, uint8_t modifiers = 0);
    void release(host::Point screen, int button = 1, uint8_t modifiers = 0);
    void move(host::Point screen, uint8_t modifiers = 0);
    void click(host::Point screen, int button = 1);
    void doubleClick(host::Point screen);
    void keyDown(uint16_t key, uint8_t modifiers = 0, bool repeat = false);
    void keyUp(uint16_t key, uint8_t modifiers = 0);
    void key(uint16_t key, uint8_t modifiers = 0);
    void surfaceEvent(host::InputEvent::Kind kind, host::SurfaceId surface);
    void advance(uint64_t ms);
    bool inputPending() const { return !pending_.empty(); }

    // ---- hand-over to a driver ----
    // Called (on the program's thread) whenever the core would wait with
    // no input left; returns when the driver lets the program go on.
    void setYield(std::function<void()> yield) { yield_ = std::move(yield); }
    // Makes the next wait throw Stopped.
    void stop() { stopping_ = true; }

private:
    struct Pending {
        enum class Kind { Mouse, Key, Surface, Wait } kind = Kind::Mouse;
        host::InputEvent event;
        host::Point screen;
        uint64_t waitMs = 0;
        std::optional<uint64_t> until;
    };

    std::optional<host::InputEvent> aim(const Pending &pending) const;

    host::Rect screen_;
    int scale_ = 1;
    bool oneSurface_ = false;
    uint64_t now_ = 0;
    std::map<host::SurfaceId, SurfaceRecord> surfaces_;
    host::SurfaceId nextSurface_ = 1;
    std::vector<host::SurfaceId> stack_;  // the core's order, lowest first
    host::SurfaceId keyboard_ = 0;
    std::deque<Pending> pending_;
    std::vector<ToneRecord> tones_;
    std::function<void()> yield_;
    bool stopping_ = false;
};

}  // namespace headless
