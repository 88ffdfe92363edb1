// libFuzzer target: the input decoded into keys, typed text, pointer and menu events for a
// DAYPICK picker opened through its plug-in, with the picker's invariants checked after each.
#include "events_check.h"
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return daypick::fuzz::runCheck(
        "fuzz_events", [&] { daypick::fuzz::checkEvents(data, size, DAYPICK_FUZZ_FORM_DIR); });
}
