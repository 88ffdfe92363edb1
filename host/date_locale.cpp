// The short date pattern of the caller's LC_TIME, taken from its d_fmt.
#include <langinfo.h>

#include <array>

#include "host/date.h"
#include "host/parts/caller_locale.h"

namespace daypick::host {

namespace {

// One numeric part of a d_fmt: which part it is and whether the locale writes it with a
// leading zero.
struct Part {
    char what = 0;  // 'd', 'm' or 'y'
    bool pad = false;
};

bool partOf(char conversion, Part& out) {
    switch (conversion) {
        case 'd':
            out = {'d', true};
            return true;
        case 'e':
            out = {'d', false};
            return true;
        case 'm':
            out = {'m', true};
            return true;
        case 'y':
        case 'Y':
            out = {'y', false};
            return true;
        default:
            return false;
    }
}

bool usableSeparator(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && (c < '0' || c > '9') && c != '%';
}

// The separator a numeric date takes for the literal text that stands between two parts of a
// d_fmt: the one visible character itself ("."), that character followed by blanks (Hungarian
// "%Y. %m. %d."), or '/' for words in another script (Japanese and Chinese "%Y年%m月%d日",
// Korean "%Y년 %m월 %d일"), as those locales write a date in digits alone; 0 for anything else.
char separatorFor(std::string_view literal) {
    while (!literal.empty() && literal.back() == ' ') literal.remove_suffix(1);
    if (literal.size() == 1 && usableSeparator(literal[0])) return literal[0];
    if (literal.empty()) return 0;
    for (char c : literal)
        if (static_cast<unsigned char>(c) < 0x80 && c != ' ') return 0;
    return '/';
}

// The text after the last part may only close the date: blanks, the separator itself
// ("%Y. %m. %d.") or words in another script ("日").
bool closingText(std::string_view literal, char sep) {
    while (!literal.empty() && literal.back() == ' ') literal.remove_suffix(1);
    if (literal.empty()) return true;
    if (literal.size() == 1) return literal[0] == sep && sep != '/';
    return separatorFor(literal) == '/' && sep == '/';
}

}  // namespace

ShortDatePattern datePatternOf(std::string_view dFmt) {
    // The shorthands that glibc's locales use stand for their expansions.
    if (dFmt == "%D" || dFmt == "%x") return kShortDatePattern;
    if (dFmt == "%F") dFmt = "%Y-%m-%d";
    // "%a" LIT "%b" LIT "%c" [LIT]: three conversions, the text between them and after them.
    std::array<Part, 3> parts;
    std::array<std::string_view, 3> literals;  // after each part
    size_t at = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (at + 1 >= dFmt.size() || dFmt[at] != '%' || !partOf(dFmt[at + 1], parts[i]))
            return kShortDatePattern;
        at += 2;
        const size_t next = i + 1 < parts.size() ? dFmt.find('%', at) : dFmt.size();
        if (next == std::string_view::npos) return kShortDatePattern;
        literals[i] = dFmt.substr(at, next - at);
        at = next;
    }
    const char sep = separatorFor(literals[0]);
    if (sep == 0 || separatorFor(literals[1]) != sep || !closingText(literals[2], sep))
        return kShortDatePattern;
    const char letters[] = {parts[0].what, parts[1].what, parts[2].what, '\0'};
    const std::string_view order(letters);
    ShortDatePattern p;
    p.separator = sep;
    if (order == "mdy") {
        // The stored pattern wherever month/day/year is joined by '/' (en_US writes %m/%d).
        if (sep == '/') return kShortDatePattern;
        p.order = DateOrder::MDY;
        p.padMonth = parts[0].pad;
        p.padDay = parts[1].pad;
    } else if (order == "dmy") {
        p.order = DateOrder::DMY;
        p.padDay = parts[0].pad;
        p.padMonth = parts[1].pad;
    } else if (order == "ymd") {
        p.order = DateOrder::YMD;
        p.padMonth = parts[1].pad;
        p.padDay = parts[2].pad;
    } else {
        return kShortDatePattern;
    }
    return p;
}

ShortDatePattern localeDatePattern() {
    CallerLocale loc;
    if (!loc.get()) return kShortDatePattern;
    return datePatternOf(nl_langinfo_l(D_FMT, loc.get()));
}

}  // namespace daypick::host
