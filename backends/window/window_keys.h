// The key names the forms see for SDL's keys (typed text goes through host/text_keys.h). Named keys
// get Windows virtual-key names ("VK_NEXT" for PgDn), a letter key its upper-case letter, a digit
// key the digit, punctuation its VK_OEM_* name (after the US layout).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/text_keys.h"

namespace daypick::host {

// The name of an SDL key code; `numLock` decides between digits and movement on the keypad.
// Empty for keys the forms never see: Shift, Ctrl, Alt and the other modifiers on their own.
std::string keyName(std::int32_t sdlKey, bool numLock);

}  // namespace daypick::host
