// The program's embedded image (program_image.cpp) is whatever windres
// wrote, unchecked.  Here it is any bytes, seeded with the real one, and
// what the program asks of it is asked: the class icon WHEEZLE, the About
// picture ZIBICON, and the keyboard, Help and About dialogs by number,
// each built and played (dialog_player.h).  A bad image must give failed
// look-ups, never a crash.
#include <windows.h>

#include "dialog_player.h"
#include "image_walk.h"
#include "timed_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return fuzz::runTimed(data, size, [](resource::Bytes input) {
        auto image = resource::ResImage::parse(input);
        if (!image) return;
        for (const char *icon : {"Wheezle", "Zibicon"})
            fuzz::checkIcon(resource::loadIcon(*image, resource::Name::fromWin32(icon)));
        for (uint16_t dialog : {100, 500, 300}) {
            auto bytes = image->find(resource::Name::of(resource::kTypeDialog),
                                     resource::Name::fromWin32(MAKEINTRESOURCE(dialog)));
            if (bytes && resource::parseDialog(*bytes)) fuzz::playDialog(*bytes, static_cast<uint8_t>(dialog));
        }
    });
}
