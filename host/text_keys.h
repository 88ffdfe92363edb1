// Characters and the keys that type them, for every backend: UTF-8 decoding, the key name of
// the key that types a character on a US keyboard, and the ANSI code the forms read.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "key_names.h"

namespace daypick::host {

// The code points of UTF-8 text; malformed bytes are skipped.
std::vector<char32_t> codePoints(std::string_view utf8);
// Bytes a UTF-8 character takes, from its lead byte; 0 for a byte that leads none.
std::size_t utf8SequenceLength(unsigned char lead);
// Bytes of the UTF-8 character that starts at text[i] (1 for a stray byte), never past the end.
std::size_t utf8Length(std::string_view text, std::size_t i);

// The key that types `c` on a US keyboard: the letter, the digit, Space, a Key::Oem* key for
// punctuation (shifted or not); Key::Packet for a character no key types.
Key keyForChar(char32_t c);
// True when `c` is typed with Shift on a US keyboard (capitals and the shifted punctuation).
bool typedWithShift(char32_t c);
// The ANSI (Windows-1252) code of a character; 0 for control characters and those it lacks.
int ansiCode(char32_t c);
// The character of an ANSI (Windows-1252) code, the inverse of ansiCode; 0 for none.
char32_t fromAnsiCode(int code);
// The UTF-8 bytes of a code point; empty for none (0, a surrogate, past U+10FFFF).
std::string utf8Of(char32_t c);
// Where the UTF-8 character that ends at byte `i` of `text` starts (0 when i is 0).
std::size_t charStartBefore(std::string_view text, std::size_t i);

}  // namespace daypick::host
