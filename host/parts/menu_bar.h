// The host's menu bar: which menu is open and which item is highlighted, run by the keys (F10,
// Alt and a menu's letter, the arrows, Enter, Space, Escape, an item's underlined letter) and
// by the pointer as the backend places it (Place::MenuTitle, MenuItem, MenuBody). A chosen
// command is handed to `choose`; every change of the state is told (MenuOpened, MenuClosed).
#pragma once
#include <functional>
#include <vector>

#include "host/input.h"
#include "host/overlay.h"

namespace daypick::host {

class Screen;

class MenuBar {
  public:
    // `menus` are the menus shown (they change only in their words); `enabled` says whether
    // the active form takes a command now; `choose` runs one.
    MenuBar(Screen& screen, const std::vector<MenuDef>& menus,
            std::function<bool(int menuId)> enabled, std::function<void(int menuId)> choose)
        : screen_(screen),
          menus_(menus),
          enabled_(std::move(enabled)),
          choose_(std::move(choose)) {}
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    const MenuState& state() const { return state_; }
    // Opens the menu that Alt and this letter open; false when no menu has that letter.
    bool openByLetter(char32_t letter);
    void close();
    // Input while the bar may take it: keys while a menu is open, F10, the pointer on the bar
    // and the open menu, and a press elsewhere that closes it. True when it was taken.
    bool input(const InputEvent& in);

  private:
    void open(int menu, int item);
    void highlight(int item);
    bool key(const InputEvent& in);
    bool pointer(const InputEvent& in);
    void chooseHighlighted();

    const MenuDef& menuAt(int i) const { return menus_[static_cast<std::size_t>(i)]; }
    int itemCount(int menu) const { return static_cast<int>(menuAt(menu).items.size()); }

    Screen& screen_;
    const std::vector<MenuDef>& menus_;
    std::function<bool(int)> enabled_;
    std::function<void(int)> choose_;
    MenuState state_;
    bool byPress_ = false;     // opened by a press on its title that has not been released yet
    bool eatRelease_ = false;  // a press closed the menu: its release goes nowhere
};

}  // namespace daypick::host
