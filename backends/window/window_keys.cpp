#include "backends/window/window_keys.h"

#include <SDL_keycode.h>

#include <array>

#include "host/text_keys.h"

namespace daypick::host {

namespace {
// The keypad: its name with Num Lock on, and with it off (the movement keys it doubles as).
const char* keypadName(SDL_Keycode k, bool numLock) {
    struct Pad {
        SDL_Keycode key;
        const char* on;
        const char* off;
    };
    static constexpr Pad pads[] = {
        {SDLK_KP_0, "VK_NUMPAD0", "VK_INSERT"},      {SDLK_KP_1, "VK_NUMPAD1", "VK_END"},
        {SDLK_KP_2, "VK_NUMPAD2", "VK_DOWN"},        {SDLK_KP_3, "VK_NUMPAD3", "VK_NEXT"},
        {SDLK_KP_4, "VK_NUMPAD4", "VK_LEFT"},        {SDLK_KP_5, "VK_NUMPAD5", "VK_CLEAR"},
        {SDLK_KP_6, "VK_NUMPAD6", "VK_RIGHT"},       {SDLK_KP_7, "VK_NUMPAD7", "VK_HOME"},
        {SDLK_KP_8, "VK_NUMPAD8", "VK_UP"},          {SDLK_KP_9, "VK_NUMPAD9", "VK_PRIOR"},
        {SDLK_KP_PERIOD, "VK_DECIMAL", "VK_DELETE"},
    };
    for (const Pad& p : pads)
        if (p.key == k) return numLock ? p.on : p.off;
    return nullptr;
}

const char* namedKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "VK_RETURN";
        case SDLK_TAB:
            return "VK_TAB";
        case SDLK_ESCAPE:
            return "VK_ESCAPE";
        case SDLK_BACKSPACE:
            return "VK_BACK";
        case SDLK_DELETE:
            return "VK_DELETE";
        case SDLK_INSERT:
            return "VK_INSERT";
        case SDLK_LEFT:
            return "VK_LEFT";
        case SDLK_RIGHT:
            return "VK_RIGHT";
        case SDLK_UP:
            return "VK_UP";
        case SDLK_DOWN:
            return "VK_DOWN";
        case SDLK_PAGEUP:
            return "VK_PRIOR";
        case SDLK_PAGEDOWN:
            return "VK_NEXT";
        case SDLK_HOME:
            return "VK_HOME";
        case SDLK_END:
            return "VK_END";
        case SDLK_SPACE:
            return "VK_SPACE";
        case SDLK_PAUSE:
            return "VK_PAUSE";
        case SDLK_PRINTSCREEN:
            return "VK_SNAPSHOT";
        case SDLK_APPLICATION:
            return "VK_APPS";
        case SDLK_CAPSLOCK:
            return "VK_CAPITAL";
        case SDLK_NUMLOCKCLEAR:
            return "VK_NUMLOCK";
        case SDLK_SCROLLLOCK:
            return "VK_SCROLL";
        case SDLK_KP_PLUS:
            return "VK_ADD";
        case SDLK_KP_MINUS:
            return "VK_SUBTRACT";
        case SDLK_KP_MULTIPLY:
            return "VK_MULTIPLY";
        case SDLK_KP_DIVIDE:
            return "VK_DIVIDE";
        default:
            return nullptr;
    }
}
}  // namespace

std::string keyName(std::int32_t sdlKey, bool numLock) {
    SDL_Keycode k = sdlKey;
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>(k));
    if (k >= SDLK_F1 && k <= SDLK_F12) return "VK_F" + std::to_string(k - SDLK_F1 + 1);
    if (k >= SDLK_F13 && k <= SDLK_F24) return "VK_F" + std::to_string(k - SDLK_F13 + 13);
    if (const char* n = namedKey(k)) return n;
    if (const char* n = keypadName(k, numLock)) return n;
    // Punctuation keys: SDL names them by their unshifted character.
    if (k > 32 && k < 127) {
        std::string n = keyNameForChar(static_cast<char32_t>(k));
        if (n.rfind("VK_OEM_", 0) == 0) return n;
    }
    return "";
}

}  // namespace daypick::host
