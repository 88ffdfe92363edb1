// The key names the forms see for SDL's keys, and the ANSI codes of typed text. Named keys get
// Windows virtual-key names ("VK_NEXT" for PgDn), a letter key its upper-case letter, a digit
// key the digit, punctuation its VK_OEM_* name (after the US layout).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace daypick::host {

// The name of an SDL key code; `numLock` decides between digits and movement on the keypad.
// Empty for keys the forms never see: Shift, Ctrl, Alt and the other modifiers on their own.
std::string keyName(std::int32_t sdlKey, bool numLock);
// The name of the key that types `c` on a US keyboard, for text that came without a key of its
// own (from an input method); "VK_PACKET" for a character no key types.
std::string keyNameForChar(char32_t c);
// The code points of UTF-8 text; malformed bytes are skipped.
std::vector<char32_t> codePoints(std::string_view utf8);
// The ANSI (Windows-1252) code of a character; 0 for control characters and those it lacks.
int ansiCode(char32_t c);

}  // namespace daypick::host
