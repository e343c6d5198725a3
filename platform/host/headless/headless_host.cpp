// The headless host: host::Host for tests, with no display, no sound
// device and no real time.
//
//   Clock     virtual, starting at 0 ms.  Nothing sleeps: a tone moves the
//             clock on by its length, and advance(ms) lets time pass with
//             nothing happening (held buttons auto-repeat meanwhile).
//   Screen    no window manager: one surface, the desktop, into which the
//             core composes every window; the core finds the window under
//             the mouse itself.  What one window shows is the core's to
//             tell (winapi::pictureOf), not the host's.
//   Input     injected at screen positions (press, release, move, click,
//             doubleClick) or as keys (keyDown, keyUp, key).  Events are
//             queued and stamped with the virtual clock when the core
//             takes them: a mouse event in screen pixels, for no surface;
//             a key for the surface the core gave the keyboard (that of
//             the active window).  A double-click is two clicks at once.
//   Scale     1 unless the test asks for another (setPixelScale, before
//             the program starts).
//   Records   the surface (rect, title, shown, destroyed, its last draw
//             list, how often it was presented and the damage each present
//             named) and every tone
//             (the frequency asked for; the length, rate and peak of the
//             samples handed over; start on the virtual clock).  Tones
//             are asked for at 48 kHz.
//   Pixels    on request: the screen, or any draw list, painted by the
//             painter every host uses (host/raster), so they are the pixels
//             the other hosts show.
//
// Without a driver (see session.h) the host cannot wait for the test: a
// wait with a deadline moves the clock to it, one without ends the program
// by throwing headless::Stopped.

#include "host/headless/headless_host.h"

#include <algorithm>
#include <cstdlib>

#include "host/raster/raster.h"

namespace headless {

HeadlessHost::HeadlessHost(host::Rect screen) : screen_(screen) {}

// ---- surfaces ------------------------------------------------------------------

host::SurfaceId HeadlessHost::createSurface(const host::SurfaceOptions &options) {
    SurfaceRecord r;
    r.id = nextSurface_++;
    r.rect = options.rect;
    r.title = options.title;
    surfaces_[r.id] = r;
    return r.id;
}

void HeadlessHost::destroySurface(host::SurfaceId id) {
    auto it = surfaces_.find(id);
    if (it == surfaces_.end()) return;
    it->second.destroyed = true;
    it->second.shown = false;
    if (keyboard_ == id) keyboard_ = 0;
}

void HeadlessHost::moveSurface(host::SurfaceId id, host::Rect rect) {
    if (auto it = surfaces_.find(id); it != surfaces_.end() && !it->second.destroyed) it->second.rect = rect;
}

void HeadlessHost::showSurface(host::SurfaceId id, bool shown) {
    auto it = surfaces_.find(id);
    if (it == surfaces_.end() || it->second.destroyed) return;
    it->second.shown = shown;
}

void HeadlessHost::present(host::SurfaceId id, const host::DrawList &frame, const std::vector<host::Rect> &damage) {
    auto it = surfaces_.find(id);
    if (it == surfaces_.end() || it->second.destroyed) return;
    it->second.frame = frame;
    ++it->second.presents;
    it->second.damages.push_back(damage);
}

void HeadlessHost::giveKeyboard(host::SurfaceId id) {
    auto it = surfaces_.find(id);
    if (it != surfaces_.end() && !it->second.destroyed) keyboard_ = id;
}

const SurfaceRecord *HeadlessHost::desktop() const {
    for (const auto &[id, r] : surfaces_)
        if (r.shown) return &r;
    return nullptr;
}

// ---- pixels --------------------------------------------------------------------

host::Image HeadlessHost::pixels(const host::DrawList &frame, int width, int height) const {
    host::Image image;
    image.width = std::max(0, width);
    image.height = std::max(0, height);
    image.pixels.assign(size_t(image.width) * size_t(image.height), 0xFF000000u);
    host::raster::paint(host::raster::Canvas{image.pixels.data(), image.width, image.height, image.width}, frame,
                        scale_);
    return image;
}

host::Image HeadlessHost::screenPixels() const {
    const SurfaceRecord *shown = desktop();
    return shown ? pixels(shown->frame, shown->rect.width, shown->rect.height)
                 : pixels(host::DrawList{}, screen_.width, screen_.height);
}

// ---- input ---------------------------------------------------------------------

void HeadlessHost::press(host::Point screen, int button, uint8_t modifiers) {
    Pending p;
    p.event.kind = host::InputEvent::Kind::ButtonDown;
    p.event.button = button;
    p.event.modifiers = modifiers;
    p.screen = screen;
    pending_.push_back(p);
}

void HeadlessHost::release(host::Point screen, int button, uint8_t modifiers) {
    Pending p;
    p.event.kind = host::InputEvent::Kind::ButtonUp;
    p.event.button = button;
    p.event.modifiers = modifiers;
    p.screen = screen;
    pending_.push_back(p);
}

void HeadlessHost::move(host::Point screen, uint8_t modifiers) {
    Pending p;
    p.event.kind = host::InputEvent::Kind::MouseMove;
    p.event.modifiers = modifiers;
    p.screen = screen;
    pending_.push_back(p);
}

void HeadlessHost::click(host::Point screen, int button) {
    press(screen, button);
    release(screen, button);
}

void HeadlessHost::doubleClick(host::Point screen) {
    click(screen);
    click(screen);
}

void HeadlessHost::keyDown(uint16_t key, uint8_t modifiers, bool repeat) {
    Pending p;
    p.kind = Pending::Kind::Key;
    p.event.kind = host::InputEvent::Kind::KeyDown;
    p.event.key = key;
    p.event.modifiers = modifiers;
    p.event.repeat = repeat;
    pending_.push_back(p);
}

void HeadlessHost::keyUp(uint16_t key, uint8_t modifiers) {
    Pending p;
    p.kind = Pending::Kind::Key;
    p.event.kind = host::InputEvent::Kind::KeyUp;
    p.event.key = key;
    p.event.modifiers = modifiers;
    pending_.push_back(p);
}

void HeadlessHost::key(uint16_t key, uint8_t modifiers) {
    keyDown(key, modifiers);
    keyUp(key, modifiers);
}

void HeadlessHost::surfaceEvent(host::InputEvent::Kind kind, host::SurfaceId surface) {
    Pending p;
    p.kind = Pending::Kind::Surface;
    p.event.kind = kind;
    p.event.surface = surface;
    pending_.push_back(p);
}

void HeadlessHost::advance(uint64_t ms) {
    Pending p;
    p.kind = Pending::Kind::Wait;
    p.waitMs = ms;
    pending_.push_back(p);
}

std::optional<host::InputEvent> HeadlessHost::aim(const Pending &p) const {
    host::InputEvent ev = p.event;
    ev.timeMs = now_;
    switch (p.kind) {
    case Pending::Kind::Key:
        ev.surface = keyboard_;
        return ev;
    case Pending::Kind::Surface:
        return ev;
    case Pending::Kind::Wait:
        return std::nullopt;
    case Pending::Kind::Mouse:
        break;
    }
    ev.surface = 0;
    ev.position = p.screen;
    return ev;
}

// ---- time ----------------------------------------------------------------------

bool HeadlessHost::waitEvent(host::InputEvent &event, std::optional<uint64_t> deadlineMs) {
    for (;;) {
        if (stopping_) throw Stopped{};
        if (!pending_.empty()) {
            Pending &p = pending_.front();
            if (p.kind == Pending::Kind::Wait) {
                if (!p.until) p.until = now_ + p.waitMs;
                if (deadlineMs && *deadlineMs <= *p.until) {
                    now_ = std::max(now_, *deadlineMs);
                    return false;
                }
                now_ = std::max(now_, *p.until);
                pending_.pop_front();
                continue;
            }
            std::optional<host::InputEvent> aimed = aim(p);
            pending_.pop_front();
            if (aimed) {
                event = *aimed;
                return true;
            }
            continue;
        }
        if (deadlineMs && *deadlineMs <= now_) return false;
        if (!yield_) {
            if (!deadlineMs) throw Stopped{};
            now_ = *deadlineMs;
            return false;
        }
        yield_();
        if (stopping_) throw Stopped{};
        // The driver may have posted messages rather than input: let the
        // core look at its queues again.
        return false;
    }
}

void HeadlessHost::playTone(const host::ToneSamples &tone) {
    int peak = 0;
    for (const int16_t sample : tone.samples) peak = std::max(peak, std::abs(int(sample)));
    tones_.push_back(ToneRecord{tone.frequencyHz, tone.lengthMs(), now_, tone.rate, tone.samples.size(), peak});
    now_ += tone.lengthMs();
}

}  // namespace headless
