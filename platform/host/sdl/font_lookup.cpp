// Finding the dialog font takes fontconfig some milliseconds (it reads its
// whole configuration and its caches) and needs nothing of SDL, so it runs
// beside SDL's start.  The font is handed over the moment FreeType has
// opened it: the thread then shuts fontconfig down (a few tenths of a
// millisecond more) while the program goes on to its first frame, and
// finish(), called once that frame is up, waits for the thread.
//
// The lookup allocates in a malloc arena of its thread's own.  One arena
// for both threads made them wait for each other, milliseconds of the
// start; finish() gives the arena's free pages back (fontconfig's
// configuration and caches), which one arena used to do by reusing them.

#include "host/sdl/font_lookup.h"

#include <malloc.h>

namespace host::sdl {

FontLookup::FontLookup(int likelyScale) : likelyScale_(likelyScale) {
    thread_ = std::thread([this] {
        Fontconfig fontconfig;
        font_ = DialogFont::find(fontconfig, likelyScale_, face_, error_);
        opened_.set_value();
    });
}

FontLookup::~FontLookup() { finish(); }

std::unique_ptr<DialogFont> FontLookup::take(int scale, std::string &error) {
    openedSeen_.wait();
    std::unique_ptr<DialogFont> font =
        !font_ || scale == likelyScale_ ? std::move(font_) : DialogFont::open(face_, scale, error_);
    if (!font) error = error_;
    return font;
}

void FontLookup::finish() {
    if (!thread_.joinable()) return;
    thread_.join();
    malloc_trim(0);
}

}  // namespace host::sdl
