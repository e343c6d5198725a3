// The dialog-template reader (dialog_template.cpp) on any bytes: what it
// accepts is built, shown and played by the dialog manager
// (dialog_player.h), which trusts every field the reader gave it.
#include "dialog_player.h"
#include "timed_run.h"

namespace {

// A DLGITEMTEMPLATE is 18 bytes before its class, text and size WORD.
constexpr size_t kSmallestItem = 18 + 2 + 2 + 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return fuzz::runTimed(data, size, [](resource::Bytes input) {
        auto dialog = resource::parseDialog(input);
        if (!dialog) return;
        fuzz::expect(dialog->items.size() * kSmallestItem <= input.size(), "every item was read from the template");
        for (const resource::DialogItem &item : dialog->items)
            fuzz::expect(item.creationData.size() < input.size(), "creation data comes from the template");
        fuzz::playDialog(input, static_cast<uint8_t>(input.size()));
    });
}
