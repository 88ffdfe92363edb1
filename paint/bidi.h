// The direction and script of a line of text: the Unicode bidirectional algorithm (FriBidi)
// resolves each character's embedding level, HarfBuzz's character data its script, and the
// line is cut into runs of one level and script, ordered as they are shown left to right.
// Text with no right-to-left character, bidi control or letter of a script whose glyphs join
// or reorder (needsLayout false) is one left-to-right run and never comes here.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace daypick::host {

// The code point of the UTF-8 character at text[i] and its bytes; a malformed one is U+FFFD.
std::pair<char32_t, std::size_t> decodeUtf8At(std::string_view text, std::size_t i);

// Whether the text holds a character that the bidirectional algorithm or a shaper changes:
// right-to-left letters, bidi controls, Indic and other complex scripts.
bool needsLayout(std::string_view text);

// A stretch of one embedding level and script.
struct DirRun {
    std::size_t begin = 0, end = 0;  // bytes of the text
    int level = 0;                   // odd: right to left
    std::string script;              // ISO 15924 tag, e.g. "Arab"; "Zyyy" for common only
    bool rtl() const { return (level & 1) != 0; }
};

struct LineLayout {
    bool rtl = false;                 // the paragraph's direction, from its first strong letter
    std::vector<DirRun> runs;         // in logical order
    std::vector<std::size_t> visual;  // indices into runs, left to right
};

// The line laid out, its paragraph direction taken from its first strong character (left to
// right when it has none).
LineLayout layoutLine(std::string_view text);

}  // namespace daypick::host
