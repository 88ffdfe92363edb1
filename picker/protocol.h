// What callers of DAYPICK know of it: its form name and its custom methods, with their
// signatures. The form defines the methods with these, its callers declare them with these.
#pragma once
#include "host/form.h"

namespace daypick::picker {

inline constexpr const char* kFormName = "DAYPICK";

// SetDefaults(dDate As Date, aPrompt As String): the default day (blank: today) and the prompt.
inline constexpr const char* kSetDefaults = "SetDefaults";
inline host::Signature setDefaultsSignature() {
    return host::Signature{{host::ValueType::Date, host::ValueType::String}, host::ValueType::Void};
}

// SetLabels(aOk As String, aCancel As String): the OK and Cancel captions.
inline constexpr const char* kSetLabels = "SetLabels";
inline host::Signature setLabelsSignature() {
    return host::Signature{{host::ValueType::String, host::ValueType::String},
                           host::ValueType::Void};
}

// SetFirstWeekday(nDay As Integer): the weekday in the calendar's first column, 0 Sunday (as
// stored) .. 6 Saturday; the headers and the grid follow it.
inline constexpr const char* kSetFirstWeekday = "SetFirstWeekday";
inline host::Signature setFirstWeekdaySignature() {
    return host::Signature{{host::ValueType::Integer}, host::ValueType::Void};
}

// SetRange(dMin As Date, dMax As Date): the first and the last day the user may choose;
// a blank end leaves that side open. Call it before SetDefaults: the default date is brought
// into the range. A first day after the last is an error.
inline constexpr const char* kSetRange = "SetRange";
inline host::Signature setRangeSignature() {
    return host::Signature{{host::ValueType::Date, host::ValueType::Date}, host::ValueType::Void};
}

// SetMark(dDate As Date, aNote As String): marks a day; the note (plain text, may be empty)
// shows on the status line while the pointer is over the day or the day holds the focus.
// Call it once per day, before SetDefaults.
inline constexpr const char* kSetMark = "SetMark";
inline host::Signature setMarkSignature() {
    return host::Signature{{host::ValueType::Date, host::ValueType::String}, host::ValueType::Void};
}

// SetKeys(aKeys As String): "common" gives the day cells the keys of other date pickers
// (Enter and Space choose, the arrows cross into the months around, Home and End go to the
// week's start and end); "" or "default" the picker's own.
inline constexpr const char* kSetKeys = "SetKeys";
inline host::Signature setKeysSignature() {
    return host::Signature{{host::ValueType::String}, host::ValueType::Void};
}

// SetShowWeeks(lShow As Logical): the ISO week numbers in a column before the calendar's rows
// (each row the week of its Monday); the form widens by that column. Off as stored.
inline constexpr const char* kSetShowWeeks = "SetShowWeeks";
inline host::Signature setShowWeeksSignature() {
    return host::Signature{{host::ValueType::Logical}, host::ValueType::Void};
}

}  // namespace daypick::picker
