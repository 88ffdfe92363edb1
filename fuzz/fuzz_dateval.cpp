// libFuzzer target: dateVal and dateTime on the input as text.
#include "dateval_check.h"
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return daypick::fuzz::runCheck("fuzz_dateval",
                                   [&] { daypick::fuzz::checkDateVal(data, size); });
}
