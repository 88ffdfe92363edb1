#include "hotkeys.h"

#include <cctype>
#include <cstdint>

#include "form.h"

namespace daypick::host {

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
    std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(code & 0xFF))));
    if (!dyAltKeys.count(letter)) return false;
    ev.disableDefault();
    return true;
}

}  // namespace daypick::host
