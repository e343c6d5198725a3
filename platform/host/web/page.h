// What the web host asks of the page (page.js): the canvas that is the
// screen, the pictures of the surfaces on it, input, sleeping and Web
// Audio.  Coordinates are canvas pixels (device pixels).
#pragma once

#include <cstdint>

extern "C" {

// ---- the screen ----
int wz_screen_width();
int wz_screen_height();
double wz_device_pixel_ratio();
// Paints the desktop and, lowest first, the shown surfaces: count triples
// of (surface, x, y).
void wz_compose(const int32_t *placed, int count);

// ---- a surface's picture ----
// The surface's title, as a window system shows it.
void wz_surface_named(uint32_t surface, const char *titleUtf8);
void wz_surface_begin(uint32_t surface, int width, int height);
void wz_surface_fill(uint32_t surface, int x, int y, int width, int height, uint32_t rgb);
// The text's bytes (Windows-1252) drawn glyph by glyph, each at its pen
// (pens[i] pixels right of x), on the baseline, clipped to the clip rect.
void wz_surface_text(uint32_t surface, const char *bytes, int length, const int32_t *pens, int x, int baseline,
                     int clipX, int clipY, int clipWidth, int clipHeight, uint32_t rgb, int emPixels);
// An image (ARGB, row by row) drawn into the rect; the page keeps it by
// its number.
void wz_surface_picture(uint32_t surface, uint32_t image, const uint32_t *argb, int imageWidth, int imageHeight, int x,
                        int y, int width, int height);
void wz_surface_destroy(uint32_t surface);

// ---- input and time ----
// The next event into out[8] (see page.js for the layout): 1, or 0 once
// timeoutMs (negative: none) has passed.  Sleeps until one of the two.
int wz_wait_event(int32_t *out, double timeoutMs);
// Sleeps for ms.
void wz_sleep(double ms);

// ---- sound ----
// The audio context's rate, or 0 while the page has no sound (no gesture
// yet, or no Web Audio).
int wz_audio_rate();
// Plays the samples at the next render quantum; returns once they have
// been heard.
void wz_play_samples(const float *samples, int frames, int rate);

// ---- the end ----
void wz_program_ended(int status);
}
