// Bidi levels with FriBidi, scripts with HarfBuzz's Unicode functions, runs in visual order.
#include "paint/bidi.h"

#include <hb.h>

#include <algorithm>

#include "paint/fribidi_lib.h"

namespace daypick::host {

std::pair<char32_t, std::size_t> decodeUtf8At(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) return {b, 1};
    const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (n == 0 || b >= 0xF8 || i + n > text.size()) return {U'\uFFFD', 1};
    char32_t c = b & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto cb = static_cast<unsigned char>(text[i + k]);
        if ((cb & 0xC0) != 0x80) return {U'\uFFFD', 1};
        c = (c << 6) | (cb & 0x3Fu);
    }
    return {c, n};
}

namespace {
// Right-to-left scripts, bidi controls, and the scripts whose shaping joins, reorders or
// stacks glyphs (Indic, South-East Asian, Tibetan, Mongolian).
bool needsLayout(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) ||  // Hebrew, Arabic, Syriac, Thaana, NKo, ...
           (c >= 0x0900 && c <= 0x0DFF) ||  // Devanagari to Sinhala
           (c >= 0x0E00 && c <= 0x0FFF) ||  // Thai, Lao, Tibetan
           (c >= 0x1000 && c <= 0x109F) ||  // Myanmar
           (c >= 0x1780 && c <= 0x18AF) ||  // Khmer, Mongolian
           (c >= 0x1A00 && c <= 0x1CFF) ||  // Buginese to Vedic extensions
           c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) ||    // bidi marks, embeddings and isolates
           (c >= 0xA800 && c <= 0xABFF) ||    // Syloti Nagri to Meetei Mayek
           (c >= 0xFB1D && c <= 0xFDFF) ||    // Hebrew and Arabic presentation forms
           (c >= 0xFE70 && c <= 0xFEFF) ||    // Arabic presentation forms B
           (c >= 0x10800 && c <= 0x10FFF) ||  // historic right-to-left scripts
           (c >= 0x11000 && c <= 0x11FFF) ||  // historic Brahmic scripts
           (c >= 0x1E800 && c <= 0x1EFFF);    // Mende Kikakui, Adlam, Arabic mathematics
}

bool isCommon(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}
}  // namespace

bool needsLayout(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0xD6) {  // below U+0590's lead byte
            ++i;
            continue;
        }
        auto [c, n] = decodeUtf8At(text, i);
        if (needsLayout(c)) return true;
        i += n;
    }
    return false;
}

LineLayout layoutLine(std::string_view text) {
    LineLayout out;
    std::vector<FriBidiChar> chars;
    std::vector<std::size_t> at;  // byte offset of each character
    for (std::size_t i = 0; i < text.size();) {
        auto [c, n] = decodeUtf8At(text, i);
        chars.push_back(static_cast<FriBidiChar>(c));
        at.push_back(i);
        i += n;
    }
    at.push_back(text.size());
    const auto len = static_cast<FriBidiStrIndex>(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size(), 0);
    FriBidiParType dir = FRIBIDI_PAR_ON;
    if (len > 0) {
        const FribidiLib& fb = fribidi();
        fb.getBidiTypes(chars.data(), len, types.data());
        fb.getBracketTypes(chars.data(), len, types.data(), brackets.data());
        if (fb.getParEmbeddingLevels(types.data(), brackets.data(), len, &dir, levels.data()) ==
            0) {
            std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
            dir = FRIBIDI_PAR_LTR;
        } else {
            // The white space at the line's end takes the paragraph's level (rule L1).
            if (fb.reorderLine(0, types.data(), len, 0, dir, levels.data(), nullptr, nullptr) == 0)
                std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
        }
    }
    out.rtl = FRIBIDI_IS_RTL(dir);
    // Each character's script; common ones (spaces, digits, punctuation, marks) that of the
    // letter before them, or after them at the start.
    hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(chars.size());
    for (std::size_t k = 0; k < chars.size(); ++k)
        scripts[k] = hb_unicode_script(ufuncs, static_cast<hb_codepoint_t>(chars[k]));
    hb_script_t last = HB_SCRIPT_COMMON;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        if (isCommon(scripts[k]))
            scripts[k] = last;
        else
            last = scripts[k];
    }
    last = HB_SCRIPT_COMMON;
    for (std::size_t k = chars.size(); k-- > 0;) {
        if (scripts[k] == HB_SCRIPT_COMMON)
            scripts[k] = last;
        else
            last = scripts[k];
    }
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const int level = levels[k];
        if (out.runs.empty() || out.runs.back().level != level || scripts[k] != scripts[k - 1]) {
            char tag[5] = {};
            hb_tag_to_string(hb_script_to_iso15924_tag(scripts[k]), tag);
            out.runs.push_back({at[k], at[k + 1], level, tag});
        } else {
            out.runs.back().end = at[k + 1];
        }
    }
    // Rule L2: from the highest level down to the lowest odd one, each stretch of runs at that
    // level or higher reversed.
    out.visual.resize(out.runs.size());
    for (std::size_t k = 0; k < out.visual.size(); ++k) out.visual[k] = k;
    int high = 0, lowOdd = 1 << 30;
    for (const DirRun& r : out.runs) {
        high = std::max(high, r.level);
        if (r.level & 1) lowOdd = std::min(lowOdd, r.level);
    }
    for (int level = high; level >= lowOdd; --level) {
        for (std::size_t k = 0; k < out.visual.size();) {
            if (out.runs[out.visual[k]].level < level) {
                ++k;
                continue;
            }
            std::size_t e = k;
            while (e < out.visual.size() && out.runs[out.visual[e]].level >= level) ++e;
            std::reverse(out.visual.begin() + static_cast<std::ptrdiff_t>(k),
                         out.visual.begin() + static_cast<std::ptrdiff_t>(e));
            k = e;
        }
    }
    return out;
}

}  // namespace daypick::host
