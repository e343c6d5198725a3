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
    bool shown = false;
    bool destroyed = false;
    host::DrawList frame;
    int presents = 0;
    // The damage each present named, in the order they came.
    std::vector<std::vector<host::Rect>> damages;
};

// A tone as it was handed over: the frequency asked for, and the length
// and rate of the samples themselves.
struct ToneRecord {
    uint32_t frequency = 0;
    uint32_t lengthMs = 0;  // the samples' count at their rate
    uint64_t startMs = 0;
    uint32_t rate = 0;
    size_t frames = 0;
    int peak = 0;  // the largest magnitude among the samples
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
    void present(host::SurfaceId surface, const host::DrawList &frame, const std::vector<host::Rect> &damage) override;
    void giveKeyboard(host::SurfaceId surface) override;
    int pixelScale() const override { return scale_; }
    bool showsEachWindow() const override { return false; }
    uint64_t nowMs() override { return now_; }
    bool waitEvent(host::InputEvent &event, std::optional<uint64_t> deadlineMs) override;
    uint32_t toneRate() override { return toneRate_; }
    void playTone(const host::ToneSamples &tone) override;

    // ---- what was shown and sounded ----
    const std::vector<ToneRecord> &tones() const { return tones_; }
    // The one surface the core composes the desktop into, while shown; null
    // before the first window is shown and once the last has gone.
    const SurfaceRecord *desktop() const;
    host::SurfaceId keyboardSurface() const { return keyboard_; }

    // ---- pixels, as every host paints them ----
    // Before the program starts: lines, borders and the font this many
    // times as large.
    void setPixelScale(int scale) { scale_ = scale; }
    // The screen takes another size, as the one window a host's desktop is
    // composed into does when the user resizes it; the core sees it at its
    // next look (a host then reports the desktop's surface Exposed).
    void setScreen(host::Rect screen) { screen_ = screen; }
    // The rate toneRate answers (48 kHz unless the test asks for another).
    void setToneRate(uint32_t rate) { toneRate_ = rate; }
    // A draw list painted on a picture of this size (black where it paints
    // nothing), at the host's scale.
    host::Image pixels(const host::DrawList &frame, int width, int height) const;
    // The screen as shown: the desktop's last frame, black before there is
    // one.
    host::Image screenPixels() const;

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
    uint64_t now_ = 0;
    std::map<host::SurfaceId, SurfaceRecord> surfaces_;
    host::SurfaceId nextSurface_ = 1;
    host::SurfaceId keyboard_ = 0;
    std::deque<Pending> pending_;
    std::vector<ToneRecord> tones_;
    uint32_t toneRate_ = 48000;
    std::function<void()> yield_;
    bool stopping_ = false;
};

}  // namespace headless
