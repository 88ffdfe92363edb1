// The keys users bring from other date pickers, given by SetKeys("common"): in the day cells
// Enter and Space choose the focused day, the arrows go on into the months around (Left and
// Right a day, Up and Down a week), Home and End go to the start and the end of the week.
// PgUp, PgDn, Tab, the hot keys, the date field and the pointer stay as they are.
#include <chrono>

#include "calendar.h"
#include "daypick.h"

namespace daypick::picker {

namespace {
Date dPlusDays(const Date& d, int n) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{d.ymd()} + std::chrono::days{n}};
    const int y = static_cast<int>(ymd.year());
    if (y < host::kMinYear || y > host::kMaxYear) return Date{};
    return Date::fromYMD(ymd);
}
}  // namespace

// SetKeys(aKeys): "common" for the keys above, "" or "default" for the picker's own.
void Daypick::SetKeys(const std::string& aKeys) {
    if (aKeys == "common")
        lCommonKeys = true;
    else if (aKeys.empty() || aKeys == "default")
        lCommonKeys = false;
    else
        throw host::HostError("SetKeys: no keyboard named '" + aKeys + "'");
}

// CommonKey(ev): one key of the common keyboard in a day cell, without Alt; false for a key
// it leaves to the picker's own filter. Calls GoToDay, pushes btnOk. Called by keyPhysical.
bool Daypick::CommonKey(Event& ev) {
    const std::string aKey = sVisualKey(ev.vChar());
    if (aKey == "VK_RETURN" || aKey == "VK_SPACE") {
        ev.disableDefault();
        form_.pushButton(form_.attach("btnOk"));
        return true;
    }
    int nStep = 0;
    if (aKey == "VK_LEFT")
        nStep = -1;
    else if (aKey == "VK_RIGHT")
        nStep = 1;
    else if (aKey == "VK_UP")
        nStep = -7;
    else if (aKey == "VK_DOWN")
        nStep = 7;
    else if (aKey != "VK_HOME" && aKey != "VK_END")
        return false;
    ev.disableDefault();
    if (dCDate.isBlank()) return true;
    if (nStep) {
        GoToDay(dPlusDays(dCDate, nStep), false);
        return true;
    }
    // The column of the current date counted from the week's first day.
    const int nColumn = (nDayCell(dCDate, nFirstWeekday) - 1) % 7;
    GoToDay(dPlusDays(dCDate, aKey == "VK_HOME" ? -nColumn : 6 - nColumn), true);
    return true;
}

// GoToDay(dDay, lClamp): the focus to a day, the grid redrawn when it lies in another month
// (or the grid shows another month than the current date's). A day outside the range is
// brought to its nearest end when lClamp, else refused with a beep, as is a day past the
// supported years (blank). Called by CommonKey.
void Daypick::GoToDay(Date dDay, bool lClamp) {
    if (!dDay.isBlank() && lClamp) dDay = dIntoRange(dDay);
    if (dDay.isBlank() || !lInRange(dDay)) {
        host_.beep();
        return;
    }
    const auto inShown = [this](const Date& d) {
        return d.year() == dShownMonth.year() && d.month() == dShownMonth.month();
    };
    if (inShown(dDay) && inShown(dCDate)) {
        dCDate = dDay;
        form_.moveTo(dayCell(nDayCell(dDay, nFirstWeekday)));
        return;
    }
    host::ScreenUpdateHold hold(host_);
    dCDate = dDay;
    form_.attach("fldDate").setValue(dCDate);
    DrawCalendar(dCDate);
}

}  // namespace daypick::picker
