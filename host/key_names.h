// Every key a backend hands the host, by value, and its name as the forms read and write it
// ("VK_TAB", "A", "7"). One table holds both directions; both lookups are constant-time or a
// binary search over constant data, and neither allocates.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace daypick::host {

// clang-format off
enum class Key : std::uint8_t {
    Other,  // a key with no name of its own: the forms see an empty name
    // Letters, named by the upper-case letter.
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    // The digits above the letters, named by the digit.
    D0, D1, D2, D3, D4, D5, D6, D7, D8, D9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
    Tab, Return, Escape, Back, Delete, Insert, Space,
    Left, Right, Up, Down, Home, End,
    PageUp,    // VK_PRIOR
    PageDown,  // VK_NEXT
    Pause, PrintScreen, Apps, CapsLock, NumLock, ScrollLock,
    // The keypad with Num Lock on; Clear is its 5 with Num Lock off.
    Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    Add, Subtract, Multiply, Divide, Decimal, Clear,
    // Punctuation, after the US layout: ; = , - . / ` [ \ ] '
    Oem1, OemPlus, OemComma, OemMinus, OemPeriod, Oem2, Oem3, Oem4, Oem5, Oem6, Oem7,
    Packet,  // a character that no key of the US layout types
};
// clang-format on

namespace key_table {

struct Entry {
    Key key;
    std::string_view name;
};

// In the order of the enum: a key's entry is at its value.
// clang-format off
inline constexpr Entry kEntries[] = {
    {Key::Other, ""},
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"},
    {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"},
    {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"},
    {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"},
    {Key::Y, "Y"}, {Key::Z, "Z"},
    {Key::D0, "0"}, {Key::D1, "1"}, {Key::D2, "2"}, {Key::D3, "3"}, {Key::D4, "4"},
    {Key::D5, "5"}, {Key::D6, "6"}, {Key::D7, "7"}, {Key::D8, "8"}, {Key::D9, "9"},
    {Key::F1, "VK_F1"}, {Key::F2, "VK_F2"}, {Key::F3, "VK_F3"}, {Key::F4, "VK_F4"},
    {Key::F5, "VK_F5"}, {Key::F6, "VK_F6"}, {Key::F7, "VK_F7"}, {Key::F8, "VK_F8"},
    {Key::F9, "VK_F9"}, {Key::F10, "VK_F10"}, {Key::F11, "VK_F11"}, {Key::F12, "VK_F12"},
    {Key::F13, "VK_F13"}, {Key::F14, "VK_F14"}, {Key::F15, "VK_F15"}, {Key::F16, "VK_F16"},
    {Key::F17, "VK_F17"}, {Key::F18, "VK_F18"}, {Key::F19, "VK_F19"}, {Key::F20, "VK_F20"},
    {Key::F21, "VK_F21"}, {Key::F22, "VK_F22"}, {Key::F23, "VK_F23"}, {Key::F24, "VK_F24"},
    {Key::Tab, "VK_TAB"}, {Key::Return, "VK_RETURN"}, {Key::Escape, "VK_ESCAPE"},
    {Key::Back, "VK_BACK"}, {Key::Delete, "VK_DELETE"}, {Key::Insert, "VK_INSERT"},
    {Key::Space, "VK_SPACE"},
    {Key::Left, "VK_LEFT"}, {Key::Right, "VK_RIGHT"}, {Key::Up, "VK_UP"}, {Key::Down, "VK_DOWN"},
    {Key::Home, "VK_HOME"}, {Key::End, "VK_END"},
    {Key::PageUp, "VK_PRIOR"}, {Key::PageDown, "VK_NEXT"},
    {Key::Pause, "VK_PAUSE"}, {Key::PrintScreen, "VK_SNAPSHOT"}, {Key::Apps, "VK_APPS"},
    {Key::CapsLock, "VK_CAPITAL"}, {Key::NumLock, "VK_NUMLOCK"}, {Key::ScrollLock, "VK_SCROLL"},
    {Key::Numpad0, "VK_NUMPAD0"}, {Key::Numpad1, "VK_NUMPAD1"}, {Key::Numpad2, "VK_NUMPAD2"},
    {Key::Numpad3, "VK_NUMPAD3"}, {Key::Numpad4, "VK_NUMPAD4"}, {Key::Numpad5, "VK_NUMPAD5"},
    {Key::Numpad6, "VK_NUMPAD6"}, {Key::Numpad7, "VK_NUMPAD7"}, {Key::Numpad8, "VK_NUMPAD8"},
    {Key::Numpad9, "VK_NUMPAD9"},
    {Key::Add, "VK_ADD"}, {Key::Subtract, "VK_SUBTRACT"}, {Key::Multiply, "VK_MULTIPLY"},
    {Key::Divide, "VK_DIVIDE"}, {Key::Decimal, "VK_DECIMAL"}, {Key::Clear, "VK_CLEAR"},
    {Key::Oem1, "VK_OEM_1"}, {Key::OemPlus, "VK_OEM_PLUS"}, {Key::OemComma, "VK_OEM_COMMA"},
    {Key::OemMinus, "VK_OEM_MINUS"}, {Key::OemPeriod, "VK_OEM_PERIOD"}, {Key::Oem2, "VK_OEM_2"},
    {Key::Oem3, "VK_OEM_3"}, {Key::Oem4, "VK_OEM_4"}, {Key::Oem5, "VK_OEM_5"},
    {Key::Oem6, "VK_OEM_6"}, {Key::Oem7, "VK_OEM_7"},
    {Key::Packet, "VK_PACKET"},
};
// clang-format on
inline constexpr std::size_t kCount = std::size(kEntries);

// The entries sorted by name, for the lookup of a name.
inline constexpr std::array<Entry, kCount> kByName = [] {
    std::array<Entry, kCount> a{};
    std::copy(std::begin(kEntries), std::end(kEntries), a.begin());
    std::sort(a.begin(), a.end(), [](const Entry& x, const Entry& y) { return x.name < y.name; });
    return a;
}();

constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < kCount; ++i)
        if (static_cast<std::size_t>(kEntries[i].key) != i) return false;
    return static_cast<std::size_t>(Key::Packet) + 1 == kCount;
}
static_assert(inEnumOrder(), "the key table lists every key once, in the order of the enum");

// A name copied into a std::string stays in the string's own buffer (15 characters in
// libstdc++), so an event's key name costs no allocation.
constexpr std::size_t longestName() {
    std::size_t n = 0;
    for (const Entry& e : kEntries) n = std::max(n, e.name.size());
    return n;
}
static_assert(longestName() <= 15, "key names fit a short string");

}  // namespace key_table

// The number of keys, Key::Other among them.
inline constexpr std::size_t kKeyCount = key_table::kCount;

// The name of a key ("VK_TAB"); empty for Key::Other.
constexpr std::string_view keyName(Key k) {
    const auto i = static_cast<std::size_t>(k);
    return i < key_table::kCount ? key_table::kEntries[i].name : std::string_view{};
}

// The key of a name; Key::Other for a name that is none of them (and for the empty name).
constexpr Key keyFromName(std::string_view name) {
    const auto& t = key_table::kByName;
    auto at =
        std::lower_bound(t.begin(), t.end(), name,
                         [](const key_table::Entry& e, std::string_view n) { return e.name < n; });
    return at != t.end() && at->name == name ? at->key : Key::Other;
}

// The letter key of 'A' to 'Z', the digit key of '0' to '9', the function key Fn (1 to 24), the
// keypad's digit key; Key::Other for anything else.
constexpr Key keyOfLetter(char upper) {
    return upper >= 'A' && upper <= 'Z' ? static_cast<Key>(static_cast<int>(Key::A) + (upper - 'A'))
                                        : Key::Other;
}
constexpr Key keyOfDigit(char digit) {
    return digit >= '0' && digit <= '9'
               ? static_cast<Key>(static_cast<int>(Key::D0) + (digit - '0'))
               : Key::Other;
}
constexpr Key functionKey(int n) {
    return n >= 1 && n <= 24 ? static_cast<Key>(static_cast<int>(Key::F1) + n - 1) : Key::Other;
}
constexpr Key numpadKey(int digit) {
    return digit >= 0 && digit <= 9 ? static_cast<Key>(static_cast<int>(Key::Numpad0) + digit)
                                    : Key::Other;
}

// The letter of a letter key ('A' to 'Z'), else 0.
constexpr char keyLetter(Key k) {
    return k >= Key::A && k <= Key::Z
               ? static_cast<char>('A' + (static_cast<int>(k) - static_cast<int>(Key::A)))
               : 0;
}
// True for the letter and digit keys (a hot key's).
constexpr bool isLetterOrDigit(Key k) {
    return k >= Key::A && k <= Key::D9;
}

}  // namespace daypick::host
