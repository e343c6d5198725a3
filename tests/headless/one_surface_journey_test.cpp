// The desktop of one surface (a host that wants only one, as on Wayland):
// the same play shows the same pixels and sounds the same tones whether
// each window has a surface of its own or the core composes them all into
// one.  The two runs need a fresh program each, so the one-surface run
// plays in a child process and sends its pictures back through a pipe.
#include <gtest/gtest.h>
#include <windows.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/session.h"
#include "kernel32/program_module.h"
#include "user32/paint.h"
#include "user32/winuser_extra.h"

namespace {

struct Played {
    std::vector<host::Image> pictures;  // the screen after each step
    std::vector<uint32_t> tones;        // frequency, length, ...
    std::vector<uint32_t> surfaces;     // shown surfaces after each step
    RECT dragged{};                     // the keyboard after its caption was dragged
};

host::Point middleOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return host::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Opens the keyboard from its icon, drags its caption, opens its system
// menu from the keyboard, closes it and plays the first key.
Played play(bool oneSurface) {
    Played run;
    headless::HeadlessHost host;
    host.setOneSurface(oneSurface);
    host::install(&host);
    {
        headless::Session session(host, [] {
            static char commandLine[] = "";
            return WinMain(winapi::programInstance(), nullptr, commandLine, SW_SHOWDEFAULT);
        });
        auto look = [&] {
            run.pictures.push_back(host.screenPixels(winapi::colors::desktop));
            run.surfaces.push_back(uint32_t(host.shownSurfaces().size()));
        };
        look();
        RECT icon{};
        GetWindowRect(FindWindowA("Wheezle", "Wheezle"), &icon);
        host.doubleClick(host::Point{(icon.left + icon.right) / 2, icon.top + 16});
        session.settle();
        look();
        HWND keyboard = FindWindowA(nullptr, "Zib Button Accordion");
        RECT at{};
        GetWindowRect(keyboard, &at);
        const host::Point caption{(at.left + at.right) / 2, at.top + 10};
        host.press(caption);
        for (int i = 1; i <= 5; ++i) host.move(host::Point{caption.x + 40 * i, caption.y - 30 * i});
        host.release(host::Point{caption.x + 200, caption.y - 150});
        session.settle();
        GetWindowRect(keyboard, &run.dragged);
        look();
        host.key(VK_SPACE, host::ModAlt);
        session.settle();
        look();
        host.key(VK_ESCAPE);
        session.settle();
        host.click(middleOf(GetWindow(keyboard, GW_CHILD)));
        session.settle();
        look();
        for (const headless::ToneRecord &t : host.tones()) run.tones.insert(run.tones.end(), {t.frequency, t.lengthMs});
    }
    host::install(nullptr);
    return run;
}

// ---- the child's run through a pipe ----

bool writeAll(int fd, const void *data, size_t size) {
    const char *at = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool readAll(int fd, void *data, size_t size) {
    char *at = static_cast<char *>(data);
    while (size > 0) {
        const ssize_t n = read(fd, at, size);
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

template <typename T> bool sendVector(int fd, const std::vector<T> &v) {
    const uint64_t n = v.size();
    return writeAll(fd, &n, sizeof n) && writeAll(fd, v.data(), n * sizeof(T));
}

template <typename T> bool receiveVector(int fd, std::vector<T> &v) {
    uint64_t n = 0;
    if (!readAll(fd, &n, sizeof n) || n > (uint64_t(1) << 28)) return false;
    v.resize(n);
    return readAll(fd, v.data(), n * sizeof(T));
}

bool send(int fd, const Played &run) {
    if (!sendVector(fd, run.tones) || !sendVector(fd, run.surfaces) || !writeAll(fd, &run.dragged, sizeof run.dragged))
        return false;
    const uint64_t count = run.pictures.size();
    if (!writeAll(fd, &count, sizeof count)) return false;
    for (const host::Image &p : run.pictures) {
        const int32_t size[2] = {p.width, p.height};
        if (!writeAll(fd, size, sizeof size) || !sendVector(fd, p.pixels)) return false;
    }
    return true;
}

bool receive(int fd, Played &run) {
    if (!receiveVector(fd, run.tones) || !receiveVector(fd, run.surfaces) ||
        !readAll(fd, &run.dragged, sizeof run.dragged))
        return false;
    uint64_t count = 0;
    if (!readAll(fd, &count, sizeof count) || count > 64) return false;
    run.pictures.resize(count);
    for (host::Image &p : run.pictures) {
        int32_t size[2] = {};
        if (!readAll(fd, size, sizeof size) || !receiveVector(fd, p.pixels)) return false;
        p.width = size[0];
        p.height = size[1];
    }
    return true;
}

// The one-surface run, played by a child process of its own.
bool playOneSurfaceInAChild(Played &run) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(ends[0]);
        _exit(send(ends[1], play(true)) ? 0 : 1);
    }
    close(ends[1]);
    const bool received = receive(ends[0], run);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

size_t differingPixels(const host::Image &a, const host::Image &b) {
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return ~size_t(0);
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differ += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
    return differ;
}

}  // namespace

TEST(OneSurfaceJourney, ShowsAndSoundsWhatASurfaceForEachWindowShows) {
    // Forked before this process starts a thread of its own.
    Played composed;
    ASSERT_TRUE(playOneSurfaceInAChild(composed)) << "the one-surface run did not report";
    const Played separate = play(false);

    ASSERT_EQ(composed.pictures.size(), separate.pictures.size());
    const char *steps[] = {"the icon", "the keyboard opened", "its caption dragged", "its system menu",
                           "its first key played"};
    ASSERT_EQ(std::size(steps), separate.pictures.size());
    for (size_t i = 0; i < separate.pictures.size(); ++i) {
        SCOPED_TRACE(steps[i]);
        EXPECT_EQ(differingPixels(composed.pictures[i], separate.pictures[i]), 0u);
        EXPECT_EQ(composed.surfaces[i], 1u) << "the desktop alone is a surface of the host";
        if (i > 0) {
            EXPECT_GT(differingPixels(separate.pictures[i - 1], separate.pictures[i]), 0u)
                << "a step showed nothing new";
        }
    }
    // The moves reached the window through the one surface too.
    const RECT &moved = composed.dragged;
    EXPECT_EQ(moved.left, separate.dragged.left);
    EXPECT_EQ(moved.top, separate.dragged.top);
    EXPECT_EQ(composed.tones, separate.tones);
    EXPECT_EQ(separate.tones.size(), 2u) << "one tone, the first key's";
}
