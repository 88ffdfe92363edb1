// A form grown past its stored size: texts that may wrap (Look::wrap) take as many lines as
// their text needs (the objects below them move down, the page grows), and the page is made at
// least a given size (the wrapping texts widen with it, the other objects keep to its middle,
// the buttons to its bottom). The caller measures (pixels of a font, cells of a terminal), so
// the same rule holds wherever a form is shown. At the stored size, with texts that fit,
// nothing moves.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "look.h"
#include "text_fit.h"

namespace daypick::host {

class Object;

// Widths and line heights in twips, as the showing side measures them.
struct TextMeasure {
    std::function<int(const Font&, std::string_view)> width;
    std::function<int(const Font&)> lineHeight;
};

// The lines of `text` in `width`: broken after the last whole word that fits (the blanks at
// the break dropped), inside a word only when it alone is too wide, and at its newlines. One
// line, the text itself, when it fits.
std::vector<std::string> wrapLines(std::string_view text, int width, const TextWidth& measure);

// Fits the page of `root` (a form's root or its page) to its wrapping texts and to a page of
// at least `leastW` x `leastH` twips (0: the stored size). Safe to call again after any
// change: what an earlier call grew is taken back first.
void fitForm(Object& root, int leastW, int leastH, const TextMeasure& measure);

}  // namespace daypick::host
