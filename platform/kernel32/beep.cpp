// Beep: a tone of the given frequency for the given length, through the
// host's tone output.  It returns once the tone has been heard (without an
// audio device, once as long has passed in silence).  Frequencies outside
// 37 to 32767 Hz fail without a sound, as the platform documents.
//
// Before the tone the hook user32 installs runs (it brings the screen up
// to date, so a key is seen released while its note sounds); kernel32
// knows nothing of windows itself.
#include "kernel32/beep.h"

#include <windows.h>

#include "host/host.h"

namespace winapi {

namespace {

BeforeTone &beforeTone() {
    static BeforeTone hook = nullptr;
    return hook;
}

}  // namespace

void setBeforeTone(BeforeTone hook) { beforeTone() = hook; }

}  // namespace winapi

BOOL WINAPI Beep(DWORD frequency, DWORD duration) {
    if (frequency < 37 || frequency > 32767) return FALSE;
    if (winapi::BeforeTone hook = winapi::beforeTone()) hook();
    host::current().playTone(frequency, duration);
    return TRUE;
}
