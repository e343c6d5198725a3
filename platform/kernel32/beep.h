// Beep's hook (beep.cpp): what runs before a tone holds the thread.
#pragma once

namespace winapi {

// Called before each tone; user32 installs the flush of the display, so
// that what happened before the tone is on the screen while it sounds.
using BeforeTone = void (*)();
void setBeforeTone(BeforeTone hook);

}  // namespace winapi
