// The keys the host's own behaviour knows, by value, and their names as the forms read and
// write them ("VK_TAB"). One table holds both directions.
#pragma once
#include <string_view>

namespace daypick::host {

enum class Key {
    Other,  // any key the host's behaviour leaves to the forms
    Tab,
    Return,
    Escape,
    Back,
    Delete,
    Insert,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    F2,
    F10,
    Space,
};

// The key of a name; Key::Other for a name that is none of them.
Key keyFromName(std::string_view name);
// The name of a key ("VK_TAB"); empty for Key::Other.
std::string_view keyName(Key k);
// The letter of a one-letter key name ("X"), else 0.
char letterKey(std::string_view name);

}  // namespace daypick::host
