// The exchange with the picker form on any host, and how each of its ends becomes a
// PickStatus: shared by pick() and pickOn().
#pragma once
#include <optional>
#include <string>

#include "embed/daypick.h"
#include "host/form.h"

namespace daypick {

// False, with `out` set to BadDefault and the reason, when the caller's default date is no
// date the picker supports (not a calendar date, or a year out of range).
bool checkDefault(const std::optional<std::chrono::year_month_day>& d, PickResult& out);

// False, with `out` set to BadDefault and the reason, when the range of `options` is no range
// (an end that is no date the picker supports, the first day after the last), the default
// date lies outside it, or a marked day is no date the picker supports.
bool checkRange(const std::optional<std::chrono::year_month_day>& d, const PickOptions& options,
                PickResult& out);

// The status of an input end: Closed is the user's Cancel; DisplayLost and CannotShow are
// CannotShow with their detail; Interrupted keeps the signal; TimedOut is TimedOut.
PickResult resultOfInputEnd(const host::InputEndInfo& why);

// The status of a finished wait on the picker: a returned date is Chosen, a returned blank
// or a form closed without a value Cancelled, an input end as resultOfInputEnd says.
PickResult resultOfWait(const host::WaitResult& w);

// Opens DAYPICK by name, hands it the captions (when given) and the defaults, waits once and
// closes it. A module that cannot be opened, or a HostError from showing it, is CannotShow; a
// programmer's misuse Failed; never throws. Only the prompt, the captions and the range of
// `options` are read here.
PickResult exchange(host::Host& h, const std::optional<std::chrono::year_month_day>& defaultDate,
                    const PickOptions& options);

}  // namespace daypick
