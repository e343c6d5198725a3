// Runs a dialog template through the dialog manager as the program's own
// templates run: DialogBoxParamA builds the dialog and its controls on a
// headless host, shows and paints it, and then a user plays it.
//
// The user's script: a left and a right click on each control (the first
// 32), the dialog keys (Tab both ways, the arrows, Home, End, Page Up and
// Down, Space, Return, Escape, a letter), a double-click and a drag on the
// caption, the system menu opened with Alt+Space and an item chosen from
// it, Alt+F4, and at last the host taking the keyboard away.  The dialog
// procedure ends nothing, so the dialog is still open when the script has
// run out: the host then ends the modal loop (headless::Stopped, as a test
// that is over ends its program) and every window left is destroyed, so
// that each input starts from an empty desktop.
#pragma once

#include <cstdint>

#include "resource/resources.h"

namespace fuzz {

// variant picks what WM_INITDIALOG returns and which system-menu item is
// chosen, so that one template can take either path.
void playDialog(resource::Bytes dialogTemplate, uint8_t variant);

}  // namespace fuzz
