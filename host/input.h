// Input that a backend hands to the host: keys, text, the pointer, window and menu commands.
#pragma once
#include <cstdint>

#include "key_names.h"

namespace daypick::host {

// A page point that lies outside every object: a pointer moved there leaves them all.
constexpr int kNowhere = -1000000;

struct InputEvent {
    enum class Type {
        Key,          // key, ch, alt/shift/ctrl
        MouseMove,    // formId, x, y
        MouseDown,    // formId, x, y (left button)
        MouseUp,      // formId, x, y (left button)
        RightDown,    // formId, x, y
        RightUp,      // formId, x, y
        CloseWindow,  // formId: the window's close command
        Menu,         // menu: a MenuId, as if chosen from the host's menu bar
    };
    // Where a pointer event is: on a form's page (formId, x, y), or on what the host draws
    // over the forms, as the backend's hit test found it.
    enum class Place {
        Page,       // a form's page
        MenuTitle,  // menuIndex: a title on the menu bar
        MenuItem,   // menuIndex, itemIndex: an item of the open menu
        MenuBody,   // inside the open menu, on no item
        BoxOk,      // the message box's OK button
        Other,      // anywhere else: the bar beside the titles, a window's frame, the desktop
    };
    Type type = Type::Key;
    Place place = Place::Page;
    int menuIndex = -1, itemIndex = -1;
    // Keys: the key (its name, "VK_NEXT" or "A", is what the forms see), the ANSI code of the
    // character it types (0 for none).
    Key key = Key::Other;
    int ch = 0;
    char32_t cp = 0;  // the character it types as a code point (0 none), past what ANSI has
    bool alt = false, shift = false, ctrl = false;
    // Pointer: the form's id and a point on its page in twips.
    std::uint64_t formId = 0;
    int x = 0, y = 0;
    // Milliseconds on the backend's clock; the host decides double clicks from it.
    std::uint64_t timeMs = 0;
    int menu = 0;
};

}  // namespace daypick::host
