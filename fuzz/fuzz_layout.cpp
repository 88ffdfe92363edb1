// libFuzzer target: the layout reader on the input, bitmaps found beside the picker's layout.
#include "fuzz_entry.h"
#include "layout_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return daypick::fuzz::runCheck(
        "fuzz_layout", [&] { daypick::fuzz::checkLayout(data, size, DAYPICK_FUZZ_BITMAP_DIR); });
}
