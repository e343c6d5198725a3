/*
 * Looks up what the program's visible top-level windows show, by walking the core's window stack
 * afresh on each call; searches go from the top down, so the uppermost match wins, and give null
 * when nothing matches.
 */
#include "shown_windows.h"

#include <string>

#include "user32/window.h"
#include "user32/window_stack.h"

namespace shown {

namespace {

// The shown top-level windows, uppermost first, with what each shows.
std::vector<std::pair<const winapi::Window *, const winapi::WindowPicture *>> fromTheTop() {
    std::vector<std::pair<const winapi::Window *, const winapi::WindowPicture *>> list;
    const std::vector<HWND> &lowestFirst = winapi::topLevelWindows();
    for (auto it = lowestFirst.rbegin(); it != lowestFirst.rend(); ++it) {
        const winapi::Window *w = winapi::findWindow(*it);
        const winapi::WindowPicture *picture = winapi::pictureOf(*it);
        // A handle with no window or no picture is skipped, so callers can use both pointers
        // unchecked.
        if (w && picture && picture->visible) list.emplace_back(w, picture);
    }
    return list;
}

}  // namespace

std::vector<const winapi::WindowPicture *> pictures() {
    std::vector<const winapi::WindowPicture *> list;
    // Inserting at the front restores stack order: C, B, A from the top becomes A, B, C, lowest
    // first.
    for (const auto &[window, picture] : fromTheTop()) list.insert(list.begin(), picture);
    return list;
}

const winapi::WindowPicture *titled(std::string_view title) {
    for (const auto &[window, picture] : fromTheTop())
        if (window->text == title) return picture;
    return nullptr;
}

const winapi::WindowPicture *openMenu() {
    // A window may have no class, hence the null test before its flag.
    for (const auto &[window, picture] : fromTheTop())
        if (window->windowClass && window->windowClass->popupMenus) return picture;
    return nullptr;
}

}  // namespace shown
