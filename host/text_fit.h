// Cutting one line of text to a width: after the last whole word that fits, with an ellipsis;
// inside the word when the first word alone is too wide. The caller measures (pixels of a
// font, cells of a terminal), so the rule is the same wherever a line is shown.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace daypick::host {

// The width of a text in the caller's units; wider text never measures less.
using TextWidth = std::function<int(std::string_view)>;

// How many bytes of `text` to show in `width`: all of them when the whole text fits (no
// ellipsis then); else the longest beginning that ends a word (blanks after it dropped) and
// fits with `ellipsis` after it; else the longest beginning cut between two characters that
// fits so; else none (the ellipsis alone). Cuts fall between UTF-8 characters.
std::size_t cutLine(std::string_view text, int width, std::string_view ellipsis,
                    const TextWidth& measure);

// The text as shown in `width`: cutLine's beginning, with `ellipsis` after it when cut.
std::string fitLine(std::string_view text, int width, std::string_view ellipsis,
                    const TextWidth& measure);

// The lines of a text, split at its newlines (carriage returns dropped); one empty line for
// the empty text.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace daypick::host
