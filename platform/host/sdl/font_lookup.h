// The dialog font, looked up on a thread of its own while SDL connects to
// the display (font_lookup.cpp).
#pragma once

#include "host/sdl/font.h"

#include <future>
#include <memory>
#include <string>
#include <thread>

namespace host::sdl {

class FontLookup {
public:
    // Starts the lookup, opening the face at the likely scale.
    explicit FontLookup(int likelyScale);
    ~FontLookup();
    FontLookup(const FontLookup &) = delete;
    FontLookup &operator=(const FontLookup &) = delete;

    // The font at the scale, as soon as it has opened; null, with the
    // reason in error, when there is none.  Once only.
    std::unique_ptr<DialogFont> take(int scale, std::string &error);
    // Waits until fontconfig has been shut down, and gives back the pages
    // the lookup used.
    void finish();

private:
    int likelyScale_;
    FontFace face_;
    std::unique_ptr<DialogFont> font_;
    std::string error_;
    std::promise<void> opened_;
    std::future<void> openedSeen_ = opened_.get_future();
    std::thread thread_;
};

}  // namespace host::sdl
