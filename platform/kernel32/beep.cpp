// Beep: a tone of the given frequency for the given length, through the
// host's tone output.  It returns once the tone has been heard (without an
// audio device, once as long has passed in silence).  Frequencies outside
// 37 to 32767 Hz fail without a sound, as the platform documents.  What is
// on the screen is brought up to date first, so a key is seen released
// while its note sounds.
#include <windows.h>

#include "host/host.h"
#include "user32/compositor.h"

BOOL WINAPI Beep(DWORD frequency, DWORD duration) {
    if (frequency < 37 || frequency > 32767) return FALSE;
    winapi::flushDisplay();
    host::current().playTone(frequency, duration);
    return TRUE;
}
