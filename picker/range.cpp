// The range of allowed days that a caller may set with SetRange: which days lie in it, which
// months have any, the nearest allowed day to a date, and the message that names the range.
// With no range set every day is allowed and nothing here changes what the picker does.
#include "daypick.h"

namespace daypick::picker {

namespace {
bool before(const Date& a, const Date& b) {
    return a.ymd() < b.ymd();
}
}  // namespace

// SetRange(dMin, dMax): the first and the last day the user may choose, blank for an open
// end. A grid already drawn is brought into the new range. Calls dIntoRange and DrawCalendar.
// Called by the caller after the open, before SetDefaults.
void Daypick::SetRange(Date dMin, Date dMax) {
    if (!dMin.isBlank() && !dMax.isBlank() && before(dMax, dMin))
        throw host::HostError("SetRange: the first day " + host::strVal(dMin) +
                              " comes after the last " + host::strVal(dMax));
    dMinDate = dMin;
    dMaxDate = dMax;
    // A reader hears the range with the calendar, as a sighted user sees the dimmed days.
    form_.setReaderNote("grpDays", dMin.isBlank() && dMax.isBlank() ? "" : aRangeMessage());
    if (dShownMonth.isBlank() || dCDate.isBlank()) return;
    host::ScreenUpdateHold hold(host_);
    dCDate = dIntoRange(dCDate);
    form_.attach("fldDate").setValue(dCDate);
    DrawCalendar(dCDate);
}

bool Daypick::lInRange(const Date& d) const {
    return (dMinDate.isBlank() || !before(d, dMinDate)) &&
           (dMaxDate.isBlank() || !before(dMaxDate, d));
}

bool Daypick::lMonthInRange(int year, int month) const {
    const Date first = Date::fromYMD(year, month, 1);
    const Date last = Date::fromYMD(year, month, host::daysInMonth(year, month));
    return (dMinDate.isBlank() || !before(last, dMinDate)) &&
           (dMaxDate.isBlank() || !before(dMaxDate, first));
}

Date Daypick::dIntoRange(const Date& d) const {
    if (!dMinDate.isBlank() && before(d, dMinDate)) return dMinDate;
    if (!dMaxDate.isBlank() && before(dMaxDate, d)) return dMaxDate;
    return d;
}

std::string Daypick::aRangeMessage() const {
    // {first} and {last} stand for the dates in the catalogs' texts.
    auto fill = [this](const char* aText) {
        std::string aOut = form_.tr(aText);
        for (auto [aKey, dDay] : {std::pair{"{first}", dMinDate}, {"{last}", dMaxDate}})
            if (auto at = aOut.find(aKey); at != std::string::npos)
                aOut.replace(at, std::string_view(aKey).size(), host::strVal(dDay));
        return aOut;
    };
    if (dMaxDate.isBlank()) return fill(N_("The date must be on or after {first}."));
    if (dMinDate.isBlank()) return fill(N_("The date must be on or before {last}."));
    return fill(N_("The date must be between {first} and {last}."));
}

}  // namespace daypick::picker
