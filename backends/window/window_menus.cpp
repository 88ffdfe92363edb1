// The window backend's menus (File and Edit, by pointer and by keys) and its modal message box.
#include <SDL.h>

#include <cctype>

#include "host/host.h"
#include "paint/menus.h"
#include "backends/window/window.h"

namespace daypick::host {

namespace {
bool isConfirmKey(SDL_Keycode k) {
    return k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE || k == SDLK_SPACE;
}
}  // namespace

void WindowBackend::openMenuAt(int menu, int item) {
    openMenu_ = menu;
    menuItem_ = item;
    chromeChanged_ = true;
}

void WindowBackend::closeMenu() {
    if (openMenu_ < 0) return;
    openMenu_ = menuItem_ = -1;
    menuByPress_ = false;
    chromeChanged_ = true;
}

void WindowBackend::chooseMenuItem() {
    if (openMenu_ < 0 || menuItem_ < 0) return;
    const MenuDef& m = hostMenus()[static_cast<std::size_t>(openMenu_)];
    if (static_cast<std::size_t>(menuItem_) >= m.items.size()) return;
    InputEvent in;
    in.type = InputEvent::Type::Menu;
    in.menu = m.items[static_cast<std::size_t>(menuItem_)].menuId;
    closeMenu();
    pending_.push_back(in);
}

// The pointer while a menu is open: it highlights items and switches menus; a release on an
// item chooses it; a press outside the menus closes the menu and does nothing else.
bool WindowBackend::menuPointer(const SDL_Event& e) {
    if (openMenu_ < 0) return false;
    using Part = DesktopHit::Part;
    bool motion = e.type == SDL_MOUSEMOTION;
    DesktopHit h = motion ? hit(e.motion.x, e.motion.y) : hit(e.button.x, e.button.y);
    if (motion) {
        if (h.part == Part::MenuTitle && h.menu != openMenu_)
            openMenuAt(h.menu, -1);
        else if (h.part == Part::MenuItem && h.item != menuItem_)
            openMenuAt(openMenu_, h.item);
        else if (h.part == Part::Menu && menuItem_ >= 0)
            openMenuAt(openMenu_, -1);
        return true;
    }
    if (e.button.button != SDL_BUTTON_LEFT) {
        if (e.type == SDL_MOUSEBUTTONDOWN && h.part != Part::MenuItem && h.part != Part::Menu) {
            closeMenu();
            eatRelease_ = true;
        }
        return true;
    }
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (h.part == Part::MenuTitle && h.menu == openMenu_) {
            closeMenu();
            eatRelease_ = true;
        } else if (h.part == Part::MenuTitle) {
            openMenuAt(h.menu, -1);
            menuByPress_ = true;
        } else if (h.part == Part::MenuItem) {
            openMenuAt(openMenu_, h.item);
            menuByPress_ = true;
        } else if (h.part != Part::Menu) {
            closeMenu();
            eatRelease_ = true;
        }
        return true;
    }
    // The release.
    if (h.part == Part::MenuItem) {
        menuItem_ = h.item;
        chooseMenuItem();
    } else if (menuByPress_ && h.part != Part::MenuTitle && h.part != Part::Menu) {
        closeMenu();  // dragged from the title to nowhere
    }
    menuByPress_ = false;
    return true;
}

// Keys while a menu is open: arrows move, Enter or Space chooses, Escape closes, an item's
// underlined letter chooses it, Alt and a menu's letter switches to that menu.
void WindowBackend::menuKey(const SDL_Event& e) {
    const auto& menus = hostMenus();
    const int count = static_cast<int>(menus.size());
    const int n = static_cast<int>(menus[static_cast<std::size_t>(openMenu_)].items.size());
    SDL_Keycode k = e.key.keysym.sym;
    switch (k) {
        case SDLK_ESCAPE:
            closeMenu();
            return;
        case SDLK_LEFT:
            openMenuAt((openMenu_ + count - 1) % count, 0);
            return;
        case SDLK_RIGHT:
            openMenuAt((openMenu_ + 1) % count, 0);
            return;
        case SDLK_UP:
            openMenuAt(openMenu_, menuItem_ <= 0 ? n - 1 : menuItem_ - 1);
            return;
        case SDLK_DOWN:
            openMenuAt(openMenu_, (menuItem_ + 1) % n);
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            chooseMenuItem();
            return;
        default:
            break;
    }
    if (k < SDLK_a || k > SDLK_z) return;
    char letter = static_cast<char>('A' + (k - SDLK_a));
    if (e.key.keysym.mod & KMOD_ALT) {
        if (int m = menuForLetter(letter); m >= 0) openMenuAt(m, 0);
        return;
    }
    const auto& items = menus[static_cast<std::size_t>(openMenu_)].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        int u = items[i].underline;
        if (u >= 0 && static_cast<std::size_t>(u) < items[i].text.size() &&
            std::toupper(static_cast<unsigned char>(items[i].text[static_cast<std::size_t>(u)])) ==
                letter) {
            menuItem_ = static_cast<int>(i);
            chooseMenuItem();
            return;
        }
    }
}

// ---- the message box ----

// Shows the box over the desktop and runs its own loop until OK; the forms get no input
// meanwhile. Called by the host's msgStop and msgInfo.
void WindowBackend::messageBox(MsgKind kind, const std::string& title, const std::string& text) {
    if (closed_ || !host() || (!started_ && !startDeferred_)) return;
    closeMenu();
    // A press a form holds ends with the box: the form hears the release away from its objects.
    if (heldBy_) {
        pointerAway(InputEvent::Type::MouseUp, heldBy_);
        heldBy_ = 0;
        SDL_CaptureMouse(SDL_FALSE);
    }
    const bool held = host()->screenHeld();
    Canvas under = frame_;
    box_ = MessageBoxView{kind, title, text};
    okDown_ = okPressed_ = false;
    showBox(held);
    bool done = false;
    while (!done && !closed_) {
        SDL_Event e;
        if (!waitEvent(e)) break;
        done = boxEvent(e);
        if (!done && chromeChanged_) showBox(held);
    }
    box_.reset();
    okDown_ = okPressed_ = false;
    geo_.box.reset();
    if (closed_) return;
    if (held && under.width > 0)
        present(under);
    else
        paintDesktop();
}

// One event for the message box; true when it dismisses the box.
bool WindowBackend::boxEvent(const SDL_Event& e) {
    const PixRect* ok = geo_.box ? &geo_.box->ok : nullptr;
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return true;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                redrawAll();
            return false;
        case SDL_KEYDOWN:
            takeText();
            return isConfirmKey(e.key.keysym.sym);
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && ok && ok->contains(e.button.x, e.button.y)) {
                okDown_ = okPressed_ = true;
                chromeChanged_ = true;
            }
            return false;
        case SDL_MOUSEMOTION:
            if (okDown_ && ok) {
                bool over = ok->contains(e.motion.x, e.motion.y);
                if (over != okPressed_) okPressed_ = over, chromeChanged_ = true;
            }
            return false;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !okDown_) return false;
            okDown_ = false;
            if (!okPressed_) return false;
            okPressed_ = false;
            return true;
        default:
            return false;
    }
}

}  // namespace daypick::host
