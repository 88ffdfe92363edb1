/*
 * Turns an SDL key code into the host's key by trying ranges and tables in turn, and the first
 * match wins. Letters, digits and function keys are computed from their offset in SDL's numbering,
 * named keys come from a switch, the keypad from a table that Num Lock steers, and punctuation
 * from the shared character lookup. A code that none of them knows ends as Key::Other, on which
 * WindowBackend::key falls back to the typed text alone. Nothing here keeps state.
 */
#include "backends/window/window_keys.h"

#include <SDL_keycode.h>

#include "host/text_keys.h"

namespace daypick::host {

namespace {
// The keypad: its key with Num Lock on, and with it off (the movement keys it doubles as).
Key keypadKey(SDL_Keycode k, bool numLock) {
    struct Pad {
        SDL_Keycode key;
        Key on;
        Key off;
    };
    // With Num Lock off the 5 has no movement, so it gives Key::Clear. For SDLK_KP_7 the result is
    // Numpad7 with Num Lock on and Home with it off.
    static constexpr Pad pads[] = {
        {SDLK_KP_0, Key::Numpad0, Key::Insert},      {SDLK_KP_1, Key::Numpad1, Key::End},
        {SDLK_KP_2, Key::Numpad2, Key::Down},        {SDLK_KP_3, Key::Numpad3, Key::PageDown},
        {SDLK_KP_4, Key::Numpad4, Key::Left},        {SDLK_KP_5, Key::Numpad5, Key::Clear},
        {SDLK_KP_6, Key::Numpad6, Key::Right},       {SDLK_KP_7, Key::Numpad7, Key::Home},
        {SDLK_KP_8, Key::Numpad8, Key::Up},          {SDLK_KP_9, Key::Numpad9, Key::PageUp},
        {SDLK_KP_PERIOD, Key::Decimal, Key::Delete},
    };
    for (const Pad& p : pads)
        if (p.key == k) return numLock ? p.on : p.off;
    return Key::Other;
}

// Keypad Enter and the four operators are here and not in the pad table because Num Lock does not
// change them. Keypad Enter is merged with Return, so the forms cannot tell the two apart.
Key namedKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Back;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_PAUSE:
            return Key::Pause;
        case SDLK_PRINTSCREEN:
            return Key::PrintScreen;
        case SDLK_APPLICATION:
            return Key::Apps;
        case SDLK_CAPSLOCK:
            return Key::CapsLock;
        case SDLK_NUMLOCKCLEAR:
            return Key::NumLock;
        case SDLK_SCROLLLOCK:
            return Key::ScrollLock;
        case SDLK_KP_PLUS:
            return Key::Add;
        case SDLK_KP_MINUS:
            return Key::Subtract;
        case SDLK_KP_MULTIPLY:
            return Key::Multiply;
        case SDLK_KP_DIVIDE:
            return Key::Divide;
        default:
            return Key::Other;
    }
}
}  // namespace

Key keyOf(std::int32_t sdlKey, bool numLock) {
    SDL_Keycode k = sdlKey;
    // SDL's letter codes are lowercase ASCII whatever Shift does: SDLK_c is 99, 99 - 97 = 2, and
    // 'A' + 2 passes 'C'.
    if (k >= SDLK_a && k <= SDLK_z) return keyOfLetter(static_cast<char>('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return keyOfDigit(static_cast<char>(k));
    if (k >= SDLK_F1 && k <= SDLK_F12) return functionKey(k - SDLK_F1 + 1);
    // SDL numbers F13 to F24 apart from F1 to F12, so each run needs its own base: SDLK_F15 gives
    // 2 + 13 = 15.
    if (k >= SDLK_F13 && k <= SDLK_F24) return functionKey(k - SDLK_F13 + 13);
    if (Key n = namedKey(k); n != Key::Other) return n;
    if (Key n = keypadKey(k, numLock); n != Key::Other) return n;
    // Punctuation keys: SDL names them by their unshifted character.
    if (k > 32 && k < 127) {
        // The range test relies on Oem1 to Oem7 standing together in Key's order; a character that
        // maps to a key outside them falls through to Key::Other.
        Key n = keyForChar(static_cast<char32_t>(k));
        if (n >= Key::Oem1 && n <= Key::Oem7) return n;
    }
    return Key::Other;
}

}  // namespace daypick::host
