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

}  // namespace

ShortDatePattern datePatternOf(std::string_view dFmt) {
    // The shorthands that glibc's locales use stand for their expansions.
    if (dFmt == "%D" || dFmt == "%x") return kShortDatePattern;
    if (dFmt == "%F") dFmt = "%Y-%m-%d";
    // Exactly "%a" SEP "%b" SEP "%c": eight characters.
    if (dFmt.size() != 8 || dFmt[0] != '%' || dFmt[3] != '%' || dFmt[6] != '%')
        return kShortDatePattern;
    const char sep = dFmt[2];
    if (dFmt[5] != sep || !usableSeparator(sep)) return kShortDatePattern;
    std::array<Part, 3> parts;
    for (size_t i = 0; i < parts.size(); ++i)
        if (!partOf(dFmt[3 * i + 1], parts[i])) return kShortDatePattern;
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
