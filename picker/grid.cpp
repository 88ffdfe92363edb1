// The month grid: drawing a month into the 37 day cells, stepping the current date by a month
// or a year, and the form's arrive method that keeps dCDate and fldDate in step with the day
// cell that holds the focus.
#include <algorithm>
#include <array>
#include <climits>

#include "calendar.h"
#include "daypick.h"

namespace daypick::picker {

using host::strVal;

// DrawCalendar(dNewDate): shows dNewDate's month and puts the focus on its day cell. Every
// caller has set dCDate to dNewDate first. Screen updates are held from the first cell to the
// caption, so a month change paints once; the hold is let go also if the redraw fails. Notes
// the month it shows in dShownMonth. Calls nWeekdayOffset, moveTo (which raises arrive).
// Called by SetDefaults, IncreaseDate, DecreaseDate and fldDate's keyPhysical.
void Daypick::DrawCalendar(Date dNewDate) {
    host::ScreenUpdateHold hold(host_);
    const int nOffset = nWeekdayOffset(dNewDate, nFirstWeekday);
    const int nLength = host::daysInMonth(dNewDate);
    // The range and the marks as day numbers, so that each cell compares numbers.
    const bool lRanged = !dMinDate.isBlank() || !dMaxDate.isBlank();
    const bool lMarks = !dyMarks.empty() || lNoteShown;
    const Date dFirst = Date::fromYMD(dNewDate.year(), dNewDate.month(), 1);
    const int nFirst = lRanged || lMarks ? nDayNumber(dFirst) : 0;
    const int nLo = dMinDate.isBlank() ? INT_MIN : nDayNumber(dMinDate);
    const int nHi = dMaxDate.isBlank() ? INT_MAX : nDayNumber(dMaxDate);
    std::array<const std::string*, 32> apNotes{};
    if (lMarks) apNotes = NotesOfMonth(dFirst);
    for (int ii = 1; ii <= 37; ++ii) {
        Object& uiCell = dayCell(ii);
        if (ii > nOffset + nLength)
            uiCell.setValue(std::string());
        else if (ii > nOffset)
            uiCell.setValue(strVal(ii - nOffset));
        else
            uiCell.setValue(std::string());
        if (ii <= 6 || ii >= 29) uiCell.setVisible(!uiCell.value().empty());
        const int nDay = ii - nOffset;
        const bool lHolds = nDay >= 1 && nDay <= nLength;
        // The cell's day as a date, which a reader names it by.
        uiCell.setDate(lHolds ? Date::fromYMD(dNewDate.year(), dNewDate.month(), nDay) : Date{});
        // Days outside the range stay in their place, dimmed, and take no focus.
        if (lRanged) {
            const int n = nFirst + nDay - 1;
            uiCell.setEnabled(!lHolds || (n >= nLo && n <= nHi));
        }
        if (lMarks)
            MarkCell(uiCell, ii, lHolds ? apNotes[static_cast<std::size_t>(nDay)] : nullptr);
    }
    dShownMonth = dFirst;
    if (lShowWeeks) NumberWeeks(nOffset, nLength);
    Object* uiBefore = form_.focus();
    form_.moveTo(dayCell(nOffset + dNewDate.day()));
    // The same cell again raises no arrive: its note (or none) for the new month shows here.
    if (lMarks && uiBefore && form_.focus() == uiBefore) ShowNote(*uiBefore);
    // The month and the year in the language's words: "December 1994", "diciembre de 1994".
    std::string aCaption = form_.tr("{month} {year}");
    if (auto at = aCaption.find("{month}"); at != std::string::npos)
        aCaption.replace(at, 7, ayMonths[dNewDate.month()]);
    if (auto at = aCaption.find("{year}"); at != std::string::npos)
        aCaption.replace(at, 6, strVal(dNewDate.year()));
    form_.attach("txtMthYr").setValue(aCaption);
}

// IncreaseDate(aPeriod): one month ("MONTH") or one year later, the day clamped; writes the
// date into fldDate and redraws. Nothing happens while there is no current date.
// Called by the form's keyPhysical (PgDn) and the forward VCR buttons.
void Daypick::IncreaseDate(const std::string& aPeriod) {
    if (dCDate.isBlank()) return;
    StepTo(dIncreasedDate(dCDate, aPeriod));
}

// DecreaseDate(aPeriod): the same, one month or one year earlier.
// Called by the form's keyPhysical (PgUp) and the backward VCR buttons.
void Daypick::DecreaseDate(const std::string& aPeriod) {
    if (dCDate.isBlank()) return;
    StepTo(dDecreasedDate(dCDate, aPeriod));
}

// StepTo(dNew): a step's date becomes the current date, brought to the nearest allowed day of
// its month; a month with no allowed day is refused with a beep and nothing moves. Writes the
// date into fldDate and redraws. Called by IncreaseDate and DecreaseDate.
void Daypick::StepTo(Date dNew) {
    if (!lInRange(dNew)) {
        if (!lMonthInRange(dNew.year(), dNew.month())) {
            host_.beep();
            return;
        }
        dNew = dIntoRange(dNew);
    }
    host::ScreenUpdateHold hold(host_);  // the field and the redraw paint together
    dCDate = dNew;
    form_.attach("fldDate").setValue(dCDate);
    DrawCalendar(dCDate);
}

// arrive, pre-filter pass: after the built-in arrive, a day cell makes its day the current
// date within the current month and year and writes it into fldDate; with no current date
// (after Cancel) the month the grid shows is taken. fldDate notes its value in dLastDate.
// Moves while the form opens change nothing. Called by the host for every move of the focus.
void Daypick::arrive(Event& ev) {
    if (!ev.isPreFilter()) return;
    Object* uiTarget = ev.getTarget();
    if (ev.reason() == host::StartUpMove) return;
    if (uiTarget->className() != "Field") return;
    ev.doDefault();
    if (uiTarget->name() != "fldDate") {
        const Date dMonth = dCDate.isBlank() ? dShownMonth : dCDate;
        if (dMonth.isBlank() || uiTarget->value().empty()) return;
        // A cell whose number the current month lacks (after a typed month with fewer days)
        // gives that month's last day.
        int nDay = std::stoi(uiTarget->value());
        Date dDay =
            Date::fromYMD(dMonth.year(), dMonth.month(), std::min(nDay, host::daysInMonth(dMonth)));
        // A typed month joined to a cell may fall outside the range; the cell's own day, in
        // the month the grid shows, is allowed (it took the focus).
        if (!lInRange(dDay) && !dShownMonth.isBlank())
            dDay = Date::fromYMD(dShownMonth.year(), dShownMonth.month(), nDay);
        dCDate = dDay;
        form_.attach("fldDate").setValue(dCDate);
        ShowNote(*uiTarget);
    } else {
        try {
            dLastDate = fieldDate();
        } catch (const host::HostError&) {
            dLastDate = Date{};
        }
    }
}

}  // namespace daypick::picker
