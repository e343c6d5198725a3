// Dialog templates in the plain DLGTEMPLATE form, as the dialog manager
// builds dialogs from them.
//
// The header (style, extended style, item count, position and size in
// dialog units) is followed by the menu and class (each 0 for none, 0xFFFF
// and an ordinal, or a string), the caption and, with DS_SETFONT, the point
// size and face name.  Each item starts on a DWORD boundary: a
// DLGITEMTEMPLATE, its class and text (0xFFFF and an ordinal, or a string)
// and a WORD giving the size of its creation data.  The extended form
// (DLGTEMPLATEEX) is not read: it gives std::nullopt like any malformed
// template.
#include "resource/dialog_template.h"
#include "resource/byte_reader.h"
#include "resource/names.h"

namespace resource {

namespace {

constexpr uint32_t kSetFont = 0x40;  // DS_SETFONT

// DLGTEMPLATEEX opens with dlgVer 1 and signature 0xFFFF where the plain
// form has its style.
bool isExtendedTemplate(uint32_t firstDword) { return firstDword == 0xFFFF0001u; }

// In the dialog header a first WORD of 0 means "none", kept as number 0.
Name readOptionalName(ByteReader &reader) {
    Name name = readNameOrOrdinal(reader);
    if (!name.isNumber && name.text.empty()) return Name::of(uint16_t{0});
    return name;
}

std::optional<DialogItem> readItem(ByteReader &reader) {
    reader.alignTo(4);
    DialogItem item;
    item.style = reader.u32();
    item.exStyle = reader.u32();
    item.x = reader.i16();
    item.y = reader.i16();
    item.cx = reader.i16();
    item.cy = reader.i16();
    item.id = reader.u16();
    item.windowClass = readNameOrOrdinal(reader);
    item.text = readNameOrOrdinal(reader);
    // The size counts its own WORD, so only 0 (none) or 2 and more make sense.
    uint16_t creationSize = reader.u16();
    if (!reader.ok() || creationSize == 1) return std::nullopt;
    if (creationSize > 0) {
        Bytes data = reader.take(creationSize - 2u);
        if (!reader.ok()) return std::nullopt;
        item.creationData.assign(data.begin(), data.end());
    }
    // A control needs a class to be created from.
    if (!item.windowClass.isNumber && item.windowClass.text.empty()) return std::nullopt;
    return item;
}

}  // namespace

std::optional<DialogTemplate> parseDialog(Bytes data) {
    ByteReader reader(data);
    DialogTemplate dialog;
    dialog.style = reader.u32();
    if (isExtendedTemplate(dialog.style)) return std::nullopt;
    dialog.exStyle = reader.u32();
    uint16_t itemCount = reader.u16();
    dialog.x = reader.i16();
    dialog.y = reader.i16();
    dialog.cx = reader.i16();
    dialog.cy = reader.i16();
    dialog.menu = readOptionalName(reader);
    dialog.windowClass = readOptionalName(reader);
    dialog.caption = readUtf16String(reader);
    if (dialog.style & kSetFont) {
        dialog.pointSize = reader.u16();
        dialog.faceName = readUtf16String(reader);
    }
    if (!reader.ok()) return std::nullopt;

    // Items are read one by one, so a count larger than the data fails at
    // the first item that does not fit, before anything large is allocated.
    for (uint16_t i = 0; i < itemCount; ++i) {
        auto item = readItem(reader);
        if (!item) return std::nullopt;
        dialog.items.push_back(std::move(*item));
    }
    return dialog;
}

}  // namespace resource
