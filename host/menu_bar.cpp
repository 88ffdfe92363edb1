// The menu bar's keys and pointer.
#include "parts/menu_bar.h"

#include "desktop_texts.h"
#include "hotkeys.h"
#include "key_names.h"
#include "parts/screen.h"

namespace daypick::host {

// Opens `menu` with `item` highlighted (-1: none), asking the active form which of its items
// it takes now.
void MenuBar::open(int menu, int item) {
    if (menu < 0 || static_cast<std::size_t>(menu) >= menus_.size()) return;
    if (menu == state_.menu && item == state_.item) return;
    if (menu != state_.menu) {
        state_.enabled.clear();
        for (const MenuItemDef& it : menuAt(menu).items)
            state_.enabled.push_back(!enabled_ || enabled_(it.menuId));
    }
    state_.menu = menu;
    state_.item = item;
    screen_.tell({ChangeKind::MenuOpened});
}

void MenuBar::highlight(int item) {
    open(state_.menu, item >= 0 && item < itemCount(state_.menu) ? item : -1);
}

void MenuBar::close() {
    byPress_ = false;
    if (!state_.open()) return;
    state_ = {};
    screen_.tell({ChangeKind::MenuClosed});
}

bool MenuBar::openByLetter(char32_t letter) {
    int m = menuForLetter(menus_, letter);
    if (m < 0) return false;
    open(m, 0);
    return true;
}

// A dimmed item is not chosen: the menu stays open.
void MenuBar::chooseHighlighted() {
    if (!state_.open() || !state_.itemEnabled(state_.item)) return;
    int id = menuAt(state_.menu).items[static_cast<std::size_t>(state_.item)].menuId;
    close();
    if (choose_) choose_(id);
}

bool MenuBar::input(const InputEvent& in) {
    using T = InputEvent::Type;
    switch (in.type) {
        case T::Key:
            return key(in);
        case T::MouseMove:
        case T::MouseDown:
        case T::MouseUp:
        case T::RightDown:
        case T::RightUp:
            return pointer(in);
        case T::CloseWindow:
            close();  // the window's close command is the form's; the menu just goes
            return false;
        default:
            return false;
    }
}

// Keys while a menu is open: the arrows move, Enter or Space chooses, Escape or F10 closes,
// an item's underlined letter chooses it, Alt and a menu's letter switches to that menu; every
// other key is swallowed. With no menu open only F10 is the bar's: it opens the first menu.
bool MenuBar::key(const InputEvent& in) {
    const Key k = in.key;
    if (!state_.open()) {
        if (k != Key::F10 || in.alt || in.ctrl || in.shift) return false;
        open(0, 0);
        return true;
    }
    const int count = static_cast<int>(menus_.size());
    const int n = itemCount(state_.menu);
    switch (k) {
        case Key::Escape:
        case Key::F10:
            close();
            return true;
        case Key::Left:
            open((state_.menu + count - 1) % count, 0);
            return true;
        case Key::Right:
            open((state_.menu + 1) % count, 0);
            return true;
        case Key::Up:
            highlight(state_.item <= 0 ? n - 1 : state_.item - 1);
            return true;
        case Key::Down:
            highlight((state_.item + 1) % n);
            return true;
        case Key::Return:
        case Key::Space:
            chooseHighlighted();
            return true;
        default:
            break;
    }
    // The letter by its key, or past the US layout (Hebrew, Cyrillic) by the character typed.
    const char32_t letter = keyLetter(in.key) ? static_cast<char32_t>(keyLetter(in.key)) : in.cp;
    const std::string want = hotKeyLetter(letter);
    if (want.empty()) return true;
    if (in.alt) {
        if (int m = menuForLetter(menus_, letter); m >= 0) open(m, 0);
        return true;
    }
    const auto& items = menuAt(state_.menu).items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (hotKeyAt(items[i].text, items[i].underline) == want) {
            highlight(static_cast<int>(i));
            chooseHighlighted();
            return true;
        }
    }
    return true;
}

// The pointer. With no menu open: a press on a title opens its menu, and the release of a
// press that closed a menu is swallowed; the rest is the forms'. With a menu open the bar
// takes it all: moves highlight items and switch menus, a release on an item chooses it, a
// press outside the menus closes the menu and does nothing else.
bool MenuBar::pointer(const InputEvent& in) {
    using T = InputEvent::Type;
    using P = InputEvent::Place;
    const bool press = in.type == T::MouseDown || in.type == T::RightDown;
    const bool release = in.type == T::MouseUp || in.type == T::RightUp;
    if (press) eatRelease_ = false;
    if (!state_.open()) {
        if (release && eatRelease_) {
            eatRelease_ = false;
            return true;
        }
        if (in.type == T::MouseDown && in.place == P::MenuTitle && in.menuIndex >= 0) {
            open(in.menuIndex, -1);
            byPress_ = true;
            return true;
        }
        return in.place != P::Page;  // nothing else over the forms takes the pointer
    }
    const bool onMenu = in.place == P::MenuItem || in.place == P::MenuBody;
    switch (in.type) {
        case T::MouseMove:
            if (in.place == P::MenuTitle && in.menuIndex >= 0 && in.menuIndex != state_.menu)
                open(in.menuIndex, -1);
            else if (in.place == P::MenuItem && in.itemIndex != state_.item)
                highlight(in.itemIndex);
            else if (in.place == P::MenuBody && state_.item >= 0)
                highlight(-1);
            return true;
        case T::RightDown:
            if (!onMenu) {
                close();
                eatRelease_ = true;
            }
            return true;
        case T::MouseDown:
            if (in.place == P::MenuTitle && in.menuIndex == state_.menu) {
                close();
                eatRelease_ = true;
            } else if (in.place == P::MenuTitle && in.menuIndex >= 0) {
                open(in.menuIndex, -1);
                byPress_ = true;
            } else if (in.place == P::MenuItem) {
                highlight(in.itemIndex);
                byPress_ = true;
            } else if (!onMenu) {
                close();
                eatRelease_ = true;
            }
            return true;
        case T::MouseUp:
            if (in.place == P::MenuItem) {
                highlight(in.itemIndex);
                chooseHighlighted();
            } else if (byPress_ && in.place != P::MenuTitle && !onMenu) {
                close();  // dragged from the title to nowhere
            }
            byPress_ = false;
            return true;
        default:
            return true;
    }
}

}  // namespace daypick::host
