#include "image_walk.h"

#include "dialog_player.h"
#include "timed_run.h"

namespace fuzz {

namespace {

// Playing a dialog costs far more than reading one; a few per image reach
// what a many-dialog image would.
constexpr int kDialogsPlayed = 2;

bool isType(const resource::Entry &entry, uint16_t type) { return entry.type.isNumber && entry.type.number == type; }

// The name as a program passes it: MAKEINTRESOURCE for a number, the
// string otherwise ("#12" would name the number 12 instead).
void expectFoundByWin32Name(const resource::ResImage &image, const resource::Entry &entry) {
    if (entry.name.isNumber || entry.name.text.starts_with('#')) return;
    expect(image.find(entry.type, resource::Name::fromWin32(entry.name.text.c_str())).has_value(),
           "a string-named entry is found by its name as a C string");
}

}  // namespace

void checkIcon(const std::optional<host::Image> &icon) {
    if (!icon) return;
    expect(icon->width >= 1 && icon->width <= 256 && icon->height >= 1 && icon->height <= 256,
           "a decoded icon is 1 to 256 pixels each way");
    expect(icon->pixels.size() == static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height),
           "a decoded icon has one value per pixel");
}

void walkImage(const resource::ResImage &image, uint8_t variant) {
    expect(!image.entries().empty(), "a parsed image holds its leading entry");
    int played = 0;
    for (const resource::Entry &entry : image.entries()) {
        expect(image.find(entry.type, entry.name).has_value(), "every entry is found by its own type and name");
        expectFoundByWin32Name(image, entry);
        if (isType(entry, resource::kTypeDialog)) {
            if (resource::parseDialog(entry.data) && played < kDialogsPlayed) {
                ++played;
                playDialog(entry.data, variant);
            }
        } else if (isType(entry, resource::kTypeIconGroup)) {
            resource::parseIconGroup(entry.data);
            checkIcon(resource::loadIcon(image, entry.name));
        } else if (isType(entry, resource::kTypeIcon)) {
            checkIcon(resource::decodeIcon(entry.data));
        }
    }
}

}  // namespace fuzz
