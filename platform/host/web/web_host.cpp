// The web host: the Win32 core in a browser page, one canvas as the screen.
//
// The page has no window manager, so the host asks for one surface only
// (showsEachWindow false): the desktop, the size of the canvas, into which
// the core composes every window and menu where it stands.  Its picture is
// kept in memory, painted in each frame's damaged rects by the painter
// every host uses (host/raster, text from the core's dialog font), and
// only those rects are put on the canvas, so the page shows the native
// build's very pixels.  The mouse is reported in canvas pixels, which are
// screen pixels, for no surface: the core finds the window under it; keys
// go to the core's active window.  A new size of the canvas (the browser's
// window resized) is reported as the desktop exposed: the core then places
// the windows on it anew and composes it again whole.
//
// The modal loops of the program (its message loop, dialog boxes, Beep)
// run as written: waitEvent and playTone sleep in the page (ASYNCIFY
// unwinds the stack and rewinds it when the page wakes it) until a DOM
// event, the deadline or the tone's end.  Nothing polls while idle.
//
// Scale: devicePixelRatio, rounded, 1 to 4; the canvas has one pixel per
// device pixel, so scale 2 on a 2x screen is crisp.
//
// Sound: Beep makes the tone's samples at the audio context's rate
// (toneRate), and the page plays them as one AudioBuffer.  Frames are
// painted only when the browser is about to draw (wz_paint), so a tone
// starts before the repaints of the press that sounds it.  Before the
// page's first user gesture browsers allow no sound: there is no context
// yet, and a tone is a silence of its length.

#include "host/web/web_host.h"

#include "host/raster/raster.h"
#include "host/web/page.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// The desktop's picture as last presented, width x height.
struct Desktop {
    SurfaceId id = 0;
    Rect rect;
    bool presented = false;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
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
    static constexpr uint32_t kRateWithoutSound = 48000;

    WebHost() : scale_(chooseScale()) { painter() = this; }
    ~WebHost() override {
        if (painter() == this) painter() = nullptr;
    }

    // The host the page's wz_paint paints for.
    static WebHost *&painter() {
        static WebHost *host = nullptr;
        return host;
    }

    // ---- screen and surfaces ----

    Rect screen() const override { return Rect{0, 0, wz_screen_width(), wz_screen_height()}; }

    // The core asks for the desktop alone; a surface asked for anew
    // replaces it.
    SurfaceId createSurface(const SurfaceOptions &options) override {
        desktop_ = Desktop{};
        unpainted_ = Unpainted{};
        desktop_.id = nextSurface_++;
        desktop_.rect = options.rect;
        return desktop_.id;
    }

    void destroySurface(SurfaceId id) override {
        if (id == desktop_.id) {
            desktop_ = Desktop{};
            unpainted_ = Unpainted{};
        }
    }

    void moveSurface(SurfaceId id, Rect rect) override {
        if (id == desktop_.id) desktop_.rect = rect;
    }

    // The canvas is always shown.
    void showSurface(SurfaceId, bool) override {}

    // Keys go to the core's active window; the page keeps the keyboard.
    void giveKeyboard(SurfaceId) override {}

    // Painted when the browser is about to draw its next frame (the page
    // calls wz_paint then): a press that sounds a note starts the tone
    // first, and the canvas shows the frame in the same browser frame it
    // would have shown it in anyway.
    void present(SurfaceId id, const DrawList &frame, const std::vector<Rect> &damage) override {
        if (id != desktop_.id) return;
        unpainted_.frame = frame;
        unpainted_.damage.insert(unpainted_.damage.end(), damage.begin(), damage.end());
        unpainted_.waiting = true;
        wz_paint_soon();
    }

    void paintUnpainted() {
        if (!unpainted_.waiting || !desktop_.id) return;
        paint(unpainted_.frame, unpainted_.damage);
        unpainted_.damage.clear();
        unpainted_.waiting = false;
    }

    int pixelScale() const override { return scale_; }

    bool showsEachWindow() const override { return false; }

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

    // Without a context any rate will do: the tone is a silence.
    uint32_t toneRate() override {
        const int rate = wz_audio_rate();
        return rate > 0 ? uint32_t(rate) : kRateWithoutSound;
    }

    void playTone(const ToneSamples &tone) override {
        if (tone.samples.empty() || tone.rate == 0) return;
        const double lengthMs = double(tone.samples.size()) * 1000.0 / double(tone.rate);
        if (wz_audio_rate() <= 0) {
            wz_sleep(lengthMs);
            return;
        }
        // Web Audio's samples are floats; full scale is 32767 both ways.
        samples_.resize(tone.samples.size());
        std::transform(tone.samples.begin(), tone.samples.end(), samples_.begin(),
                       [](int16_t sample) { return float(sample) / 32767.0f; });
        if (wz_start_samples(samples_.data(), int(samples_.size()), int(tone.rate)))
            wz_wait_tone();
        else
            wz_sleep(lengthMs);
    }

private:
    // The frame last presented, and every rect damaged since the canvas was
    // last painted.
    struct Unpainted {
        DrawList frame;
        std::vector<Rect> damage;
        bool waiting = false;
    };

    static int chooseScale() { return std::clamp(int(std::lround(wz_device_pixel_ratio())), 1, 4); }

    // The desktop's picture, painted in the damaged rects (all of it when
    // it has none of the right size yet), and each rect's pixels put on the
    // canvas (as RGBA bytes, the canvas's own layout).
    void paint(const DrawList &frame, const std::vector<Rect> &damage) {
        Desktop &d = desktop_;
        const int width = std::max(1, d.rect.width), height = std::max(1, d.rect.height);
        const Rect whole{0, 0, width, height};
        const bool kept = d.presented && d.width == width && d.height == height;
        if (!kept) {
            d.width = width;
            d.height = height;
            d.pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
        }
        d.presented = true;
        for (const Rect &region : kept ? damage : std::vector<Rect>{whole}) {
            const int left = std::max(0, region.x), top = std::max(0, region.y);
            const int right = std::min(width, region.x + region.width);
            const int bottom = std::min(height, region.y + region.height);
            if (right <= left || bottom <= top) continue;
            const Rect clipped{left, top, right - left, bottom - top};
            raster::paint(raster::Canvas{d.pixels.data(), width, height, width}, frame, scale_, &clipped);
            rgba_.resize(size_t(clipped.width) * size_t(clipped.height) * 4);
            uint8_t *out = rgba_.data();
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const uint32_t pixel = d.pixels[size_t(y) * size_t(width) + size_t(x)];
                    *out++ = uint8_t(pixel >> 16);
                    *out++ = uint8_t(pixel >> 8);
                    *out++ = uint8_t(pixel);
                    *out++ = 255;
                }
            wz_screen_pixels(rgba_.data(), left, top, clipped.width, clipped.height);
        }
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
            return out.key != 0 && desktop_.id != 0;
        case PageFocusLost:
            out.kind = InputEvent::Kind::FocusLost;
            out.surface = desktop_.id;
            return out.surface != 0;
        case PageResized:
            out.kind = InputEvent::Kind::Exposed;
            out.surface = desktop_.id;
            return out.surface != 0;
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
    Desktop desktop_;
    SurfaceId nextSurface_ = 1;
    std::vector<uint8_t> rgba_;  // what goes to the page, reused
    std::vector<float> samples_;
    Unpainted unpainted_;
};

}  // namespace

std::unique_ptr<Host> create() { return std::make_unique<WebHost>(); }

}  // namespace host::web

extern "C" EMSCRIPTEN_KEEPALIVE void wz_paint() {
    if (host::web::WebHost *host = host::web::WebHost::painter()) host->paintUnpainted();
}
