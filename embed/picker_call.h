// The one call of the picker form, shared by every caller: the demonstration form's dDaypick,
// the command line's --screenshot and the library's pick() and pickOn(). It opens the form
// module DAYPICK by name and calls its custom methods SetLabels (when a caption is given),
// SetFirstWeekday (when the week starts on another day than Sunday), SetRange (when a range
// is given), SetMark (for each marked day), SetKeys (for the common keys), SetShowWeeks (for
// the week numbers) and SetDefaults; the caller then waits on the form and closes it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "host/form.h"

namespace daypick {

inline constexpr int kLocaleWeekday = 7;

struct PickerDefaults {
    host::Date date;     // blank: today
    std::string prompt;  // empty: "Select a date"
    // The buttons' captions; both empty: the form's own (SetLabels is not called). '&' or '_'
    // goes before the letter that becomes the Alt key; "&&" and "__" are the characters.
    std::string okLabel, cancelLabel;
    // The first column's weekday, 0 Sunday (as stored: SetFirstWeekday is not called) .. 6
    // Saturday, or kLocaleWeekday (the default) for the caller's LC_TIME.
    int firstWeekday = kLocaleWeekday;
};

// What a caller may add to the defaults; left as it is, the picker behaves as it always has
// (and none of these methods is called).
struct PickerRules {
    // The first and the last day allowed; both blank: no range (SetRange is not called).
    host::Date minDate, maxDate;
    // Marked days with their notes, handed over by SetMark one by one.
    std::vector<std::pair<host::Date, std::string>> marks;
    // The common keyboard in the calendar (SetKeys "common"); off: SetKeys is not called.
    bool commonKeys = false;
    // The ISO week numbers before the calendar's rows (SetShowWeeks); off: not called.
    bool showWeeks = false;
};

// A caption with either hot-key mark in the picker's own form ('&', "&&" for '&'):
// "_Yes" and "&Yes" are "&Yes", "__" is "_". A mark at the end is the character itself.
std::string pickerCaption(const std::string& label);

// Opens the picker into `picker` and hands it `defaults`. False, with nothing called, when the
// module cannot be opened (the host's errorMessage() says why). The methods' errors reach the
// caller, with the picker left open for it to close.
bool openPicker(host::FormVar& picker, const PickerDefaults& defaults,
                const PickerRules& rules = {});

}  // namespace daypick
