#include "events_check.h"

#include <chrono>

#include "picker_events.h"

namespace daypick::fuzz {

SessionStats runPicker(Choices& choices, const std::string& formDir, RunLimits limits) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    PickerSession s(formDir);
    EventGenerator gen(choices);
    s.open(gen.date());
    std::uint64_t steps = 0;
    while (choices.more()) {
        if (limits.events && s.stats().events >= limits.events) break;
        // The clock is read once every 256 steps; a step is a handful of inputs.
        if (limits.seconds > 0 && ++steps % 256 == 0 &&
            std::chrono::duration<double>(Clock::now() - start).count() >= limits.seconds)
            break;
        for (const host::InputEvent& in : gen.next(s.form())) {
            if (s.feed(in)) {
                s.open(gen.date());
                break;  // the rest of the step was meant for the picker just closed
            }
            if (limits.events && s.stats().events >= limits.events) break;
        }
    }
    return s.stats();
}

void checkEvents(const std::uint8_t* data, std::size_t size, const std::string& formDir) {
    ByteChoices bytes(data, size);
    RunLimits limits;
    limits.events = kMaxFuzzInputs;
    runPicker(bytes, formDir, limits);
}

}  // namespace daypick::fuzz
