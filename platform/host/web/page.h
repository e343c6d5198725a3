// What the web host asks of the page (page.js): the canvas that is the
// screen, the desktop's pixels on it, input, sleeping and Web Audio.
// Coordinates are canvas pixels (device pixels).
#pragma once

#include <cstdint>

extern "C" {

// ---- the screen ----
int wz_screen_width();
int wz_screen_height();
double wz_device_pixel_ratio();

// ---- the desktop's pixels ----
// The rect (x, y, w, h) of the canvas becomes these pixels (RGBA bytes,
// row by row, w to a row).
void wz_screen_pixels(const uint8_t *rgba, int x, int y, int w, int h);
// Asks for a call of wz_paint (web_host.cpp) before the browser draws its
// next frame; once, however often it is asked meanwhile.
void wz_paint_soon();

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
// Starts the samples at the next render quantum: 1, or 0 when the page
// could not.
int wz_start_samples(const float *samples, int frames, int rate);
// Sleeps until the tone started last has been heard.
void wz_wait_tone();

// ---- the accessible mirror ----
// The core's accessible tree as JSON (web_mirror.cpp has its layout), after
// the changes named (user32/accessible.h's Change bits); sinceMs is when the
// core began to tell it (performance.now()'s clock).
void wz_access_tree(const char *treeJson, int changes, double sinceMs);

// ---- the tick probe, for tests ----
// The interval the page's address asks the probe for (?tick-probe=MS), 0
// for no probe.
int wz_tick_probe_ms();
// The probe ticked: ticks so far.
void wz_probe_ticked(unsigned ticks);

// ---- the end ----
void wz_program_ended(int status);
}
