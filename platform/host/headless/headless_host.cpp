// The headless host: host::Host for tests, with no display, no sound
// device and no real time.
//
//   Clock     virtual, starting at 0 ms.  Nothing sleeps: a tone moves the
//             clock on by its length, and advance(ms) lets time pass with
//             nothing happening (held buttons auto-repeat meanwhile).
//   Screen    no window manager: the surfaces are shown in the order the
//             core stacks them, and the core finds the window under the
//             mouse itself.
//   Input     injected at screen positions (press, release, move, click,
//             doubleClick) or as keys (keyDown, keyUp, key).  Events are
//             queued and stamped with the virtual clock when the core
//             takes them: a mouse event in screen pixels, for no surface;
//             a key for the surface the core gave the keyboard (that of
//             the active window).  A double-click is two clicks at once.
//   Font      fixed metrics: height 13, ascent 10, average width 6 (as the
//             platform's dialog font has); text widths are 7 pixels for
//             capitals, 3 for blanks and narrow letters and punctuation,
//             5 for the rest, so lines measure about as the real font does.
//   Records   every surface (rect, title, popup, shown, destroyed, its last
//             draw list, how often it was presented) and every tone
//             (frequency, length, start on the virtual clock).
//
// Without a driver (see session.h) the host cannot wait for the test: a
// wait with a deadline moves the clock to it, one without ends the program
// by throwing headless::Stopped.

#include "host/headless/headless_host.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace headless {

namespace {

int charWidth(unsigned char c) {
    if (std::isupper(c) || c == 'm' || c == 'w') return 7;
    if (c == ' ' || std::strchr("il.,:;'!|", c)) return 3;
    return 5;
}

}  // namespace

HeadlessHost::HeadlessHost(host::Rect screen) : screen_(screen) {}

// ---- surfaces ------------------------------------------------------------------

host::SurfaceId HeadlessHost::createSurface(const host::SurfaceOptions &options) {
    SurfaceRecord r;
    r.id = nextSurface_++;
    r.rect = options.rect;
    r.title = options.title;
    r.popup = options.popup;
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

void HeadlessHost::present(host::SurfaceId id, const host::DrawList &frame) {
    auto it = surfaces_.find(id);
    if (it == surfaces_.end() || it->second.destroyed) return;
    it->second.frame = frame;
    ++it->second.presents;
}

void HeadlessHost::giveKeyboard(host::SurfaceId id) {
    auto it = surfaces_.find(id);
    if (it != surfaces_.end() && !it->second.destroyed && !it->second.popup) keyboard_ = id;
}

const SurfaceRecord *HeadlessHost::surface(host::SurfaceId id) const {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : &it->second;
}

std::vector<const SurfaceRecord *> HeadlessHost::shownSurfaces() const {
    std::vector<const SurfaceRecord *> list;
    for (host::SurfaceId id : stack_)
        if (const SurfaceRecord *r = surface(id); r && r->shown) list.push_back(r);
    // Shown a moment before the core stacks them again: on top.
    for (const auto &[id, r] : surfaces_)
        if (r.shown && std::find(stack_.begin(), stack_.end(), id) == stack_.end()) list.push_back(&r);
    return list;
}

const SurfaceRecord *HeadlessHost::shownSurfaceTitled(std::string_view title) const {
    for (const SurfaceRecord *r : shownSurfaces())
        if (r->title == title) return r;
    return nullptr;
}

const SurfaceRecord *HeadlessHost::openPopup() const {
    const SurfaceRecord *found = nullptr;
    for (const SurfaceRecord *r : shownSurfaces())
        if (r->popup) found = r;
    return found;
}

// ---- text ----------------------------------------------------------------------

host::FontMetrics HeadlessHost::fontMetrics() const { return host::FontMetrics{13, 10, 6}; }

int HeadlessHost::textWidth(std::string_view text) const {
    int width = 0;
    for (char c : text) width += charWidth(static_cast<unsigned char>(c));
    return width;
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

void HeadlessHost::playTone(uint32_t frequencyHz, uint32_t lengthMs) {
    tones_.push_back(ToneRecord{frequencyHz, lengthMs, now_});
    now_ += lengthMs;
}

}  // namespace headless
