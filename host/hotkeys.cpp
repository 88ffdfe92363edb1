#include "hotkeys.h"

#include <cctype>
#include <cwctype>
#include <vector>

#include "form.h"
#include "object.h"
#include "text_keys.h"

namespace daypick::host {

namespace {
// Upper case for the letters of Latin-1 and Latin Extended-A, where the European languages'
// hot keys are, without the locale; towupper beyond them.
char32_t upper(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 0x20 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Pairs, capital first: even capitals up to U+0137 and from U+014A to U+0177, odd
        // ones from U+0139 to U+0148 and from U+0179 to U+017E.
        const bool evenPairs = c <= 0x137 || (c >= 0x14A && c <= 0x177);
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (evenPairs && (c & 1)) return c - 1;
        if (oddPairs && !(c & 1)) return c - 1;
        return c;
    }
    return static_cast<char32_t>(std::towupper(static_cast<wint_t>(c)));
}

bool letterOrDigit(char32_t c) {
    if (c < 0x80) return std::isalnum(static_cast<int>(c)) != 0;
    if (c >= 0xC0 && c <= 0x17F) return c != 0xD7 && c != 0xF7;
    return std::iswalnum(static_cast<wint_t>(c)) != 0;
}
}  // namespace

std::string hotKeyLetter(char32_t c) {
    return c != 0 && letterOrDigit(c) ? utf8Of(upper(c)) : std::string();
}

std::string captionHotKey(const Object& o, const std::string& fallback) {
    const int at = o.look().underline;
    const std::string& text = o.value();
    if (at >= 0 && at < static_cast<int>(text.size())) {
        const auto i = static_cast<std::size_t>(at);
        const std::vector<char32_t> c =
            codePoints(std::string_view(text).substr(i, utf8Length(text, i)));
        const std::string letter = c.empty() ? std::string() : hotKeyLetter(c[0]);
        return letter.empty() ? fallback : letter;
    }
    for (const auto& child : o.children())
        if (child->cls() == ObjClass::Text && child->look().underline >= 0)
            return captionHotKey(*child, fallback);
    return fallback;
}

bool hotKeyDown(Event& ev, const HotKeyTable& dyAltKeys) {
    auto it = dyAltKeys.find(ev.vChar());
    // A letter no key of the US layout types (Ü, É) is known by the character it types.
    if (it == dyAltKeys.end() && ev.key() == Key::Packet)
        it = dyAltKeys.find(hotKeyLetter(ev.typedChar()));
    if (it == dyAltKeys.end()) return false;
    ev.disableDefault();
    Object& uiTarg = ev.form()->attach(it->second);
    if (uiTarg.cls() == ObjClass::Button || uiTarg.cls() == ObjClass::Box)
        ev.form()->pushButton(uiTarg);
    else
        ev.form()->moveTo(uiTarg);
    return true;
}

bool hotKeyMenu(Event& ev, const HotKeyTable& dyAltKeys) {
    // The character typed (its code point), named as in the table.
    const std::string letter = hotKeyLetter(static_cast<char32_t>(ev.data()));
    if (letter.empty() || !dyAltKeys.count(letter)) return false;
    ev.disableDefault();
    return true;
}

}  // namespace daypick::host
