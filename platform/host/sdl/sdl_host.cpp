// The SDL2 host: the Win32 core on a real desktop (X11, else Wayland).
//
// On X11 each host surface is a borderless SDL window placed where the core
// says, drawn in software through its window surface by the painter every
// host uses (host/raster): the core paints every frame itself, caption bars
// and text included, so the program looks the same under any window
// manager or none, and as on the other hosts.  Popup menus are popup-menu
// windows above the rest, without a task-bar entry.  The keyboard goes to
// the surface the core names (giveKeyboard, the active window's), and a
// menu shown meanwhile leaves it there.
//
// On Wayland no client may place its windows, so the host asks for one
// surface only (showsEachWindow): one full-screen SDL window that is the
// desktop, into which the core composes every window and menu where it
// stands.  The mouse is reported in its pixels, which are screen pixels,
// for no surface; keys go to the core's active window.  The window may be
// resized (the core places the windows anew on it) and closed (the core
// closes the program's main window).  Its app id is the
// desktop entry's, org.example.Wheezle (SDL reads it from
// SDL_VIDEO_WAYLAND_WMCLASS, which the user may set otherwise).  A
// compositor that offers no seat is refused with one line before SDL
// starts on it (wayland_display.cpp).
//
// On X11 the framebuffer hint keeps SDL from backing window surfaces with
// the GL stack, ten times the memory and start-up time; SDL's Wayland
// driver has no window surface without that stack, and is left without it.
//
// Environment: WHEEZLE_SCALE=N (1..4) sets the pixel scale; otherwise, or
// when it is no such number (one line of warning), it is the display's
// DPI / 96, rounded.  WHEEZLE_HOST_INFO=1 prints the scale, the dialog
// font's metrics and the audio route chosen on stderr, and for every tone
// whether it was heard or was a silence of its length, and by which route.
// SDL's own variables apply (SDL_VIDEODRIVER,
// SDL_AUDIODRIVER, ...); SDL_VIDEODRIVER set to the empty string is taken
// as unset.
//
// SDL skips the compose table it has no use for here.  Sound starts
// when the program first waits for input, so that connecting to a sound
// server does not hold up the first frame.
//
// Missing pieces: no display makes create() fail with a one-line reason;
// no audio makes every tone a silence of its length.
//
// The end from outside: a stop request of the start-up code (a signal) is
// looked at whenever the program waits for input and before each tone; the
// host then lets go of its windows and the audio device and hands over to
// the start-up code, which ends the process.  A lost X server ends it at
// once, with one line (x11_wait.cpp).

#include "host/sdl/sdl_host.h"

#include "font/dialog_font.h"
#include "host/raster/raster.h"
#include "host/sdl/keys.h"
#include "host/sdl/tone_output.h"
#include "host/sdl/wayland_display.h"
#include "host/sdl/x11_colormap.h"
#include "host/sdl/x11_pointer.h"
#include "host/sdl/x11_wait.h"

#include <SDL.h>

#include <poll.h>
#include <algorithm>
#include <cerrno>  // program_invocation_short_name
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace host::sdl {

namespace {

struct Surface {
    SDL_Window *window = nullptr;
    Rect rect;
    bool popup = false;
    bool shown = false;
    bool presented = false;         // the window surface holds the last frame
    SDL_Surface *pixels = nullptr;  // the window surface the last frame is in
    bool following = false;         // moved by the core while a button is held
};

// An image viewed as an SDL surface without copying (the caller frees the
// surface; the pixels stay the image's), or null for an empty image.
SDL_Surface *surfaceOf(const Image &image) {
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < size_t(image.width) * size_t(image.height))
        return nullptr;
    // SDL only reads through this pointer: the surface is a blit source.
    void *pixels = const_cast<uint32_t *>(image.pixels.data());
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32, image.width * 4,
                                              SDL_PIXELFORMAT_ARGB8888);
}

// A variable set to the empty string counts as unset: "SDL_VIDEODRIVER="
// on a command line chooses no driver.
const char *setting(const char *name) {
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// libwayland finds its socket in XDG_RUNTIME_DIR unless WAYLAND_DISPLAY is a
// path or WAYLAND_SOCKET an inherited descriptor; without any of them it
// cannot connect, and says so on stderr, a second line beside ours.
bool waylandCanConnect() {
    const char *name = setting("WAYLAND_DISPLAY");
    return setting("WAYLAND_SOCKET") || (name && name[0] == '/') || setting("XDG_RUNTIME_DIR");
}

// Where the program looked for a display, for the error that none answered.
std::string displaysTried() {
    std::string tried;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!tried.empty()) tried += ", ";
        const char *value = setting(name);
        tried += value ? std::string("nothing answers at ") + name + "=" + value : std::string(name) + " is not set";
    }
    return tried;
}

// The core turns key presses into characters itself (TranslateMessage) and
// never asks SDL for text, so the input method Xlib opens for SDL has
// nothing to do here; but it first reads and parses the locale's whole
// compose table, about half of SDL's start on X11.  XCOMPOSEFILE names the
// table to read instead (Compose(5)), here an empty one.  On Wayland
// xkbcommon reads the variable too, and reports an empty table as an
// error: the user's value is put back before SDL starts there.
std::optional<std::string> usersComposeFile;

void skipComposeTable() {
    if (const char *own = std::getenv("XCOMPOSEFILE")) usersComposeFile = own;
    setenv("XCOMPOSEFILE", "/dev/null", 1);
}

void keepComposeTable() {
    if (usersComposeFile)
        setenv("XCOMPOSEFILE", usersComposeFile->c_str(), 1);
    else
        unsetenv("XCOMPOSEFILE");
}

// SDL's Wayland driver crashes on a compositor without a seat: such a one
// is refused before SDL starts on it.
bool seatless(std::string &error) {
    if (waylandSeat() != WaylandSeat::Missing) return false;
    error = "cannot take input: the Wayland compositor " + waylandName() + " offers no seat (no keyboard or pointer)";
    return true;
}

bool startVideo(std::string &error) {
    // Either desktop, never a console takeover (kmsdrm) or an invisible
    // driver: without a display the program should say so and stop.  A
    // driver the user names is theirs.
    if (const char *chosen = setting("SDL_VIDEODRIVER")) {
        if (chosen == std::string_view("wayland")) {
            keepComposeTable();
            if (seatless(error)) return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        error = std::string("cannot open a window with SDL_VIDEODRIVER=") + chosen + " (" + SDL_GetError() + "; " +
                displaysTried() + ")";
        return false;
    }
    for (const char *driver : {"x11", "wayland"}) {
        if (driver == std::string_view("wayland")) {
            if (!waylandCanConnect()) continue;
            keepComposeTable();
            if (seatless(error)) return false;
        }
        // Above an empty SDL_VIDEODRIVER, which SDL would read as "any
        // driver at all", the invisible ones included.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
    error = "cannot open a window: no X11 or Wayland display (" + displaysTried() + ")";
    return false;
}

bool onWayland() {
    const char *driver = SDL_GetCurrentVideoDriver();
    return driver && driver == std::string_view("wayland");
}

// WHEEZLE_SCALE as a scale, when it is a whole number from 1 to 4.
std::optional<int> forcedScale() {
    const char *forced = setting("WHEEZLE_SCALE");
    if (!forced) return std::nullopt;
    char *end = nullptr;
    const long scale = std::strtol(forced, &end, 10);
    if (end != forced && *end == '\0' && scale >= 1 && scale <= 4) return int(scale);
    return std::nullopt;
}

int displayScale() {
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi >= 48 && dpi <= 480)
        return std::clamp(int(std::lround(dpi / 96.0f)), 1, 4);
    return 1;
}

// WHEEZLE_SCALE, when set, is a whole number from 1 to 4; anything else
// gets one line of warning and the display's own scale.
int chooseScale() {
    if (const std::optional<int> forced = forcedScale()) return *forced;
    const int automatic = displayScale();
    if (const char *forced = setting("WHEEZLE_SCALE"))
        std::fprintf(stderr, "%s: WHEEZLE_SCALE=%s is not a scale from 1 to 4; using %d, the display's\n",
                     program_invocation_short_name, forced, automatic);
    return automatic;
}

class SdlHost final : public Host {
public:
    SdlHost(int scale, bool info, StopRequests stop)
        : scale_(scale), info_(info), stop_(stop), oneSurface_(onWayland()) {}

    ~SdlHost() override { letGo(); }

    // ---- screen and surfaces ----

    Rect screen() const override {
        SDL_Rect r{0, 0, 640, 480};
        SDL_GetDisplayBounds(0, &r);
        if (!oneSurface_) return Rect{r.x, r.y, r.w, r.h};
        // The desktop is the one window, whatever the compositor made of it.
        for (const auto &[id, surface] : surfaces_) SDL_GetWindowSize(surface.window, &r.w, &r.h);
        return Rect{0, 0, r.w, r.h};
    }

    bool showsEachWindow() const override { return !oneSurface_; }

    SurfaceId createSurface(const SurfaceOptions &options) override {
        Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
        // The desktop takes whatever size the user gives its window.
        if (oneSurface_) flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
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
        if (xConnection_ < 0 && !waylandLoss_) {
            xConnection_ = x11ConnectionOf(window);
            if (xConnection_ >= 0)
                xLoss_ = std::make_unique<X11LossWatch>(window);
            else
                waylandLoss_ = std::make_unique<WaylandLossWatch>(window);
        }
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
        destroyWindow(it->second.window);
        surfaces_.erase(it);
        if (keyboard_ == id) keyboard_ = 0;
    }

    void moveSurface(SurfaceId id, Rect rect) override {
        Surface *surface = find(id);
        if (!surface || oneSurface_) return;  // the desktop stays full-screen
        if (buttonsHeld_ && (rect.x != surface->rect.x || rect.y != surface->rect.y)) surface->following = true;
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

    void present(SurfaceId id, const DrawList &frame, const std::vector<Rect> &damage) override {
        Surface *surface = find(id);
        if (!surface) return;
        SDL_Surface *pixels = SDL_GetWindowSurface(surface->window);
        if (!pixels) return;
        // A new or resized window surface holds nothing of the last frame.
        const bool kept = surface->presented && surface->pixels == pixels;
        std::vector<SDL_Rect> updates;
        const SDL_Rect whole{0, 0, pixels->w, pixels->h};
        for (const Rect &r : kept ? damage : std::vector<Rect>{Rect{0, 0, pixels->w, pixels->h}}) {
            SDL_Rect update{r.x, r.y, r.width, r.height};
            if (!SDL_IntersectRect(&update, &whole, &update)) continue;
            paintInto(pixels, frame, Rect{update.x, update.y, update.w, update.h});
            updates.push_back(update);
        }
        if (!updates.empty()) SDL_UpdateWindowSurfaceRects(surface->window, updates.data(), int(updates.size()));
        surface->pixels = pixels;
        surface->presented = true;
    }

    // The painter writes 0xXXRRGGBB words: straight into a window surface
    // of that layout (X11's), else into a picture of that layout converted
    // into the window's.
    void paintInto(SDL_Surface *pixels, const DrawList &frame, const Rect &region) {
        const Uint32 format = pixels->format->format;
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
            if (SDL_MUSTLOCK(pixels) && SDL_LockSurface(pixels) != 0) return;
            raster::paint(
                raster::Canvas{static_cast<uint32_t *>(pixels->pixels), pixels->w, pixels->h, pixels->pitch / 4}, frame,
                scale_, &region);
            if (SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);
            return;
        }
        std::vector<uint32_t> picture(size_t(region.width) * size_t(region.height), 0xFF000000u);
        DrawList moved = frame;
        for (DrawCommand &command : moved) {
            command.rect.x -= region.x;
            command.rect.y -= region.y;
        }
        raster::paint(raster::Canvas{picture.data(), region.width, region.height, region.width}, moved, scale_);
        SDL_Surface *source = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), region.width, region.height, 32,
                                                                 region.width * 4, SDL_PIXELFORMAT_RGB888);
        if (!source) return;
        SDL_Rect at{region.x, region.y, region.width, region.height};
        SDL_BlitSurface(source, nullptr, pixels, &at);
        SDL_FreeSurface(source);
    }

    int pixelScale() const override { return scale_; }

    // ---- time and input ----

    uint64_t nowMs() override { return SDL_GetTicks64(); }

    bool waitEvent(InputEvent &event, std::optional<uint64_t> deadlineMs) override {
        startAudio();
        for (;;) {
            if (stopRequested()) endNow();
            if (partner_ && partner_->takeEvent(event)) return true;
            std::optional<uint64_t> wake = deadlineMs;
            if (const std::optional<uint64_t> close = tones_->closeDeadline())
                wake = wake ? std::min(*wake, *close) : *close;
            SDL_Event e;
            if (nextEvent(e, wake)) {
                if (!translate(e, event)) continue;
                return true;
            }
            const uint64_t now = nowMs();
            tones_->closeIfIdle(now);
            if (deadlineMs && now >= *deadlineMs) return false;
        }
    }

    // ---- sound ----

    uint32_t toneRate() override {
        startAudio();
        return tones_->rate();
    }

    void playTone(const ToneSamples &tone) override {
        if (stopRequested()) endNow();
        startAudio();
        const bool heard = tones_->play(tone);
        if (info_)
            std::fprintf(stderr, "host: tone %u Hz %u ms: %s (%s)\n", unsigned(tone.frequencyHz),
                         unsigned(tone.lengthMs()), heard ? "heard" : "silent", tones_->driver());
    }

private:
    // Windows, audio device and SDL: all of it, once.
    void letGo() {
        if (released_) return;
        released_ = true;
        for (auto &[id, surface] : surfaces_) destroyWindow(surface.window);
        surfaces_.clear();
        tones_.reset();
        xLoss_.reset();
        waylandLoss_.reset();
        SDL_Quit();
    }

    bool stopRequested() const {
        if (stop_.fd < 0) return false;
        pollfd request{stop_.fd, POLLIN, 0};
        return poll(&request, 1, 0) == 1;
    }

    [[noreturn]] void endNow() {
        letGo();
        if (stop_.end) stop_.end();
        std::_Exit(EXIT_FAILURE);  // end does not return
    }

    // Once the program first waits, whatever it showed first is on the
    // screen: the sound server's connection no longer delays it.
    void startAudio() {
        if (audioStarted_) return;
        audioStarted_ = true;
        tones_->start();
        if (info_) std::fprintf(stderr, "host: audio %s\n", tones_->driver());
    }

    // The next SDL event, or false once wakeMs has passed or a stop is
    // requested.  Only the X connection is slept on beside the stop
    // request: elsewhere the start-up code's guard ends the process.
    bool nextEvent(SDL_Event &e, std::optional<uint64_t> wakeMs) {
        if (xConnection_ < 0) {
            bool got = false;
            if (!wakeMs) {
                got = SDL_WaitEvent(&e) == 1;
            } else {
                const uint64_t now = nowMs();
                const uint64_t left = *wakeMs > now ? *wakeMs - now : 0;
                got = SDL_WaitEventTimeout(&e, int(std::min<uint64_t>(left, INT_MAX))) == 1;
            }
            return got;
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
            // A negative descriptor (no stop requests) is skipped by poll.
            std::vector<pollfd> wakers = {{xConnection_, POLLIN, 0}, {stop_.fd, POLLIN, 0}};
            if (partner_) partner_->prepare(wakers, timeout);
            const int woken = poll(wakers.data(), nfds_t(wakers.size()), timeout);
            if (partner_) {
                // It may have work for the core now: waitEvent asks.
                partner_->dispatch(wakers.data() + 2, wakers.size() - 2);
                return false;
            }
            if (woken > 0 && wakers[1].revents) return false;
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
            out.surface = reported(e.motion.windowID);
            out.position = asPlaced(e.motion.windowID, Point{e.motion.x, e.motion.y}, e.motion.state != 0);
            out.timeMs = e.motion.timestamp;
            return withHeldModifiers(out, e.motion.windowID);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return translateButton(e.button, out) && withHeldModifiers(out, e.button.windowID);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return translateKey(e.key, out);
        case SDL_WINDOWEVENT:
            return translateWindowEvent(e.window, out);
        default:
            return false;
        }
    }

    // On the desktop of one surface, events name none: the core places
    // them by their screen pixels, and keys go to its active window.
    SurfaceId reported(SurfaceId window) const { return oneSurface_ ? 0 : window; }

    bool fromOurWindow(SurfaceId window) const { return window != 0 && (oneSurface_ ? !surfaces_.empty() : true); }

    bool withHeldModifiers(InputEvent &out, SurfaceId window) const {
        out.modifiers = modifierBits(uint16_t(SDL_GetModState()));
        return fromOurWindow(window);
    }

    // The pointer in the pixels of the surface as the core has placed it.
    // A window the core moves while a button is held (one dragged by its
    // caption) follows the pointer a step ahead of the X server, which
    // reports the pointer against the window where it stood: the server's
    // screen position is asked for such a window until the button is let
    // go (x11_pointer.cpp).  Any other window's events keep their own
    // place, also when they waited in the queue (clicks while a note
    // plays).
    Point asPlaced(SurfaceId id, Point reported, bool held) {
        const Surface *surface = held && !oneSurface_ ? find(id) : nullptr;
        if (!surface || !surface->following) return reported;
        const std::optional<Point> pointer = x11PointerOf(surface->window);
        if (!pointer) return reported;
        return Point{pointer->x - surface->rect.x, pointer->y - surface->rect.y};
    }

    bool translateButton(const SDL_MouseButtonEvent &button, InputEvent &out) {
        if (button.button < SDL_BUTTON_LEFT || button.button > SDL_BUTTON_RIGHT) return false;
        const bool down = button.type == SDL_MOUSEBUTTONDOWN;
        out.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        out.surface = reported(button.windowID);
        out.position = asPlaced(button.windowID, Point{button.x, button.y}, !down);
        out.timeMs = button.timestamp;
        out.button = button.button;
        holdMouse(button.button, down);
        return true;
    }

    bool translateKey(const SDL_KeyboardEvent &key, InputEvent &out) const {
        out.key = virtualKey(key.keysym);
        if (!out.key) return false;
        out.kind = key.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        out.surface = reported(key.windowID);
        out.repeat = key.repeat != 0;
        out.timeMs = key.timestamp;
        out.modifiers = modifierBits(key.keysym.mod);
        return fromOurWindow(key.windowID);
    }

    bool translateWindowEvent(const SDL_WindowEvent &window, InputEvent &out) {
        out.surface = window.windowID;
        out.timeMs = window.timestamp;
        switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.kind = InputEvent::Kind::CloseRequest;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            if (Surface *surface = find(window.windowID)) reshow(*surface);
            out.kind = InputEvent::Kind::Exposed;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The desktop took the compositor's size: shown again, and laid
            // out anew at the next flush.
            if (!oneSurface_) return false;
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
        if (!buttonsHeld_)
            for (auto &[id, surface] : surfaces_) surface.following = false;
    }

public:
    WaitPartner *partner_ = nullptr;  // see serveAlso
    // SDL's own wait, elsewhere, serves nothing else.
    bool sleepsInPoll() const {
        const char *driver = SDL_GetCurrentVideoDriver();
        return driver && driver == std::string_view("x11");
    }

private:
    int scale_;
    bool info_;
    bool audioStarted_ = false;
    std::unique_ptr<ToneOutput> tones_ = std::make_unique<ToneOutput>();
    std::map<SurfaceId, Surface> surfaces_;
    SurfaceId keyboard_ = 0;  // the core's choice, see giveKeyboard
    unsigned buttonsHeld_ = 0;
    int xConnection_ = -1;  // on X11, where to sleep between events
    std::unique_ptr<X11LossWatch> xLoss_;
    std::unique_ptr<WaylandLossWatch> waylandLoss_;
    StopRequests stop_;
    bool oneSurface_;  // Wayland: one window, the desktop
    bool released_ = false;
};

}  // namespace

bool servesPartners(const Host &host) { return static_cast<const SdlHost &>(host).sleepsInPoll(); }

void serveAlso(Host &host, WaitPartner *partner) { static_cast<SdlHost &>(host).partner_ = partner; }

// The app id on Wayland, the desktop entry's name, unless the user chose one.
void nameTheApp() {
    if (!setting("SDL_VIDEO_WAYLAND_WMCLASS")) setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.example.Wheezle", 1);
}

std::unique_ptr<Host> create(std::string &error, StopRequests stop) {
    // SDL's own handlers would make SIGINT and SIGTERM an event no one reads:
    // the start-up code handles them (StopRequests).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Closing is the core's business: the close request is an input event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click is never dropped: SDL's X11 driver drops one handled within 10
    // ms of the window's gaining the keyboard (a click that came with the
    // focus, it reckons), and a click on a dialog that has just opened and
    // taken the keyboard is handled in the same breath.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    skipComposeTable();
    nameTheApp();
    if (SDL_Init(0) != 0) {
        error = std::string("cannot start SDL (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (!startVideo(error)) {
        SDL_Quit();
        return nullptr;
    }
    // Read when the first window surface is made, so set once the driver is
    // known: on X11 software surfaces, not the GL stack.
    if (!onWayland()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The core turns virtual keys into characters itself.
    SDL_StopTextInput();
    const int scale = chooseScale();

    const char *info = std::getenv("WHEEZLE_HOST_INFO");
    const bool verbose = info && *info == '1';
    if (verbose) {
        const font::DialogFont &font = font::DialogFont::at(scale);
        const font::Metrics &m = font.metrics();
        std::fprintf(stderr,
                     "host: video %s, scale %d, dialog font %d px (built in): height %d, ascent %d, "
                     "average width %d\n",
                     SDL_GetCurrentVideoDriver(), scale, font.emPixels(), m.height, m.ascent, m.averageWidth);
    }
    return std::make_unique<SdlHost>(scale, verbose, stop);
}

}  // namespace host::sdl
