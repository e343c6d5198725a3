// Dialog templates, the plain DLGTEMPLATE form (dialog_template.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "resource/names.h"

namespace resource {

struct DialogItem {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint16_t id = 0;                       // 0xFFFF for -1
    Name windowClass;                      // 0x80 button, 0x82 static, 0x84 scroll bar, ...
    Name text;                             // usually a string
    std::vector<uint8_t> creationData;
};

struct DialogTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    Name menu;         // number 0 for none
    Name windowClass;  // number 0 for the default dialog class
    std::string caption;
    uint16_t pointSize = 0;  // only with DS_SETFONT
    std::string faceName;
    std::vector<DialogItem> items;
};

std::optional<DialogTemplate> parseDialog(Bytes data);

}  // namespace resource
