// The SDL2 host: the Win32 core on a real desktop (X11, else Wayland).
//
// Each host surface is a borderless SDL window placed where the core says,
// drawn in software through its window surface: the core paints every
// frame itself, caption bars included, so the program looks the same under
// any window manager or none.  Popup menus are popup-menu windows above
// the rest, without a task-bar entry.  The keyboard goes to the surface
// the core names (giveKeyboard, the active window's), and a menu shown
// meanwhile leaves it there.
//
// The framebuffer hint is set before SDL starts: without it SDL backs window
// surfaces with the GL stack, ten times the memory and start-up time.
//
// Environment: WHEEZLE_SCALE=N (1..4) sets the pixel scale; otherwise it is
// the display's DPI / 96, rounded.  WHEEZLE_HOST_INFO=1 prints the font,
// scale and audio device chosen on stderr.  SDL's own variables apply
// (SDL_VIDEODRIVER, SDL_AUDIODRIVER, ...).
//
// Sound starts when the program first waits for input, so that connecting
// to a sound server does not hold up the first frame.
//
// Missing pieces: no display makes create() fail with a one-line reason;
// no audio makes every tone a silence of its length.

#include "host/sdl/sdl_host.h"

#include "host/sdl/font.h"
#include "host/sdl/keys.h"
#include "host/sdl/raster.h"
#include "host/sdl/tone_output.h"
#include "host/sdl/x11_wait.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <poll.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

namespace host::sdl {

namespace {

struct Surface {
    SDL_Window *window = nullptr;
    Rect rect;
    bool popup = false;
    bool shown = false;
    bool presented = false;         // the window surface holds lastFrame
    SDL_Surface *pixels = nullptr;  // the window surface lastFrame is in
    DrawList lastFrame;
};

// Win32's double-click rectangle is 4 pixels wide around the first click.
constexpr int kDoubleClickRadius = 2;

bool startVideo(std::string &error) {
    // Either desktop, never a console takeover (kmsdrm) or an invisible
    // driver: without a display the program should say so and stop.
    if (std::getenv("SDL_VIDEODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    for (const char *driver : {"x11", "wayland"}) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
    error = "cannot open a window: no X11 or Wayland display (DISPLAY and WAYLAND_DISPLAY)";
    return false;
}

int chooseScale() {
    if (const char *forced = std::getenv("WHEEZLE_SCALE")) {
        const int scale = std::atoi(forced);
        if (scale >= 1 && scale <= 4) return scale;
    }
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi >= 48 && dpi <= 480)
        return std::clamp(int(std::lround(dpi / 96.0f)), 1, 4);
    return 1;
}

class SdlHost final : public Host {
public:
    SdlHost(int scale, std::unique_ptr<DialogFont> font, bool info)
        : scale_(scale), font_(std::move(font)), info_(info) {}

    ~SdlHost() override {
        for (auto &[id, surface] : surfaces_) SDL_DestroyWindow(surface.window);
        surfaces_.clear();
        tones_.reset();
        font_.reset();
        TTF_Quit();
        SDL_Quit();
    }

    // ---- screen and surfaces ----

    Rect screen() const override {
        SDL_Rect r{0, 0, 640, 480};
        SDL_GetDisplayBounds(0, &r);
        return Rect{r.x, r.y, r.w, r.h};
    }

    SurfaceId createSurface(const SurfaceOptions &options) override {
        Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
        if (options.popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
        SDL_Window *window = SDL_CreateWindow(options.title.c_str(), options.rect.x, options.rect.y,
                                              std::max(1, options.rect.width), std::max(1, options.rect.height), flags);
        if (!window) return 0;
        if (options.icon) {
            if (SDL_Surface *icon = surfaceOf(*options.icon)) {
                SDL_SetWindowIcon(window, icon);
                SDL_FreeSurface(icon);
            }
        }
        if (xConnection_ < 0) xConnection_ = x11ConnectionOf(window);
        const SurfaceId id = SDL_GetWindowID(window);
        Surface &surface = surfaces_[id];
        surface.window = window;
        surface.rect = options.rect;
        surface.popup = options.popup;
        return id;
    }

    void destroySurface(SurfaceId id) override {
        auto it = surfaces_.find(id);
        if (it == surfaces_.end()) return;
        SDL_DestroyWindow(it->second.window);
        surfaces_.erase(it);
        if (keyboard_ == id) keyboard_ = 0;
    }

    void moveSurface(SurfaceId id, Rect rect) override {
        Surface *surface = find(id);
        if (!surface) return;
        SDL_SetWindowPosition(surface->window, rect.x, rect.y);
        if (rect.width != surface->rect.width || rect.height != surface->rect.height)
            SDL_SetWindowSize(surface->window, std::max(1, rect.width), std::max(1, rect.height));
        surface->rect = rect;
    }

    void showSurface(SurfaceId id, bool shown) override {
        Surface *surface = find(id);
        if (!surface || surface->shown == shown) return;
        surface->shown = shown;
        if (!shown) {
            SDL_HideWindow(surface->window);
            return;
        }
        SDL_ShowWindow(surface->window);
        reshow(*surface);
        if (!surface->popup) {
            SDL_RaiseWindow(surface->window);
        } else if (Surface *owner = find(keyboard_)) {
            // Without a window manager SDL gives every window it maps the
            // keyboard; a menu must leave it with its owner, as it does
            // under a window manager.
            SDL_SetWindowInputFocus(owner->window);
        }
    }

    void giveKeyboard(SurfaceId id) override {
        Surface *surface = find(id);
        if (!surface) return;
        keyboard_ = id;
        SDL_RaiseWindow(surface->window);
        SDL_SetWindowInputFocus(surface->window);
    }

    void present(SurfaceId id, const DrawList &frame) override {
        Surface *surface = find(id);
        if (!surface) return;
        SDL_Surface *pixels = SDL_GetWindowSurface(surface->window);
        if (!pixels) return;
        const Rect whole{0, 0, pixels->w, pixels->h};
        // A new or resized window surface holds nothing of the last frame.
        const bool kept = surface->presented && surface->pixels == pixels;
        const Rect region = kept ? changedRegion(surface->lastFrame, frame, whole) : whole;
        if (region.width > 0 && region.height > 0) {
            paint(pixels, frame, *font_, &region);
            const SDL_Rect update{region.x, region.y, region.width, region.height};
            SDL_UpdateWindowSurfaceRects(surface->window, &update, 1);
        }
        surface->lastFrame = frame;
        surface->pixels = pixels;
        surface->presented = true;
    }

    int pixelScale() const override { return scale_; }

    // ---- text ----

    FontMetrics fontMetrics() const override { return font_->metrics(); }
    int textWidth(std::string_view text) const override { return font_->width(text); }

    // ---- time and input ----

    uint64_t nowMs() override { return SDL_GetTicks64(); }

    bool waitEvent(InputEvent &event, std::optional<uint64_t> deadlineMs) override {
        startAudio();
        for (;;) {
            std::optional<uint64_t> wake = deadlineMs;
            if (const std::optional<uint64_t> close = tones_->closeDeadline())
                wake = wake ? std::min(*wake, *close) : *close;
            SDL_Event e;
            if (nextEvent(e, wake)) {
                if (translate(e, event)) return true;
                continue;
            }
            const uint64_t now = nowMs();
            tones_->closeIfIdle(now);
            if (deadlineMs && now >= *deadlineMs) return false;
        }
    }

    // ---- sound ----

    void playTone(uint32_t frequencyHz, uint32_t lengthMs) override {
        startAudio();
        tones_->play(frequencyHz, lengthMs);
    }

private:
    // Once the program first waits, whatever it showed first is on the
    // screen: the sound server's connection no longer delays it.
    void startAudio() {
        if (audioStarted_) return;
        audioStarted_ = true;
        tones_->start();
        if (info_) std::fprintf(stderr, "host: audio %s\n", tones_->driver());
    }

    // The next SDL event, or false once wakeMs has passed.
    bool nextEvent(SDL_Event &e, std::optional<uint64_t> wakeMs) {
        if (xConnection_ < 0) {
            if (!wakeMs) return SDL_WaitEvent(&e) == 1;
            const uint64_t now = nowMs();
            const uint64_t left = *wakeMs > now ? *wakeMs - now : 0;
            return SDL_WaitEventTimeout(&e, int(std::min<uint64_t>(left, INT_MAX))) == 1;
        }
        for (;;) {
            // Nothing may touch Xlib between the pump and the poll, or
            // events read in between would wait in Xlib's queue unseen.
            SDL_PumpEvents();
            if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) return true;
            int timeout = -1;
            if (wakeMs) {
                const uint64_t now = nowMs();
                if (now >= *wakeMs) return false;
                timeout = int(std::min<uint64_t>(*wakeMs - now, INT_MAX));
            }
            pollfd connection{xConnection_, POLLIN, 0};
            poll(&connection, 1, timeout);
        }
    }

    Surface *find(SurfaceId id) {
        auto it = surfaces_.find(id);
        return it == surfaces_.end() ? nullptr : &it->second;
    }

    // The X server keeps no copy of a window's pixels: a frame presented
    // before the window was mapped, or one uncovered again, is put back
    // from the window surface at once, without waiting for the core.
    void reshow(Surface &surface) {
        if (surface.presented) SDL_UpdateWindowSurface(surface.window);
    }

    // The SDL event as the core's input event; false for one the core has
    // no use for.
    bool translate(const SDL_Event &e, InputEvent &out) {
        out = InputEvent{};
        switch (e.type) {
        case SDL_MOUSEMOTION:
            out.kind = InputEvent::Kind::MouseMove;
            out.surface = e.motion.windowID;
            out.position = Point{e.motion.x, e.motion.y};
            return withHeldModifiers(out);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return translateButton(e.button, out) && withHeldModifiers(out);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return translateKey(e.key, out);
        case SDL_WINDOWEVENT:
            return translateWindowEvent(e.window, out);
        default:
            return false;
        }
    }

    static bool withHeldModifiers(InputEvent &out) {
        out.modifiers = modifierBits(uint16_t(SDL_GetModState()));
        return out.surface != 0;
    }

    bool translateButton(const SDL_MouseButtonEvent &button, InputEvent &out) {
        if (button.button < SDL_BUTTON_LEFT || button.button > SDL_BUTTON_RIGHT) return false;
        const bool down = button.type == SDL_MOUSEBUTTONDOWN;
        out.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        out.surface = button.windowID;
        out.position = Point{button.x, button.y};
        out.button = button.button;
        // A third press is a plain press again, as on Win32.
        out.clicks = down && button.clicks % 2 == 0 ? 2 : 1;
        holdMouse(button.button, down);
        return true;
    }

    static bool translateKey(const SDL_KeyboardEvent &key, InputEvent &out) {
        out.key = virtualKey(key.keysym);
        if (!out.key) return false;
        out.kind = key.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        out.surface = key.windowID;
        out.repeat = key.repeat != 0;
        out.modifiers = modifierBits(key.keysym.mod);
        return out.surface != 0;
    }

    bool translateWindowEvent(const SDL_WindowEvent &window, InputEvent &out) {
        out.surface = window.windowID;
        switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.kind = InputEvent::Kind::CloseRequest;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            if (Surface *surface = find(window.windowID)) reshow(*surface);
            out.kind = InputEvent::Kind::Exposed;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            // Only a loss that lasts: a menu shown without a window
            // manager takes the keyboard for a moment and hands it back.
            const Surface *surface = find(window.windowID);
            if (!surface || surface->popup || SDL_GetKeyboardFocus() == surface->window) return false;
            out.kind = InputEvent::Kind::FocusLost;
            return true;
        }
        default:
            return false;
        }
    }

    // While a button is held the pointer belongs to the surface it went down
    // on, so that drags beyond it keep reporting.
    void holdMouse(int button, bool down) {
        const unsigned bit = 1u << button;
        const unsigned before = buttonsHeld_;
        buttonsHeld_ = down ? buttonsHeld_ | bit : buttonsHeld_ & ~bit;
        if (!before && buttonsHeld_)
            SDL_CaptureMouse(SDL_TRUE);
        else if (before && !buttonsHeld_)
            SDL_CaptureMouse(SDL_FALSE);
    }

    int scale_;
    std::unique_ptr<DialogFont> font_;
    bool info_;
    bool audioStarted_ = false;
    std::unique_ptr<ToneOutput> tones_ = std::make_unique<ToneOutput>();
    std::map<SurfaceId, Surface> surfaces_;
    SurfaceId keyboard_ = 0;  // the core's choice, see giveKeyboard
    unsigned buttonsHeld_ = 0;
    int xConnection_ = -1;  // on X11, where to sleep between events
};

}  // namespace

std::unique_ptr<Host> create(std::string &error) {
    // Before SDL starts, or the window surfaces come from the GL stack.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The process ends on SIGINT and SIGTERM as any program does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Closing is the core's business: the close request is an input event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    ToneOutput::beforeAudioStarts();

    // fontconfig reads its configuration while SDL connects to the display.
    std::vector<FontFace> faces;
    std::jthread lookup([&faces] { faces = dialogFontFaces(); });

    if (SDL_Init(0) != 0) {
        error = std::string("cannot start SDL (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (!startVideo(error)) {
        SDL_Quit();
        return nullptr;
    }
    // The core turns virtual keys into characters itself.
    SDL_StopTextInput();
    const int scale = chooseScale();
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, std::to_string(kDoubleClickRadius * scale).c_str());

    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL2_ttf (") + TTF_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    lookup.join();
    std::unique_ptr<DialogFont> font = DialogFont::open(faces, scale, error);
    if (!font) {
        TTF_Quit();
        SDL_Quit();
        return nullptr;
    }
    const char *info = std::getenv("WHEEZLE_HOST_INFO");
    const bool verbose = info && *info == '1';
    if (verbose) {
        const FontMetrics &m = font->metrics();
        std::fprintf(stderr, "host: video %s, scale %d, font %s: height %d, ascent %d, average width %d\n",
                     SDL_GetCurrentVideoDriver(), scale, font->description().c_str(), m.height, m.ascent,
                     m.averageWidth);
    }
    return std::make_unique<SdlHost>(scale, std::move(font), verbose);
}

}  // namespace host::sdl
