/*
 * Checks the caller's dates, runs the picker form through one open, one wait and one close, and
 * turns each way this can end into a PickResult. exchange() makes both checks before it creates
 * the form, so its later Date::fromYMD calls work on dates already known to convert. A finished
 * wait goes to resultOfWait, which hands an input end on to resultOfInputEnd. pick() calls the
 * same checks before it starts a window or terminal, and resultOfInputEnd directly when that start
 * gives no backend.
 */
#include "embed/pick_outcome.h"

#include "embed/picker_call.h"
#include "host/host.h"
#include "host/host_text.h"

namespace daypick {

using host::Date;
using host::InputEnd;

// The conversion is tried only for its exception: fromYMD throws a HostError for a day it does not
// take, and the Date itself is dropped. No default at all passes.
bool checkDefault(const std::optional<std::chrono::year_month_day>& d, PickResult& out) {
    if (!d) return true;
    try {
        (void)Date::fromYMD(*d);
        return true;
    } catch (const host::HostError& e) {
        out = {PickStatus::BadDefault, std::nullopt, std::string("bad default date: ") + e.what(),
               0};
        return false;
    }
}

// Call this only after checkDefault has passed `d`: the messages below convert it again, outside
// any try block.
bool checkRange(const std::optional<std::chrono::year_month_day>& d, const PickOptions& options,
                PickResult& out) {
    auto bad = [&out](const std::string& why) {
        out = {PickStatus::BadDefault, std::nullopt, why, 0};
        return false;
    };
    // Each end is converted on its own before the two are compared. Comparing year_month_day
    // values goes field by field and would accept a day such as 31 February, and the messages
    // below could then throw.
    for (const auto* end : {&options.minDate, &options.maxDate}) {
        if (!*end) continue;
        try {
            (void)Date::fromYMD(**end);
        } catch (const host::HostError& e) {
            return bad(std::string("bad range: ") + e.what());
        }
    }
    for (const PickOptions::Mark& m : options.marks) {
        try {
            (void)Date::fromYMD(m.day);
        } catch (const host::HostError& e) {
            return bad(std::string("bad mark: ") + e.what());
        }
    }
    const auto& lo = options.minDate;
    const auto& hi = options.maxDate;
    // Only a strict reversal fails. With both ends on 10 May the range is that single day, and a
    // default of 10 May passes the two tests below as well.
    if (lo && hi && *hi < *lo)
        return bad("bad range: the first day " + host::strVal(Date::fromYMD(*lo)) +
                   " comes after the last " + host::strVal(Date::fromYMD(*hi)));
    if (d && lo && *d < *lo)
        return bad("bad default date: " + host::strVal(Date::fromYMD(*d)) +
                   " lies before the first allowed day " + host::strVal(Date::fromYMD(*lo)));
    if (d && hi && *hi < *d)
        return bad("bad default date: " + host::strVal(Date::fromYMD(*d)) +
                   " lies after the last allowed day " + host::strVal(Date::fromYMD(*hi)));
    return true;
}

PickResult resultOfInputEnd(const host::InputEndInfo& why) {
    switch (why.why) {
        case InputEnd::None:
        case InputEnd::Closed:
            return {PickStatus::Cancelled, std::nullopt, {}, 0};
        case InputEnd::DisplayLost:
            return {PickStatus::CannotShow, std::nullopt,
                    why.detail.empty() ? host::hostText(N_("the display went away")) : why.detail,
                    why.signal};
        case InputEnd::CannotShow:
            return {
                PickStatus::CannotShow, std::nullopt,
                why.detail.empty() ? host::hostText(N_("the picker cannot be shown")) : why.detail,
                0};
        case InputEnd::Interrupted:
            return {PickStatus::Interrupted, std::nullopt, {}, why.signal};
        case InputEnd::TimedOut:
            return {PickStatus::TimedOut, std::nullopt, {}, 0};
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {PickStatus::Failed, std::nullopt, "internal error: an input end of no known kind", 0};
}

PickResult resultOfWait(const host::WaitResult& w) {
    using End = host::WaitResult::End;
    if (w.end == End::InputEnded) return resultOfInputEnd(w.input);
    PickResult r;
    r.status = PickStatus::Cancelled;
    // Status is Cancelled unless a value came back that asDate gives as a non-blank date, so
    // `date` is set exactly when the status is Chosen.
    if (w.end == End::Returned) {
        Date chosen = host::asDate(w.value);
        if (!chosen.isBlank()) {
            r.status = PickStatus::Chosen;
            r.date = chosen.ymd();
        }
    }
    return r;
}

// exchange() passes firstWeekday on as a plain int and openPicker compares it with kLocaleWeekday.
// Were the two numbers to differ, the locale choice would be taken for a weekday.
static_assert(static_cast<int>(FirstWeekday::Locale) == kLocaleWeekday);

PickResult exchange(host::Host& h, const std::optional<std::chrono::year_month_day>& defaultDate,
                    const PickOptions& options) {
    PickResult r;
    if (!checkDefault(defaultDate, r) || !checkRange(defaultDate, options, r)) return r;
    host::FormVar fDaypick(h);
    try {
        const PickerDefaults defaults{defaultDate ? Date::fromYMD(*defaultDate) : Date{},
                                      options.prompt, options.okLabel, options.cancelLabel,
                                      static_cast<int>(options.firstWeekday)};
        PickerRules rules;
        if (options.minDate) rules.minDate = Date::fromYMD(*options.minDate);
        if (options.maxDate) rules.maxDate = Date::fromYMD(*options.maxDate);
        for (const PickOptions::Mark& m : options.marks)
            rules.marks.emplace_back(Date::fromYMD(m.day), m.note);
        rules.commonKeys = options.commonKeys;
        rules.showWeeks = options.showWeeks;
        if (!openPicker(fDaypick, defaults, rules))
            return {PickStatus::CannotShow, std::nullopt,
                    "Unable to open the DAYPICK window: " + h.errorMessage(), 0};
        // Must follow a successful openPicker, which has handed over the defaults by now.
        r = resultOfWait(fDaypick.waitFor());
    } catch (const host::CannotShowError& e) {
        r = {PickStatus::CannotShow, std::nullopt, e.what(), 0};
    } catch (const host::HostError& e) {
        // The host reports its methods' run-time errors itself: what reaches here came from
        // showing the picker (a font, a picture the painter needs).
        r = {PickStatus::CannotShow, std::nullopt, e.what(), 0};
    } catch (const std::exception& e) {
        // A programmer's misuse, or worse: never the user's choice.
        r = {PickStatus::Failed, std::nullopt, std::string("internal error: ") + e.what(), 0};
    }
    // Placed after the handlers because openPicker or the wait can throw with the form already
    // open; only the early return for a form that did not open skips it.
    fDaypick.close();
    return r;
}

}  // namespace daypick
