/* The reference player for click-to-sound latency: the least an SDL2
   program can do.  A 40 x 40 window at (960, 20), clear of the program's
   dialogs; a click in it starts a
   5 ms 12 kHz burst through a 64-frame callback on a device that stays
   open and streaming.  Run with SDL_AUDIODRIVER=pulseaudio. */
#include <SDL.h>

static volatile int left = 0;
static int phase = 0;

static void feed(void *userdata, Uint8 *stream, int bytes) {
    Sint16 *out = (Sint16 *)stream;
    (void)userdata;
    for (int i = 0; i < bytes / 2; i++) {
        if (left > 0) {
            out[i] = (phase++ / 2) % 2 ? 20000 : -20000;
            left--;
        } else {
            out[i] = 0;
        }
    }
}

int main(void) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    SDL_Window *window = SDL_CreateWindow("MARKER", 960, 20, 40, 40, SDL_WINDOW_BORDERLESS);
    SDL_Surface *surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 200, 0));
    SDL_UpdateWindowSurface(window);

    SDL_AudioSpec want = {0}, have;
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 64;
    want.callback = feed;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
    if (!device) return 1;
    SDL_PauseAudioDevice(device, 0);

    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            SDL_LockAudioDevice(device);
            left = 240;
            phase = 0;
            SDL_UnlockAudioDevice(device);
        }
    }
    return 0;
}
