/*
 * One table, searched in order, serves both directions between keys and their VK_ names, so a pair
 * added to it reaches keyFromName and keyName alike; letters have no entry and go through
 * letterKey.
 */
#include "key_names.h"

#include <array>
#include <utility>

namespace daypick::host {

namespace {
constexpr std::array<std::pair<Key, std::string_view>, 15> kNames = {{
    {Key::Tab, "VK_TAB"},
    {Key::Return, "VK_RETURN"},
    {Key::Escape, "VK_ESCAPE"},
    {Key::Back, "VK_BACK"},
    {Key::Delete, "VK_DELETE"},
    {Key::Insert, "VK_INSERT"},
    {Key::Left, "VK_LEFT"},
    {Key::Right, "VK_RIGHT"},
    {Key::Up, "VK_UP"},
    {Key::Down, "VK_DOWN"},
    {Key::Home, "VK_HOME"},
    {Key::End, "VK_END"},
    {Key::F2, "VK_F2"},
    {Key::F10, "VK_F10"},
    {Key::Space, "VK_SPACE"},
}};
}  // namespace

Key keyFromName(std::string_view name) {
    if (name.size() < 4 || name.substr(0, 3) != "VK_") return Key::Other;
    for (const auto& [key, n] : kNames)
        if (n == name) return key;
    return Key::Other;
}

std::string_view keyName(Key k) {
    for (const auto& [key, n] : kNames)
        if (key == k) return n;
    // Key::Other has no entry, so it ends here with an empty view.
    return {};
}

char letterKey(std::string_view name) {
    // "A" gives 'A', while "a", "5" and "VK_TAB" give 0.
    return name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z' ? name[0] : 0;
}

}  // namespace daypick::host
