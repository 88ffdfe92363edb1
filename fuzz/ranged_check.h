// The picker with a range of allowed days (with a few marked days, and at times the common
// keys) fed generated input. Whatever the input, the focus never rests on a day outside the
// range, fldDate shows a day in the range while a day cell holds the focus, and OK or a double
// click hands back only a day in the range. A break throws InvariantBroken.
#pragma once
#include <string>

#include "choices.h"
#include "events_check.h"

namespace daypick::fuzz {

SessionStats runRangedPicker(Choices& choices, const std::string& formDir, RunLimits limits);

}  // namespace daypick::fuzz
