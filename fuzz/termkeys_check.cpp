/*
 * Decodes the same bytes twice, once in a single read and once in two, and throws through broken
 * when the two lists of inputs differ. Both runs collect their results with take, which checks
 * each input and stores it as text from describe, so the lists compare as plain strings. Each run
 * drains its decoder without a flush first and flushes last, once all bytes are fed.
 */
#include "termkeys_check.h"

#include <string>
#include <string_view>
#include <vector>

#include "backends/terminal/term_input.h"
#include "check.h"

namespace daypick::fuzz {

using terminal::InputDecoder;
using terminal::TermInput;

namespace {

// One input as text, to compare two decodings and to say what broke.
std::string describe(const TermInput& in) {
    if (in.type == TermInput::Type::Mouse) {
        const terminal::TermMouse& m = in.mouse;
        return "mouse " + std::to_string(static_cast<int>(m.kind)) + " " +
               std::to_string(m.button) + " " + std::to_string(m.col) + "," +
               std::to_string(m.row) + (m.shift ? " S" : "") + (m.alt ? " A" : "") +
               (m.ctrl ? " C" : "");
    }
    const host::InputEvent& k = in.key;
    return "key " + std::string(host::keyName(k.key)) + " " + std::to_string(k.ch) +
           (k.shift ? " S" : "") + (k.alt ? " A" : "") + (k.ctrl ? " C" : "");
}

// Drains the decoder until next returns false and appends to out, so repeated calls build one list
// in decoding order.
void take(InputDecoder& d, bool flush, std::vector<std::string>& out) {
    TermInput in;
    while (d.next(in, flush)) {
        if (in.type == TermInput::Type::Key && in.key.key == host::Key::Other)
            broken("a key with no name");
        if (in.type == TermInput::Type::Mouse &&
            (in.mouse.col < 0 || in.mouse.row < 0 || in.mouse.col >= terminal::kMaxMouseCell ||
             in.mouse.row >= terminal::kMaxMouseCell))
            broken("a mouse report outside the cells: " + describe(in));
        out.push_back(describe(in));
    }
}

}  // namespace

void checkTermKeys(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> whole, split;
    InputDecoder a;
    a.feed(bytes);
    take(a, false, whole);
    take(a, true, whole);
    if (a.pending()) broken("bytes left pending after a flush");
    if (whole.size() > size) broken("more inputs than bytes");

    // The cut lies in 0..size, so either read may be empty: 4 bytes starting with 7 are cut at 7 %
    // 5 = 2. Empty input has no first byte to read.
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    InputDecoder b;
    b.feed(bytes.substr(0, cut));
    take(b, false, split);
    b.feed(bytes.substr(cut));
    // Still no flush here: a sequence begun before the cut must be completed by the second read.
    take(b, false, split);
    take(b, true, split);
    if (split != whole) {
        std::string what = "split at " + std::to_string(cut) + " decodes otherwise:";
        // Runs to the longer list's end, so a missing input shows as "-".
        for (std::size_t i = 0; i < std::max(whole.size(), split.size()); ++i) {
            const std::string w = i < whole.size() ? whole[i] : "-";
            const std::string s = i < split.size() ? split[i] : "-";
            if (w != s) {
                what += " #" + std::to_string(i) + " " + w + " / " + s;
                break;
            }
        }
        broken(what);
    }
}

}  // namespace daypick::fuzz
