// SDL keys and modifier states as the Win32 core knows them: virtual-key
// codes and the host's Modifier bits.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

namespace host::sdl {

// The virtual-key code of a key: letters and digits by what the layout
// prints on them, as Win32 reports them; 0 for a key the core has no code
// for.
uint16_t virtualKey(const SDL_Keysym &key);

uint8_t modifierBits(uint16_t sdlModifiers);

}  // namespace host::sdl
