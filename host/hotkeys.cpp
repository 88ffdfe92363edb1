/*
 * Both event halves search the same table, hotKeyDown by the event's key name and hotKeyMenu by
 * its character code, so the table's keys must be one-letter upper-case strings, as captionHotKey
 * builds from a caption.
 */
#include "hotkeys.h"

#include <cctype>
#include <cstdint>

#include "form.h"
#include "object.h"

namespace daypick::host {

std::string captionHotKey(const Object& o, const std::string& fallback) {
    const int at = o.look().underline;
    if (at >= 0 && at < static_cast<int>(o.value().size())) {
        const auto c = static_cast<unsigned char>(o.value()[at]);
        if (std::isalnum(c) && c < 0x80) return std::string(1, static_cast<char>(std::toupper(c)));
        // An underlined character that is no ASCII letter or digit ends the search here; the
        // children are not tried.
        return fallback;
    }
    for (const auto& child : o.children())
        if (child->cls() == ObjClass::Text && child->look().underline >= 0)
            return captionHotKey(*child, fallback);
    return fallback;
}

bool hotKeyDown(Event& ev, const HotKeyTable& dyAltKeys) {
    auto it = dyAltKeys.find(ev.vChar());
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
    // The key's code, narrowed to 16 bits, as an upper-case one-letter string.
    auto code = static_cast<std::int16_t>(ev.data());
    // Code 97 ('a') gives "A"; the cast to unsigned char keeps toupper's argument within its
    // defined range.
    std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(code & 0xFF))));
    if (!dyAltKeys.count(letter)) return false;
    ev.disableDefault();
    return true;
}

}  // namespace daypick::host
