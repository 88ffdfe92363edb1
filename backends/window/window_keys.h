// The host's keys for SDL's keys (typed text goes through host/text_keys.h): the named keys, a
// letter, a digit, punctuation as its Key::Oem* key (after the US layout).
#pragma once
#include <cstdint>

#include "host/key_names.h"

namespace daypick::host {

// The key of an SDL key code; `numLock` decides between digits and movement on the keypad.
// Key::Other for keys the forms never see: Shift, Ctrl, Alt and the other modifiers on their own.
Key keyOf(std::int32_t sdlKey, bool numLock);

}  // namespace daypick::host
