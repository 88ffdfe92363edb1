// SDL's keys as X names them, for the accessibility bridge: a screen reader is told each key
// press and release in X's terms (keysym, keycode, modifier mask), and its own commands
// (the keypad's review keys, Insert as its modifier) are looked up by them.
#pragma once
#include <SDL_events.h>

#include <string>

#include "access/access_module.h"

namespace daypick::host {

// The X keysym of an SDL key (the keypad's by Num Lock, a letter's by Shift); 0 for a key X
// has no name for here.
unsigned long x11Keysym(SDL_Keycode sym, Uint16 mod);

// The key event a reader is told; false for a key it cannot be told (no keysym). `typed` is
// the text the key typed, if any.
bool readerKey(SDL_Window* window, const SDL_KeyboardEvent& e, const std::string& typed,
               access::ReaderKey& out);

}  // namespace daypick::host
