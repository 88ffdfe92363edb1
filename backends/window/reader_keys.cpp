#include "backends/window/reader_keys.h"

#include <X11/keysym.h>

#include <cctype>

#include "backends/window/x11_direct.h"

namespace daypick::host {

unsigned long x11Keysym(SDL_Keycode sym, Uint16 mod) {
    const bool numLock = (mod & KMOD_NUM) != 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    struct Named {
        SDL_Keycode sdl;
        unsigned long x;
    };
    static constexpr Named named[] = {
        {SDLK_RETURN, XK_Return},
        {SDLK_ESCAPE, XK_Escape},
        {SDLK_BACKSPACE, XK_BackSpace},
        {SDLK_TAB, XK_Tab},
        {SDLK_INSERT, XK_Insert},
        {SDLK_DELETE, XK_Delete},
        {SDLK_HOME, XK_Home},
        {SDLK_END, XK_End},
        {SDLK_PAGEUP, XK_Prior},
        {SDLK_PAGEDOWN, XK_Next},
        {SDLK_LEFT, XK_Left},
        {SDLK_RIGHT, XK_Right},
        {SDLK_UP, XK_Up},
        {SDLK_DOWN, XK_Down},
        {SDLK_KP_ENTER, XK_KP_Enter},
        {SDLK_KP_DIVIDE, XK_KP_Divide},
        {SDLK_KP_MULTIPLY, XK_KP_Multiply},
        {SDLK_KP_MINUS, XK_KP_Subtract},
        {SDLK_KP_PLUS, XK_KP_Add},
        {SDLK_LSHIFT, XK_Shift_L},
        {SDLK_RSHIFT, XK_Shift_R},
        {SDLK_LCTRL, XK_Control_L},
        {SDLK_RCTRL, XK_Control_R},
        {SDLK_LALT, XK_Alt_L},
        {SDLK_RALT, XK_Alt_R},
        {SDLK_LGUI, XK_Super_L},
        {SDLK_RGUI, XK_Super_R},
        {SDLK_CAPSLOCK, XK_Caps_Lock},
        {SDLK_NUMLOCKCLEAR, XK_Num_Lock},
        {SDLK_APPLICATION, XK_Menu},
        {SDLK_MENU, XK_Menu},
    };
    for (const Named& n : named)
        if (n.sdl == sym) return sym == SDLK_TAB && shift ? XK_ISO_Left_Tab : n.x;
    // The keypad's digits with Num Lock, else the movement keys they double as.
    struct Pad {
        SDL_Keycode sdl;
        unsigned long on, off;
    };
    static constexpr Pad pads[] = {
        {SDLK_KP_0, XK_KP_0, XK_KP_Insert},
        {SDLK_KP_1, XK_KP_1, XK_KP_End},
        {SDLK_KP_2, XK_KP_2, XK_KP_Down},
        {SDLK_KP_3, XK_KP_3, XK_KP_Next},
        {SDLK_KP_4, XK_KP_4, XK_KP_Left},
        {SDLK_KP_5, XK_KP_5, XK_KP_Begin},
        {SDLK_KP_6, XK_KP_6, XK_KP_Right},
        {SDLK_KP_7, XK_KP_7, XK_KP_Home},
        {SDLK_KP_8, XK_KP_8, XK_KP_Up},
        {SDLK_KP_9, XK_KP_9, XK_KP_Prior},
        {SDLK_KP_PERIOD, XK_KP_Decimal, XK_KP_Delete},
    };
    for (const Pad& p : pads)
        if (p.sdl == sym) return numLock != shift ? p.on : p.off;
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return XK_F1 + static_cast<unsigned long>(sym - SDLK_F1);
    // Latin-1 keys are their own keysyms; SDL names letters in lower case.
    if (sym >= 0x20 && sym <= 0xFF) {
        const bool caps = (mod & KMOD_CAPS) != 0;
        if (std::islower(sym) && shift != caps)
            return static_cast<unsigned long>(std::toupper(sym));
        return static_cast<unsigned long>(sym);
    }
    return 0;
}

bool readerKey(SDL_Window* window, const SDL_KeyboardEvent& e, const std::string& typed,
               access::ReaderKey& out) {
    const Uint16 mod = e.keysym.mod;
    const unsigned long keysym = x11Keysym(e.keysym.sym, mod);
    if (!keysym) return false;
    out.press = e.type == SDL_KEYDOWN;
    out.keysym = static_cast<unsigned>(keysym);
    out.keycode = x11::keycodeOf(window, keysym);
    // X's modifier mask: Shift, Lock, Control, Mod1 (Alt), Mod2 (Num Lock), Mod4 (Super).
    out.state = ((mod & KMOD_SHIFT) ? 1u : 0u) | ((mod & KMOD_CAPS) ? 2u : 0u) |
                ((mod & KMOD_CTRL) ? 4u : 0u) | ((mod & KMOD_ALT) ? 8u : 0u) |
                ((mod & KMOD_NUM) ? 16u : 0u) | ((mod & KMOD_GUI) ? 64u : 0u);
    // What it types; a key that types nothing by its keysym's name, as toolkits tell it.
    out.text = typed.empty() || (mod & KMOD_CTRL) ? x11::keysymName(keysym) : typed;
    out.printable = !typed.empty() && !(mod & KMOD_CTRL);
    out.timeMs = e.timestamp;
    return true;
}

}  // namespace daypick::host
