/*
 * Drops whole UTF-8 characters from the left until the text before the caret fits.
 */
#include "field_view.h"

#include <algorithm>

namespace daypick::host {

std::size_t visibleStart(std::string_view text, std::size_t caret, int width,
                         const TextWidth& measure) {
    caret = std::min(caret, text.size());
    std::size_t start = 0;
    // In cells, caret 5 and width 3 give start 2.
    while (start < caret && measure(text.substr(start, caret - start)) > width) {
        ++start;
        while (start < caret && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    }
    return start;
}

}  // namespace daypick::host
