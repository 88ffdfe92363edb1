// The editing state of a field as the screen shows it: field view with its caret and a part of
// the value selected, or the whole value selected.
#pragma once
#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace daypick::host {

struct FieldState {
    bool view = false;       // the user edits inside the field, with a caret
    std::size_t caret = 0;   // byte offset of the caret in field view
    bool selectAll = false;  // the whole value is selected (after arrival)
    // In field view, the fixed end of a selection made with Shift and the caret keys; the
    // caret is its moving end.
    std::optional<std::size_t> anchor;

    // The selected bytes [first, second) of a value of `size` bytes: all of it while it is
    // selected whole, the part between the anchor and the caret in field view, else none
    // (first == second).
    std::pair<std::size_t, std::size_t> selection(std::size_t size) const {
        if (selectAll) return {0, size};
        const std::size_t c = std::min(caret, size);
        if (!view || !anchor) return {c, c};
        const std::size_t a = std::min(*anchor, size);
        return {std::min(a, c), std::max(a, c)};
    }
    friend bool operator==(const FieldState&, const FieldState&) = default;
};

}  // namespace daypick::host
