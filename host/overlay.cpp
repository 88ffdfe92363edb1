/*
 * Hands out the stored desktop texts' menus by reference, uncopied.
 */
#include "overlay.h"

#include "host/desktop_texts.h"

namespace daypick::host {

const std::vector<MenuDef>& hostMenus() {
    return storedDesktopTexts().menus;
}

}  // namespace daypick::host
