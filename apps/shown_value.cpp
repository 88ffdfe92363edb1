/*
 * Rewrites text for printing in messages: printable ASCII and accepted multibyte letters pass
 * through, a backslash is doubled, and other bytes become visible escapes. Both public functions
 * run the same loop and differ only in the quotes and the limit.
 */
#include "shown_value.h"

#include <cstdio>

namespace daypick::apps {

namespace {
// The length of the UTF-8 letter at `at` that is printable (no C1 control), or 0.
size_t printableLetter(const std::string& s, size_t at) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = b(at);
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || at + n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((b(at + i) & 0xC0) != 0x80) return 0;
    // C2 9B is U+009B, which some terminals obey like ESC [, so it is refused and comes out as
    // \xc2\x9b.
    if (n == 2 && c == 0xC2 && b(at + 1) < 0xA0) return 0;  // U+0080..U+009F
    return n;
}

std::string escaped(const std::string& s, size_t limit) {
    std::string out;
    size_t letters = 0;
    for (size_t i = 0; i < s.size(); ++letters) {
        // An escape counts as one letter. The test runs only when more text follows, so 60 letters
        // at limit 60 stay whole and 61 are cut.
        if (letters == limit) return out + "...";
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\') out += '\\';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (size_t n = c >= 0x80 ? printableLetter(s, i) : 0) {
            out.append(s, i, n);
            i += n;
            continue;
        }
        switch (c) {
            case 0x1B:
                out += "\\e";
                break;
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default: {
                // Four characters and the closing NUL fill hex exactly.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            }
        }
        ++i;
    }
    return out;
}
}  // namespace

std::string shownValue(const std::string& value) {
    return "'" + escaped(value, 60) + "'";
}

std::string safeLine(const std::string& line, size_t limit) {
    return escaped(line, limit);
}

}  // namespace daypick::apps
