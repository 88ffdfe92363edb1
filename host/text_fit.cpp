// Cutting a line at a word boundary with an ellipsis.
#include "text_fit.h"

#include <algorithm>
#include <vector>

namespace daypick::host {

namespace {
bool isBlank(char c) {
    return c == ' ';
}
bool startsChar(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The last of `ends` (ascending byte counts) whose beginning fits with the ellipsis, or 0.
std::size_t lastFitting(const std::vector<std::size_t>& ends, std::string_view text, int width,
                        std::string_view ellipsis, const TextWidth& measure) {
    std::size_t lo = 0, hi = ends.size();  // ends[0, lo) fit, ends[hi, size) do not
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        std::string s(text.substr(0, ends[mid]));
        s += ellipsis;
        if (measure(s) <= width)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo == 0 ? 0 : ends[lo - 1];
}
}  // namespace

std::size_t cutLine(std::string_view text, int width, std::string_view ellipsis,
                    const TextWidth& measure) {
    if (measure(text) <= width) return text.size();
    // A shown character is at least one unit wide: what lies past this many bytes cannot fit,
    // so a very long text costs no more measuring than a line's worth.
    const std::size_t reach =
        std::min(text.size(), 4 * static_cast<std::size_t>(std::max(width, 0) + 1));
    std::vector<std::size_t> wordEnds, charEnds;
    for (std::size_t i = 1; i <= reach && i < text.size(); ++i) {
        if (!startsChar(text[i])) continue;
        charEnds.push_back(i);
        if (isBlank(text[i]) && !isBlank(text[i - 1])) wordEnds.push_back(i);
    }
    if (std::size_t keep = lastFitting(wordEnds, text, width, ellipsis, measure)) return keep;
    // No whole word fits: cut inside the first one. Leading blanks are never all it shows.
    std::size_t keep = lastFitting(charEnds, text, width, ellipsis, measure);
    while (keep > 0 && isBlank(text[keep - 1])) --keep;
    return keep;
}

std::string fitLine(std::string_view text, int width, std::string_view ellipsis,
                    const TextWidth& measure) {
    std::size_t keep = cutLine(text, width, ellipsis, measure);
    std::string out(text.substr(0, keep));
    if (keep < text.size()) out += ellipsis;
    return out;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

}  // namespace daypick::host
