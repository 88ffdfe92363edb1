// Small helpers of the picker session and its checks.
#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "host/date.h"

namespace daypick::fuzz::detail {

// The date the text names; nothing for blank text or text that is no date.
inline std::optional<host::Date> readDate(const std::string& text) {
    try {
        host::Date d = host::dateVal(text);
        if (!d.isBlank()) return d;
    } catch (const host::HostError&) {
    }
    return std::nullopt;
}

// The weekday of the 1st of a month, Sunday 0 to Saturday 6: the empty cells before it.
inline int weekdayOfFirst(int year, int month) {
    namespace chr = std::chrono;
    const chr::year_month_day first{chr::year{year}, chr::month(static_cast<unsigned>(month)),
                                    chr::day{1}};
    return static_cast<int>(chr::weekday{chr::sys_days{first}}.c_encoding());
}

inline std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

}  // namespace daypick::fuzz::detail
