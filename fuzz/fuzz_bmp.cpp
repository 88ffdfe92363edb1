// libFuzzer target: the BMP decoder on the input.
#include "bmp_check.h"
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return daypick::fuzz::runCheck("fuzz_bmp", [&] { daypick::fuzz::checkBmp(data, size); });
}
