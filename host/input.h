// Input that a backend hands to the host: keys, text, the pointer, window and menu commands.
#pragma once
#include <cstdint>
#include <string>

namespace daypick::host {

struct InputEvent {
    enum class Type {
        Key,         // vk, ch, alt/shift/ctrl
        MouseMove,   // formId, x, y
        MouseDown,   // formId, x, y (left button)
        MouseUp,     // formId, x, y (left button)
        RightDown,   // formId, x, y
        RightUp,     // formId, x, y
        CloseWindow, // formId: the window's close command
        Menu,        // menu: a MenuId chosen from the host's menu bar
    };
    Type type = Type::Key;
    // Keys: the key name ("VK_NEXT", "A"), the ANSI code of the character it types (0 for none).
    std::string vk;
    int ch = 0;
    bool alt = false, shift = false, ctrl = false;
    // Pointer: the form's id and a point on its page in twips.
    std::uint64_t formId = 0;
    int x = 0, y = 0;
    // Milliseconds on the backend's clock; the host decides double clicks from it.
    std::uint64_t timeMs = 0;
    int menu = 0;
};

}  // namespace daypick::host
