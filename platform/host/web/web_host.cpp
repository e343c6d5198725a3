// The web host: the Win32 core in a browser page, one canvas as the screen.
//
// Surfaces are pictures on that canvas.  Each keeps its own offscreen
// picture, painted from its draw list when presented by the painter every
// host uses (host/raster, text from the core's dialog font), so the page
// shows the native build's very pixels; the page then composes the desktop
// colour and the shown surfaces where the core placed them, lowest first in
// the order the core stacked them.  The page has no window manager: the
// mouse is reported in canvas pixels, which are screen pixels, for the core
// to find the window under it; keys go to the core's active window.
//
// The modal loops of the program (its message loop, dialog boxes, Beep)
// run as written: waitEvent and playTone sleep in the page (ASYNCIFY
// unwinds the stack and rewinds it when the page wakes it) until a DOM
// event, the deadline or the tone's end.  Nothing polls while idle.
//
// Scale: devicePixelRatio, rounded, 1 to 4; the canvas has one pixel per
// device pixel, so scale 2 on a 2x screen is crisp.
//
// Sound: the tone's samples come from host/tone (the same code as the
// native host), rendered at the audio context's rate and scheduled as one
// buffer.  Before the page's first user gesture browsers allow no sound,
// and a tone is a silence of its length.

#include "host/web/web_host.h"

#include "host/raster/raster.h"
#include "host/tone/tone.h"
#include "host/web/page.h"
#include "host/web/utf8.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace host::web {

namespace {

// What the page writes into wz_wait_event's out[8]:
//   kind, x, y, button (0 left, 1 middle, 2 right), key code, modifiers,
//   repeat, the time it happened (ms on the emscripten_get_now clock).
//   Mouse positions are canvas pixels.
enum PageEvent : int32_t {
    PageMouseMove = 1,
    PageButtonDown = 2,
    PageButtonUp = 3,
    PageKeyDown = 4,
    PageKeyUp = 5,
    PageFocusLost = 6,
    PageResized = 7,
};

struct Surface {
    Rect rect;
    bool popup = false;
    bool shown = false;
    // The picture as last presented: lastFrame painted, width x height.
    bool presented = false;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    DrawList lastFrame;
};

// The Win32 virtual key of a DOM keyCode (which browsers give in the same
// numbering), or 0 for a key the core has no use for.
uint16_t virtualKey(int code) {
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return uint16_t(code);
    if (code >= 0x70 && code <= 0x7B) return uint16_t(code);  // F1..F12
    switch (code) {
    case 0x08:
    case 0x09:
    case 0x0D:
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x1B:
    case 0x20:
    case 0x21:
    case 0x22:
    case 0x23:
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
    case 0x28:
    case 0x2D:
    case 0x2E:
    case 0x5D:
        return uint16_t(code);
    default:
        return 0;
    }
}

class WebHost final : public Host {
public:
    WebHost() : scale_(chooseScale()) {}

    // ---- screen and surfaces ----

    Rect screen() const override { return Rect{0, 0, wz_screen_width(), wz_screen_height()}; }

    SurfaceId createSurface(const SurfaceOptions &options) override {
        const SurfaceId id = nextSurface_++;
        Surface &surface = surfaces_[id];
        surface.rect = options.rect;
        surface.popup = options.popup;
        wz_surface_named(id, utf8Of(options.title).c_str());
        return id;
    }

    void destroySurface(SurfaceId id) override {
        auto it = surfaces_.find(id);
        if (it == surfaces_.end()) return;
        const bool shown = it->second.shown;
        surfaces_.erase(it);
        wz_surface_destroy(id);
        if (keyboard_ == id) keyboard_ = 0;
        if (shown) compose();
    }

    void moveSurface(SurfaceId id, Rect rect) override {
        Surface *surface = find(id);
        if (!surface) return;
        surface->rect = rect;
        if (surface->shown) compose();
    }

    void showSurface(SurfaceId id, bool shown) override {
        Surface *surface = find(id);
        if (!surface || surface->shown == shown) return;
        surface->shown = shown;
        compose();
    }

    void giveKeyboard(SurfaceId id) override {
        Surface *surface = find(id);
        if (!surface || surface->popup) return;
        keyboard_ = id;
    }

    void stackSurfaces(const std::vector<SurfaceId> &lowestFirst) override {
        stack_ = lowestFirst;
        compose();
    }

    void present(SurfaceId id, const DrawList &frame) override {
        Surface *surface = find(id);
        if (!surface) return;
        paint(id, *surface, frame);
        if (surface->shown) compose();
    }

    int pixelScale() const override { return scale_; }

    // The page composes the surfaces on its canvas itself.
    bool showsEachWindow() const override { return true; }

    // ---- time and input ----

    uint64_t nowMs() override { return uint64_t(emscripten_get_now()); }

    bool waitEvent(InputEvent &event, std::optional<uint64_t> deadlineMs) override {
        for (;;) {
            double timeout = -1;
            if (deadlineMs) {
                const uint64_t now = nowMs();
                if (now >= *deadlineMs) return false;
                timeout = double(*deadlineMs - now);
            }
            int32_t raw[8] = {};
            if (!wz_wait_event(raw, timeout)) {
                if (deadlineMs && nowMs() >= *deadlineMs) return false;
                continue;
            }
            if (translate(raw, event)) return true;
        }
    }

    // ---- sound ----

    void playTone(uint32_t frequencyHz, uint32_t lengthMs) override {
        if (lengthMs == 0) return;
        const int rate = wz_audio_rate();
        if (rate <= 0) {
            wz_sleep(double(lengthMs));
            return;
        }
        const tone::Tone note = tone::make(frequencyHz, lengthMs, uint32_t(rate));
        if (note.frames == 0) return;
        samples_.resize(note.frames);
        for (uint32_t i = 0; i < note.frames; ++i) samples_[i] = float(tone::sample(note, i));
        wz_play_samples(samples_.data(), int(note.frames), rate);
    }

private:
    static int chooseScale() { return std::clamp(int(std::lround(wz_device_pixel_ratio())), 1, 4); }

    Surface *find(SurfaceId id) {
        auto it = surfaces_.find(id);
        return it == surfaces_.end() ? nullptr : &it->second;
    }

    // The shown surfaces in the core's order.
    void compose() {
        std::vector<int32_t> placed;
        for (SurfaceId id : stack_) {
            const Surface *surface = find(id);
            if (!surface || !surface->shown) continue;
            placed.push_back(int32_t(id));
            placed.push_back(surface->rect.x);
            placed.push_back(surface->rect.y);
        }
        wz_compose(placed.data(), int(placed.size() / 3));
    }

    // The surface's picture, painted where the frame differs from the last
    // one, and those pixels handed to the page (as RGBA bytes, the
    // canvas's own layout).
    void paint(SurfaceId id, Surface &surface, const DrawList &frame) {
        const int width = std::max(1, surface.rect.width), height = std::max(1, surface.rect.height);
        const Rect whole{0, 0, width, height};
        const bool kept = surface.presented && surface.width == width && surface.height == height;
        if (!kept) {
            surface.width = width;
            surface.height = height;
            surface.pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
        }
        const Rect region = kept ? raster::changedRegion(surface.lastFrame, frame, whole) : whole;
        surface.lastFrame = frame;
        surface.presented = true;
        if (region.width <= 0 || region.height <= 0) return;
        raster::paint(raster::Canvas{surface.pixels.data(), width, height, width}, frame, scale_, &region);
        const Rect r{std::max(0, region.x), std::max(0, region.y), 0, 0};
        const int right = std::min(width, region.x + region.width), bottom = std::min(height, region.y + region.height);
        if (right <= r.x || bottom <= r.y) return;
        rgba_.resize(size_t(right - r.x) * size_t(bottom - r.y) * 4);
        uint8_t *out = rgba_.data();
        for (int y = r.y; y < bottom; ++y)
            for (int x = r.x; x < right; ++x) {
                const uint32_t pixel = surface.pixels[size_t(y) * size_t(width) + size_t(x)];
                *out++ = uint8_t(pixel >> 16);
                *out++ = uint8_t(pixel >> 8);
                *out++ = uint8_t(pixel);
                *out++ = 255;
            }
        wz_surface_pixels(id, width, height, rgba_.data(), r.x, r.y, right - r.x, bottom - r.y);
    }

    bool translate(const int32_t raw[8], InputEvent &out) {
        out = InputEvent{};
        out.modifiers = uint8_t(raw[5]);
        out.timeMs = uint64_t(std::max(0, raw[7]));
        switch (raw[0]) {
        case PageMouseMove:
        case PageButtonDown:
        case PageButtonUp:
            return translateMouse(raw, out);
        case PageKeyDown:
        case PageKeyUp:
            out.kind = raw[0] == PageKeyDown ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            out.key = virtualKey(raw[4]);
            out.repeat = raw[6] != 0;
            out.surface = keyboard_;
            return out.key != 0 && out.surface != 0;
        case PageFocusLost:
            out.kind = InputEvent::Kind::FocusLost;
            out.surface = keyboard_;
            return out.surface != 0;
        case PageResized:
            // Woken, the core finds the screen's new size (screen_change.cpp).
            compose();
            out.kind = InputEvent::Kind::Exposed;
            out.surface = 0;
            return true;
        default:
            return false;
        }
    }

    // The mouse in screen pixels, for no surface: the core finds the window.
    static bool translateMouse(const int32_t raw[8], InputEvent &out) {
        const int button = raw[3] == 0 ? 1 : raw[3] == 1 ? 2 : raw[3] == 2 ? 3 : 0;
        if (raw[0] == PageMouseMove) {
            out.kind = InputEvent::Kind::MouseMove;
        } else {
            if (!button) return false;
            out.kind = raw[0] == PageButtonDown ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
            out.button = button;
        }
        out.surface = 0;
        out.position = Point{raw[1], raw[2]};
        return true;
    }

    int scale_;
    std::map<SurfaceId, Surface> surfaces_;
    SurfaceId nextSurface_ = 1;
    std::vector<SurfaceId> stack_;  // the core's order, lowest first
    SurfaceId keyboard_ = 0;        // the core's choice, see giveKeyboard
    std::vector<uint8_t> rgba_;     // what goes to the page, reused
    std::vector<float> samples_;
};

}  // namespace

std::unique_ptr<Host> create() { return std::make_unique<WebHost>(); }

}  // namespace host::web
