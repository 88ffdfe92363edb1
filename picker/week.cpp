// The week's columns: which weekday heads the first column, where each header stands, and
// what the headers say in the caller's locale.
#include "calendar.h"
#include "daypick.h"
#include "weekdays.h"

namespace daypick::picker {

namespace {
const char* const kHeaders[7] = {"txtSun", "txtMon", "txtTue", "txtWed",
                                 "txtThu", "txtFri", "txtSat"};
}  // namespace

// SetFirstWeekday(nDay): the weekday of the first column, 0 Sunday .. 6 Saturday (other
// numbers count round the week). The headers move to their columns, each keeping its name
// (txtWed stays Wednesday's, with its right button), and a month already shown is drawn
// again with the current date kept. Calls ArrangeWeekdays, DrawCalendar. Called by the caller
// between the open and SetDefaults, or any time after.
void Daypick::SetFirstWeekday(int nDay) {
    nFirstWeekday = nWeekdayMod(nDay);
    ArrangeWeekdays();
    if (!dCDate.isBlank())
        DrawCalendar(dCDate);
    else if (!dShownMonth.isBlank())
        DrawCalendar(dShownMonth);
}

// ArrangeWeekdays(): each header to the column of its weekday counted from nFirstWeekday.
// The columns are the headers' stored places, noted at the first call. Called by
// SetFirstWeekday.
void Daypick::ArrangeWeekdays() {
    if (!lColumnsNoted_)
        for (int i = 0; i < 7; ++i) anColumnX_[i] = form_.attach(kHeaders[i]).rect().x;
    lColumnsNoted_ = true;
    for (int nDay = 0; nDay < 7; ++nDay) {
        Object& uiHeader = form_.attach(kHeaders[nDay]);
        host::Rect place = uiHeader.rect();
        place.x = anColumnX_[nWeekdayMod(nDay - nFirstWeekday)];
        if (place.x != uiHeader.rect().x) uiHeader.setRect(place);
    }
}

// The headers' texts from the locale (the stored letters in English), set once the form has
// opened. Called by SetupVars.
void Daypick::NameWeekdays(const host::CalendarNames& names) {
    std::array<std::string, 7> stored;
    for (int i = 0; i < 7; ++i) stored[i] = form_.attach(kHeaders[i]).value();
    const std::array<std::string, 7> shown = weekdayHeaders(names, stored);
    for (int i = 0; i < 7; ++i)
        if (shown[i] != stored[i]) form_.attach(kHeaders[i]).setValue(shown[i]);
}

}  // namespace daypick::picker
