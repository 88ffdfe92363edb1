#include "overlay.h"

#include <cctype>

#include "host/event.h"

namespace daypick::host {

const std::vector<MenuDef>& hostMenus() {
    static const std::vector<MenuDef> menus = {
        {"File", 0, {{"Exit", 1, "", MenuFileExit}}},
        {"Edit",
         0,
         {{"Cut", 2, "Ctrl+X", MenuEditCut},
          {"Copy", 0, "Ctrl+C", MenuEditCopy},
          {"Paste", 0, "Ctrl+V", MenuEditPaste},
          {"Delete", 0, "Del", MenuEditDelete}}},
    };
    return menus;
}

int menuForLetter(char letter) {
    const auto& menus = hostMenus();
    for (size_t i = 0; i < menus.size(); ++i) {
        char c = menus[i].title[static_cast<size_t>(menus[i].underline)];
        if (std::toupper(static_cast<unsigned char>(c)) ==
            std::toupper(static_cast<unsigned char>(letter)))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace daypick::host
