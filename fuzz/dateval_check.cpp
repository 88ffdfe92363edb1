/*
 * Feeds one text to the host's date readers and checks what they accept. The text goes through
 * dateVal once for each pairing of three separators and three orders, where a date must survive
 * being written and read again, and then once through dateTime. A HostError from the first reading
 * is an accepted refusal, while a broken promise leaves as InvariantBroken.
 */
#include "dateval_check.h"

#include <algorithm>
#include <array>
#include <string>

#include "check.h"
#include "host/date.h"

namespace daypick::fuzz {

using host::Date;
using host::DateOrder;

namespace {

const char* orderName(DateOrder o) {
    switch (o) {
        case DateOrder::DMY:
            return "DMY";
        case DateOrder::YMD:
            return "YMD";
        case DateOrder::MDY:
            break;
    }
    return "MDY";
}

// Runs f and lets it end normally or with a HostError. InvariantBroken is itself a std::exception,
// so it needs its own handler ahead of the general one; otherwise a finding made inside f would be
// reported again as a stray exception.
template <class F>
void onlyHostError(const std::string& what, F f) {
    try {
        f();
    } catch (const host::HostError&) {
    } catch (const InvariantBroken&) {
        throw;
    } catch (const std::exception& e) {
        broken(what + " threw something other than HostError: " + e.what());
    }
}

void roundTrip(const std::string& text, host::ShortDatePattern pattern, const std::string& where) {
    onlyHostError(where, [&] {
        const Date d = host::dateVal(text, pattern);
        if (d.isBlank()) {
            // Empty text counts as blank too, since all_of is true for an empty range.
            const bool blankText =
                std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
            if (!blankText) broken(where + " gave the blank date for text that is not blank");
            return;
        }
        // The month is tested before daysInMonth is called, so that function only sees months 1 to
        // 12.
        if (d.year() < host::kMinYear || d.year() > host::kMaxYear || d.month() < 1 ||
            d.month() > 12 || d.day() < 1 || d.day() > host::daysInMonth(d.year(), d.month()))
            broken(where + " gave a day outside the calendar");
        const std::string s = host::strVal(d, pattern);
        Date back;
        // The second reading has its own handler because the enclosing onlyHostError would take a
        // HostError here for a normal refusal, hiding that strVal wrote a text dateVal cannot
        // read.
        try {
            back = host::dateVal(s, pattern);
        } catch (const host::HostError& e) {
            broken(where + " gave " + s + ", which dateVal refuses: " + e.what());
        }
        if (back != d)
            broken(where + " gave " + s + ", which reads back as " + host::strVal(back, pattern));
        if (host::strVal(back, pattern) != s)
            broken(where + ": strVal of " + s + " changed on a second round");
    });
}

}  // namespace

void checkDateVal(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (char sep : {'/', '-', '.'}) {
        for (DateOrder order : {DateOrder::MDY, DateOrder::DMY, DateOrder::YMD}) {
            const std::string where = std::string("dateVal in ") + orderName(order) + " '" + sep +
                                      "' of \"" + text + "\"";
            roundTrip(text, {order, sep}, where);
        }
    }
    onlyHostError("dateTime of \"" + text + "\"", [&] {
        const host::DateTime dt = host::dateTime(text);
        // Unlike dateVal, dateTime may not answer with a blank date: it gives a day or throws.
        if (dt.date.isBlank()) broken("dateTime of \"" + text + "\" gave no date");
        if (dt.secondsOfDay < 0 || dt.secondsOfDay >= 24 * 3600)
            broken("dateTime of \"" + text + "\" gave a time outside the day");
        if (host::daysInMonth(dt) != host::daysInMonth(dt.date))
            broken("daysInMonth of the date-time \"" + text + "\" differs from its date's");
    });
}

}  // namespace daypick::fuzz
