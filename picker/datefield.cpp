// fldDate, the date field: a commit key brings the calendar to the typed date; a move out of
// the field by the user refuses a bad or blank date.
#include <algorithm>
#include <array>

#include "calendar.h"
#include "daypick.h"

namespace daypick::picker {

namespace {
constexpr std::array<const char*, 4> kCommitKeysInView = {"VK_RETURN", "VK_TAB", "VK_UP",
                                                          "VK_DOWN"};
constexpr std::array<const char*, 6> kCommitKeys = {"VK_RIGHT", "VK_LEFT", "VK_TAB",
                                                    "VK_UP",    "VK_DOWN", "VK_RETURN"};
template <size_t N>
bool listed(const std::array<const char*, N>& keys, const std::string& k) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* c) { return k == c; });
}
}  // namespace

// keyPhysical of fldDate: on a commit key (the list depends on field view), commits the text,
// makes it the current date and redraws the grid when its month or year differs from
// dLastDate or from the month the grid shows, else moves the focus to its day cell. A bad or
// empty date is reported and the focus stays. The key's own movement never happens.
// Calls DrawCalendar, nDayCell, moveTo. Called by the host for keys aimed at fldDate, after
// the form's keyPhysical pre-filter has let them through.
void Daypick::fldDate_keyPhysical(Event& ev) {
    // The picker's own form, found through its window title.
    host::FormVar fmThis(host_);
    if (!fmThis.attach(form_.title())) return;
    Form& fm = *fmThis.form();
    const std::string& aKey = ev.vChar();
    const bool lCommit =
        fm.fieldView() ? listed(kCommitKeysInView, aKey) : listed(kCommitKeys, aKey);
    if (!lCommit) return;
    fm.action(host::EditCommitField);
    try {
        Date dTyped = fieldDate();
        if (dTyped.isBlank()) throw host::HostError("no date");
        if (!lInRange(dTyped)) {
            host_.msgStop(form_.tr("Problem With Date Field"), aRangeMessage());
            ev.disableDefault();
            return;
        }
        dCDate = dTyped;
        // After a departure by the pointer the grid may show another month than the one
        // noted on arrival; a move into that grid would land on the wrong day.
        const auto differs = [&dTyped](const Date& d) {
            return d.isBlank() || dTyped.month() != d.month() || dTyped.year() != d.year();
        };
        if (differs(dLastDate) || differs(dShownMonth)) {
            DrawCalendar(dTyped);
        } else {
            fm.moveTo(fm.attach("Day" + host::strVal(nDayCell(dTyped, nFirstWeekday))));
        }
    } catch (const host::HostError&) {
        host_.msgStop(form_.tr("Problem With Date Field"), aBadDateMessage());
    }
    ev.disableDefault();
}

// canDepart of fldDate, for moves by the user only: a bad date or an empty field refuses the
// move. A good date becomes the current date without a redraw.
void Daypick::fldDate_canDepart(Event& ev) {
    if (ev.reason() != host::UserMove) return;
    Date dTyped;
    try {
        dTyped = fieldDate();
    } catch (const host::HostError&) {
        ev.setErrorCode(host::CannotDepart);
        host_.msgInfo(form_.tr("Bad Date"), aBadDateMessage());
        return;
    }
    if (dTyped.isBlank()) {
        // The current date keeps its value, so that stepping never starts from no date.
        ev.setErrorCode(host::CannotDepart);
        host_.msgInfo(form_.tr("Bad Date"), form_.tr("You cannot leave Date blank."));
        return;
    }
    if (!lInRange(dTyped)) {
        ev.setErrorCode(host::CannotDepart);
        host_.msgInfo(form_.tr("Bad Date"), aRangeMessage());
        return;
    }
    dCDate = dTyped;
}

}  // namespace daypick::picker
