// What the host shows over the forms: its menu bar (File and Edit with their commands),
// message boxes and the pointer's shape; the state of the menu bar and the box, which a
// backend reads through HostView to draw them.
#pragma once
#include <string>
#include <vector>

namespace daypick::host {

enum class MsgKind { Stop, Info };
// The mouse pointer's shape over the desktop.
enum class MouseShape { Arrow, Wait };

struct MenuItemDef {
    std::string text;      // "Cut"
    int underline = -1;    // byte index of the accelerator letter in text
    std::string shortcut;  // "Ctrl+X", shown at the right
    int menuId = 0;        // the MenuId the forms receive
};

struct MenuDef {
    std::string title;  // "File"
    int underline = 0;  // byte index of the letter that opens it with Alt
    std::vector<MenuItemDef> items;
};

// File (Exit) and Edit (Cut, Copy, Paste, Delete) as stored, in English; the host shows them
// in the user's language (HostView::desktopTexts, desktop_texts.h).
const std::vector<MenuDef>& hostMenus();

// The menu bar now: which menu is dropped down, which of its items is highlighted, and which
// of its items the active form takes (a refused command shows dimmed and cannot be chosen).
struct MenuState {
    int menu = -1;              // index into the menus, -1: none open
    int item = -1;              // highlighted item of the open menu, -1: none
    std::vector<bool> enabled;  // one per item of the open menu
    bool open() const { return menu >= 0; }
    bool itemEnabled(int i) const {
        return i >= 0 && static_cast<std::size_t>(i) < enabled.size() &&
               enabled[static_cast<std::size_t>(i)];
    }
};

// The message box on top of everything, while one is open.
struct BoxState {
    MsgKind kind = MsgKind::Info;
    std::string title;
    std::string text;        // lines split at '\n'
    bool okPressed = false;  // its OK button shows held down
};

}  // namespace daypick::host
