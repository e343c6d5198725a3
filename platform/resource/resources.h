// Readers for the program's resources: the .res image that windres writes
// and the build embeds, the dialog templates (the plain DLGTEMPLATE form)
// and the icons in it.
//
// Every reader is bounds-checked: malformed data (truncated, counts too
// large, offsets outside the data, odd alignment) gives std::nullopt, never
// a read outside the bytes given.  Strings in the image are UTF-16; names
// and texts are returned as 8-bit strings (code points above 0xFF become
// '?'), since the program uses the ANSI entry points throughout.
#pragma once

#include "resource/dialog_template.h"
#include "resource/icon_group.h"
#include "resource/icon_image.h"
#include "resource/names.h"
#include "resource/res_image.h"
