/*
 * Maps characters to US keyboard keys, and converts between code points, UTF-8 and Windows-1252
 * codes. The key lookup first folds a shifted character to its unshifted partner, so one small
 * table serves both. The UTF-8 helpers tolerate damaged text: a stray byte counts as one byte or
 * is skipped, so a walk through the text keeps advancing. The two Windows-1252 functions search
 * the same table from opposite sides, which keeps them inverses.
 */
#include "text_keys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace daypick::host {

namespace {
// US-layout punctuation: the character and its key.
struct Oem {
    char c;
    Key key;
};
constexpr std::array<Oem, 11> kOem{{{';', Key::Oem1},
                                    {'=', Key::OemPlus},
                                    {',', Key::OemComma},
                                    {'-', Key::OemMinus},
                                    {'.', Key::OemPeriod},
                                    {'/', Key::Oem2},
                                    {'`', Key::Oem3},
                                    {'[', Key::Oem4},
                                    {'\\', Key::Oem5},
                                    {']', Key::Oem6},
                                    {'\'', Key::Oem7}}};
// Characters typed with Shift on a US keyboard and the unshifted key they share.
constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";
// Paired with kShifted by position, so both strings must keep the same length and order: '?' is
// last in one and '/' last in the other.
constexpr std::string_view kUnshifted = "`1234567890-=[]\\;',./";

}  // namespace

// Letters of either case give the same key. For ':' the fold gives ';' and then Key::Oem1; for '!'
// it gives '1' and a digit key.
Key keyForChar(char32_t c) {
    if (c >= 'a' && c <= 'z') return keyOfLetter(static_cast<char>(c - 'a' + 'A'));
    if (c >= 'A' && c <= 'Z') return keyOfLetter(static_cast<char>(c));
    if (c == ' ') return Key::Space;
    // The range test must come before the narrowing cast: U+0121 cut to a byte would be 0x21 and
    // pass for '!'.
    if (c < 128) {
        char ch = static_cast<char>(c);
        if (auto at = kShifted.find(ch); at != std::string_view::npos) ch = kUnshifted[at];
        if (ch >= '0' && ch <= '9') return keyOfDigit(ch);
        for (const Oem& o : kOem)
            if (o.c == ch) return o.key;
    }
    return Key::Packet;
}

bool typedWithShift(char32_t c) {
    return (c >= 'A' && c <= 'Z') ||
           (c < 128 && kShifted.find(static_cast<char>(c)) != std::string_view::npos);
}

std::size_t utf8SequenceLength(unsigned char b) {
    // The count of leading one bits gives the length. A continuation byte (10xxxxxx) matches no
    // pattern and yields 0.
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 0;
}

// Needs i below text.size(), because text[i] is read first. A character cut off by the end of the
// text counts only the bytes that are there.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    std::size_t n = utf8SequenceLength(static_cast<unsigned char>(text[i]));
    return std::min(n == 0 ? 1 : n, text.size() - i);
}

std::vector<char32_t> codePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // Continuation bytes that follow the lead byte.
        std::size_t n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : 3;
        // Refuses a continuation byte in the lead position, a lead of 0xF8 or above, and a
        // sequence that would run past the end.
        bool ok = (b < 0x80 || (b & 0xF8) != 0xF8) && (b & 0xC0) != 0x80 && i + n < s.size();
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes. For C3 A9 this gives 3, and the loop makes it (3 << 6) | 0x29 =
        // 0xE9.
        char32_t c = n == 0 ? b : b & (0x3Fu >> n);
        for (std::size_t k = 1; ok && k <= n; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            ok = (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3Fu);
        }
        if (!ok) {
            // Only one byte is skipped, so a valid character starting right after a bad lead byte
            // is still found.
            ++i;
            continue;
        }
        out.push_back(c);
        i += n + 1;
    }
    return out;
}

namespace {
// Windows-1252 puts typographic characters where Latin-1 has controls.
constexpr std::pair<char32_t, int> kAnsiExtra[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};
}  // namespace

// Printable ASCII and 0xA0 to 0xFF are their own codes; the rest is looked up, so U+20AC gives
// 0x80.
int ansiCode(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return static_cast<int>(c);
    if (c >= 0xA0 && c <= 0xFF) return static_cast<int>(c);
    for (auto [cp, code] : kAnsiExtra)
        if (cp == c) return code;
    return 0;
}

char32_t fromAnsiCode(int code) {
    if ((code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char32_t>(code);
    for (auto [cp, c] : kAnsiExtra)
        if (c == code) return cp;
    // Reached for controls, for values outside a byte and for the codes without a table entry,
    // such as 0x81.
    return 0;
}

// Each branch puts the high bits in the lead byte and six bits in each byte after it: U+20AC
// becomes E2 82 AC.
std::string utf8Of(char32_t c) {
    std::string out;
    if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Steps back over at most three continuation bytes, so damaged text cannot send it further than
// four bytes. In "a" followed by E2 82 AC, i = 4 gives 1. An i past the end counts as the end.
std::size_t charStartBefore(std::string_view text, std::size_t i) {
    i = std::min(i, text.size());
    if (i == 0) return 0;
    std::size_t at = i - 1;
    while (at > 0 && i - at < 4 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace daypick::host
