// The part of a field's text shown while it is edited in field view: the text scrolls
// sideways so that the caret stays in its box. One rule for every backend; the caller measures
// (pixels of a font, cells of a terminal).
#pragma once
#include <cstddef>
#include <string_view>

#include "text_fit.h"

namespace daypick::host {

// The byte where the shown text starts: 0 while the text up to the caret fits in `width`,
// else the first character from which it does (the caret then at the right edge). Starts fall
// between UTF-8 characters.
std::size_t visibleStart(std::string_view text, std::size_t caret, int width,
                         const TextWidth& measure);

}  // namespace daypick::host
