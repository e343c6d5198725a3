/*
 * Maps keys and modifier masks without keeping state: runs of consecutive keycodes by arithmetic,
 * other keys by a table search, modifiers bit by bit.
 */
#include "host/sdl/keys.h"

#include "host/host.h"

namespace host::sdl {

namespace {

struct Named {
    SDL_Keycode sdl;
    uint16_t vk;
};

// Left and right modifiers share a code, as do Return and keypad Enter, so the result cannot tell
// them apart.
const Named kNamedKeys[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},    {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D},    {SDLK_LSHIFT, 0x10},
    {SDLK_RSHIFT, 0x10},    {SDLK_LCTRL, 0x11},  {SDLK_RCTRL, 0x11},  {SDLK_LALT, 0x12},        {SDLK_RALT, 0x12},
    {SDLK_PAUSE, 0x13},     {SDLK_ESCAPE, 0x1B}, {SDLK_SPACE, 0x20},  {SDLK_PAGEUP, 0x21},      {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},       {SDLK_HOME, 0x24},   {SDLK_LEFT, 0x25},   {SDLK_UP, 0x26},          {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},      {SDLK_INSERT, 0x2D}, {SDLK_DELETE, 0x2E}, {SDLK_APPLICATION, 0x5D},
};

}  // namespace

uint16_t virtualKey(const SDL_Keysym &key) {
    const SDL_Keycode code = key.sym;
    // SDL's letter codes are lowercase ASCII, virtual keys uppercase: SDLK_c gives 'A' + 2 = 0x43.
    if (code >= SDLK_a && code <= SDLK_z) return uint16_t('A' + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return uint16_t('0' + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return uint16_t(0x70 + (code - SDLK_F1));
    for (const Named &named : kNamedKeys)
        if (named.sdl == code) return named.vk;
    // Keypad digits and F13 upwards, for example, end here.
    return 0;
}

uint8_t modifierBits(uint16_t sdlModifiers) {
    uint8_t bits = 0;
    // Each mask covers the left and right key, so either or both set one bit; lock states are
    // dropped.
    if (sdlModifiers & KMOD_SHIFT) bits |= ModShift;
    if (sdlModifiers & KMOD_CTRL) bits |= ModControl;
    if (sdlModifiers & KMOD_ALT) bits |= ModAlt;
    return bits;
}

}  // namespace host::sdl
