// The editing state of a field as the screen shows it: field view with its caret, or the whole
// value selected.
#pragma once
#include <cstddef>

namespace daypick::host {

struct FieldState {
    bool view = false;       // the user edits inside the field, with a caret
    std::size_t caret = 0;   // byte offset of the caret in field view
    bool selectAll = false;  // the whole value is selected (after arrival)
    friend bool operator==(const FieldState&, const FieldState&) = default;
};

}  // namespace daypick::host
