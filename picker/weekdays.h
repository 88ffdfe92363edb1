// The weekday headers over the calendar: what each shows in the caller's locale. Pure
// functions of the locale's names, in the picker's calendar library.
#pragma once
#include <array>
#include <string>

#include "host/calendar_names.h"

namespace daypick::picker {

// The seven header texts, Sunday first. English names (and the C locale) keep the stored
// letters (S M T W T F S). Other locales show each day's first letter; where two days would
// share one, the first two characters of the locale's abbreviations, which a header cell has
// room for (Mo Di Mi, Lu Ma Me), capitalised and without a closing full stop.
std::array<std::string, 7> weekdayHeaders(const host::CalendarNames& names,
                                          const std::array<std::string, 7>& stored);

}  // namespace daypick::picker
