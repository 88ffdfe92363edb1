// libFuzzer target: the terminal's input decoder on the input as terminal bytes.
#include "fuzz_entry.h"
#include "termkeys_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return daypick::fuzz::runCheck("fuzz_termkeys",
                                   [&] { daypick::fuzz::checkTermKeys(data, size); });
}
