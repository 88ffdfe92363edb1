// The week numbers before the calendar's rows: a column of six texts at the left of the
// calendar box, hidden as stored, shown by SetShowWeeks and filled by DrawCalendar.
#include "calendar.h"
#include "daypick.h"
#include "host/host_text.h"

namespace daypick::picker {

namespace {
// The week column's width: one day column's pitch (twips).
constexpr int kWeekColumn = 358;

Object& weekText(Form& form, int nRow) {
    return form.attach("txtWeek" + host::strVal(nRow + 1));
}

void moveBy(Object& ui, int dx, int dw) {
    host::Rect place = ui.rect();
    place.x += dx;
    place.w += dw;
    ui.setRect(place);
}
}  // namespace

// SetShowWeeks(lShow): with lShow the page widens by the week column, which opens at the left
// of the calendar box (its right when mirrored); the objects across the page widen with it, the
// others keep their place in the middle. Without it the form is as stored. A month already shown is
// numbered at once. Calls NumberWeeks. Called by the caller between the open and SetDefaults, or
// any time after.
void Daypick::SetShowWeeks(bool lShow) {
    if (lShow == lShowWeeks) return;
    lShowWeeks = lShow;
    const int d = lShow ? kWeekColumn : -kWeekColumn;
    Object& boxCal = form_.attach("boxCal");
    const host::Rect box = boxCal.rect();
    Object& pgCal = form_.attach("pgCal");
    moveBy(pgCal, 0, d);
    for (const auto& child : pgCal.children()) {
        Object& ui = *child;
        const host::Rect r = ui.rect();
        if (r.x <= box.x && r.x + r.w >= box.x + box.w) {
            // Across the calendar (the prompt, the date field, the credits): wider; what a
            // panel holds stays in its middle.
            moveBy(ui, 0, d);
            // Its unnamed parts (a field's label and box) keep to its start: the left, or
            // the right of a mirrored form.
            if (&ui != &boxCal) {
                for (const auto& inner : ui.children()) {
                    if (!inner->name().empty())
                        moveBy(*inner, d / 2, 0);
                    else if (form_.mirrored())
                        moveBy(*inner, d, 0);
                }
            }
        } else {
            moveBy(ui, d / 2, 0);
        }
    }
    // The box grows at its right: there the week column opens in a mirrored form, and the
    // days move over for it in the others.
    const bool lMirrored = form_.mirrored();
    for (const auto& child : boxCal.children())
        if ((child->name().rfind("txtWeek", 0) == 0) == lMirrored) moveBy(*child, d, 0);
    if (lColumnsNoted_ && !lMirrored)
        for (int& x : anColumnX_) x += d;
    for (int nRow = 0; nRow < 6; ++nRow) weekText(form_, nRow).setVisible(false);
    if (lShow && !dShownMonth.isBlank())
        NumberWeeks(nWeekdayOffset(dShownMonth, nFirstWeekday), host::daysInMonth(dShownMonth));
}

// NumberWeeks(nOffset, nLength): each row that holds a day of the shown month gets the ISO
// week of its Monday; a reader hears "Week 53" for it. Called by DrawCalendar and
// SetShowWeeks while the week column shows.
void Daypick::NumberWeeks(int nOffset, int nLength) {
    for (int nRow = 0; nRow < 6; ++nRow) {
        Object& uiWeek = weekText(form_, nRow);
        const bool lHolds = nRow * 7 < nOffset + nLength;
        const std::string aWeek =
            lHolds ? host::strVal(nRowWeek(dShownMonth, nRow, nFirstWeekday)) : "";
        uiWeek.setValue(aWeek);
        uiWeek.setVisible(lHolds);
        form_.setReaderNote(
            uiWeek.name(), lHolds ? host::filledText(form_.tr("Week {number}"), {{"number", aWeek}})
                                  : std::string());
    }
}

}  // namespace daypick::picker
