// The host's menu bar: File and Edit with their commands, as the desktop shows them.
#pragma once
#include <string>
#include <vector>

namespace daypick::host {

struct MenuItemDef {
    std::string text;      // "Cut"
    int underline = -1;    // byte index of the accelerator letter in text
    std::string shortcut;  // "Ctrl+X", shown at the right
    int menuId = 0;        // the MenuId the host receives
};

struct MenuDef {
    std::string title;  // "File"
    int underline = 0;  // byte index of the letter that opens it with Alt
    std::vector<MenuItemDef> items;
};

// File (Exit) and Edit (Cut, Copy, Paste, Delete).
const std::vector<MenuDef>& hostMenus();
// The menu that Alt plus this letter opens (either case), or -1.
int menuForLetter(char letter);

}  // namespace daypick::host
