#include "picker/weekdays.h"

#include <wctype.h>

#include <set>
#include <vector>

namespace daypick::picker {

namespace {

// The UTF-8 characters of a text, one string each.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// A character in upper case by the calling thread's LC_CTYPE; as it is when it has no
// capital there (or is not whole UTF-8).
std::string upper(const std::string& ch) {
    const auto* s = reinterpret_cast<const unsigned char*>(ch.data());
    char32_t c = 0;
    if (ch.size() == 1)
        c = s[0];
    else if (ch.size() == 2)
        c = ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    else if (ch.size() == 3)
        c = ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
    else
        return ch;
    const auto u = static_cast<char32_t>(towupper(static_cast<wint_t>(c)));
    if (u == c) return ch;
    std::string out;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        return ch;
    }
    return out;
}

// The first `n` characters of a name (without a closing full stop), the first capitalised.
std::string head(const std::string& name, size_t n) {
    std::vector<std::string> chars = characters(name);
    if (!chars.empty() && chars.back() == ".") chars.pop_back();
    std::string out;
    for (size_t i = 0; i < chars.size() && i < n; ++i) out += i == 0 ? upper(chars[i]) : chars[i];
    return out;
}

bool distinct(const std::array<std::string, 7>& texts) {
    return std::set<std::string>(texts.begin(), texts.end()).size() == texts.size();
}

}  // namespace

std::array<std::string, 7> weekdayHeaders(const host::CalendarNames& names,
                                          const std::array<std::string, 7>& stored) {
    if (names.english) return stored;
    // Spanish calendars head the columns L M X J V S D: X for miércoles, apart from martes.
    if (names.language == "es") return {"D", "L", "M", "X", "J", "V", "S"};
    std::array<std::string, 7> letters, pairs;
    for (int i = 0; i < 7; ++i) {
        letters[i] = head(names.shortWeekdays[i], 1);
        pairs[i] = head(names.shortWeekdays[i], 2);
        if (letters[i].empty()) return stored;
    }
    if (distinct(letters)) return letters;
    // Two characters fit a header cell (as "Mo" and "Mi"), and say more than one.
    if (distinct(pairs)) return pairs;
    return letters;
}

}  // namespace daypick::picker
