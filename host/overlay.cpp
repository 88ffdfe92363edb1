/*
 * Serves the menus of the stored desktop texts and finds one by letter.
 */
#include "overlay.h"

#include "host/desktop_texts.h"

namespace daypick::host {

const std::vector<MenuDef>& hostMenus() {
    return storedDesktopTexts().menus;
}

int menuForLetter(char letter) {
    return menuForLetter(hostMenus(), letter);
}

}  // namespace daypick::host
