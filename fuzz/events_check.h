// The picker driven by generated input: the event fuzzer's check, and the loop the soak runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "choices.h"
#include "picker_session.h"

namespace daypick::fuzz {

struct RunLimits {
    std::uint64_t events = 0;  // stop after this many inputs (0: until the choices run out)
    double seconds = 0;        // and after this long (0: no limit)
};

// Opens a picker with a generated default date and feeds it generated steps, opening a fresh
// picker after every formReturn, until a limit or the choices run out. InvariantBroken on a
// break.
SessionStats runPicker(Choices& choices, const std::string& formDir, RunLimits limits);

// The event fuzzer's check: the bytes decoded into steps, at most kMaxFuzzInputs inputs.
constexpr std::uint64_t kMaxFuzzInputs = 5000;
void checkEvents(const std::uint8_t* data, std::size_t size, const std::string& formDir);

}  // namespace daypick::fuzz
