// The terminal backend's input: decoded keys and mouse reports into the host's keys, pointer,
// window and menu commands.
#include <cctype>

#include "backends/terminal/terminal.h"
#include "host/host.h"
#include "paint/menus.h"

namespace daypick::terminal {

using host::InputEvent;

namespace {
// A page point that lies outside every object: moving there leaves them all.
constexpr int kNowhere = -1000000;
}  // namespace

void TerminalBackend::dispatch(const TermInput& in) {
    if (in.type == TermInput::Type::Key && in.key.vk == "Z" && in.key.ctrl && !in.key.alt &&
        !in.key.shift) {
        suspend();
        return;
    }
    // While the terminal is too small the forms are hidden: nothing acts on what is not shown.
    if (tooSmall_) return;
    if (in.type == TermInput::Type::Key) {
        InputEvent k = in.key;
        k.timeMs = static_cast<std::uint64_t>(host::StopRequest::nowMs());
        if (openMenu_ >= 0)
            menuKey(k);
        else
            key(k);
    } else if (in.type == TermInput::Type::Mouse) {
        pointer(in.mouse);
    }
}

void TerminalBackend::key(const InputEvent& k) {
    if (!box_.empty()) {
        pending_.push_back(k);  // the message box looks at them
        return;
    }
    if (k.vk == "VK_F10" && !k.alt && !k.ctrl && !k.shift) {
        openMenu_ = 0;
        menuItem_ = 0;
        dirty_ = true;
        return;
    }
    pending_.push_back(k);
}

void TerminalBackend::chooseMenuItem() {
    if (openMenu_ < 0 || menuItem_ < 0) return;
    const host::MenuDef& m = host::hostMenus()[static_cast<std::size_t>(openMenu_)];
    if (static_cast<std::size_t>(menuItem_) >= m.items.size()) return;
    InputEvent in;
    in.type = InputEvent::Type::Menu;
    in.menu = m.items[static_cast<std::size_t>(menuItem_)].menuId;
    openMenu_ = menuItem_ = -1;
    dirty_ = true;
    pending_.push_back(in);
}

// Keys while a menu is open: arrows move, Enter or Space chooses, Escape or F10 closes, an
// item's underlined letter chooses it, Alt and a menu's letter switches to that menu.
void TerminalBackend::menuKey(const InputEvent& k) {
    const auto& menus = host::hostMenus();
    const int count = static_cast<int>(menus.size());
    const int n = static_cast<int>(menus[static_cast<std::size_t>(openMenu_)].items.size());
    dirty_ = true;
    if (k.vk == "VK_ESCAPE" || k.vk == "VK_F10") {
        openMenu_ = menuItem_ = -1;
    } else if (k.vk == "VK_LEFT") {
        openMenu_ = (openMenu_ + count - 1) % count, menuItem_ = 0;
    } else if (k.vk == "VK_RIGHT") {
        openMenu_ = (openMenu_ + 1) % count, menuItem_ = 0;
    } else if (k.vk == "VK_UP") {
        menuItem_ = menuItem_ <= 0 ? n - 1 : menuItem_ - 1;
    } else if (k.vk == "VK_DOWN") {
        menuItem_ = (menuItem_ + 1) % n;
    } else if (k.vk == "VK_RETURN" || k.vk == "VK_SPACE") {
        chooseMenuItem();
    } else if (k.vk.size() == 1 && k.vk[0] >= 'A' && k.vk[0] <= 'Z') {
        const char letter = k.vk[0];
        if (k.alt) {
            if (int m = host::menuForLetter(letter); m >= 0) openMenu_ = m, menuItem_ = 0;
            return;
        }
        const auto& items = menus[static_cast<std::size_t>(openMenu_)].items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            int u = items[i].underline;
            if (u >= 0 && static_cast<std::size_t>(u) < items[i].text.size() &&
                std::toupper(static_cast<unsigned char>(
                    items[i].text[static_cast<std::size_t>(u)])) == letter) {
                menuItem_ = static_cast<int>(i);
                chooseMenuItem();
                return;
            }
        }
    }
}

const TermWindow* TerminalBackend::windowById(std::uint64_t id) const {
    for (const TermWindow& w : windows_)
        if (w.formId == id) return &w;
    return nullptr;
}

void TerminalBackend::pagePointer(InputEvent::Type type, const TermWindow& w, int col, int row) {
    InputEvent in;
    in.type = type;
    in.formId = w.formId;
    auto [x, y] = pagePoint(w.map, col - w.page.col, row - w.page.row);
    in.x = x;
    in.y = y;
    in.timeMs = static_cast<std::uint64_t>(host::StopRequest::nowMs());
    pending_.push_back(in);
}

void TerminalBackend::pointerAway(InputEvent::Type type, std::uint64_t formId) {
    InputEvent in;
    in.type = type;
    in.formId = formId;
    in.x = in.y = kNowhere;
    in.timeMs = static_cast<std::uint64_t>(host::StopRequest::nowMs());
    pending_.push_back(in);
}

// The pointer on the menu bar and the open menu; true when it went there.
bool TerminalBackend::menuPointer(const TermMouse& m) {
    const auto& menus = host::hostMenus();
    // The titles: " File " from column 1, one after the other.
    int col = 1, title = -1;
    for (std::size_t i = 0; i < menus.size(); ++i) {
        int w = static_cast<int>(menus[i].title.size()) + 2;
        if (m.row == 0 && m.col >= col && m.col < col + w) title = static_cast<int>(i);
        col += w;
    }
    const bool press = m.kind == TermMouse::Kind::Press && m.button == 0;
    if (openMenu_ < 0) {
        if (press && title >= 0) {
            openMenu_ = title;
            menuItem_ = -1;
            dirty_ = true;
            return true;
        }
        return m.row == 0;
    }
    // The drop-down lies under its title, one row per item from row 2.
    int left = 1;
    for (int i = 0; i < openMenu_; ++i)
        left += static_cast<int>(menus[static_cast<std::size_t>(i)].title.size()) + 2;
    const auto& items = menus[static_cast<std::size_t>(openMenu_)].items;
    int item = -1;
    if (m.col >= left && m.col < left + 22 && m.row >= 2 &&
        m.row < 2 + static_cast<int>(items.size()))
        item = m.row - 2;
    dirty_ = true;
    if (m.kind == TermMouse::Kind::Motion) {
        if (title >= 0 && title != openMenu_) openMenu_ = title, menuItem_ = -1;
        if (item >= 0) menuItem_ = item;
    } else if (press) {
        if (title == openMenu_)
            openMenu_ = menuItem_ = -1;
        else if (title >= 0)
            openMenu_ = title, menuItem_ = -1;
        else if (item >= 0)
            menuItem_ = item;
        else
            openMenu_ = menuItem_ = -1;
    } else if (m.kind == TermMouse::Kind::Release && m.button == 0 && item >= 0) {
        menuItem_ = item;
        chooseMenuItem();
    }
    return true;
}

// Pointer moves, presses and releases: onto the message box, the menus, else onto the page
// under the pointer, or to the form that holds it while the left button is down.
void TerminalBackend::pointer(const TermMouse& m) {
    using T = InputEvent::Type;
    if (!box_.empty()) {
        Box& b = box_[0];
        bool over = b.ok.contains(m.col, m.row);
        if (m.kind == TermMouse::Kind::Press && m.button == 0) b.okDown = over;
        if (m.kind == TermMouse::Kind::Release && b.okDown && over) boxDone_ = true;
        if (m.kind == TermMouse::Kind::Release) b.okDown = false;
        return;
    }
    if (!heldBy_ && menuPointer(m)) return;
    if (heldBy_) {
        if (const TermWindow* w = windowById(heldBy_)) {
            if (m.kind == TermMouse::Kind::Motion) pagePointer(T::MouseMove, *w, m.col, m.row);
            if (m.kind == TermMouse::Kind::Release) pagePointer(T::MouseUp, *w, m.col, m.row);
        }
        if (m.kind == TermMouse::Kind::Release) heldBy_ = 0;
        return;
    }
    const TermWindow* over = nullptr;
    for (auto it = windows_.rbegin(); it != windows_.rend() && !over; ++it)
        if (it->frame.contains(m.col, m.row)) over = &*it;
    if (!over || !over->page.contains(m.col, m.row)) {
        if (overForm_) pointerAway(T::MouseMove, overForm_);
        overForm_ = 0;
        // The [x] at the right of the active window's title closes it.
        if (over && over->active && m.kind == TermMouse::Kind::Press && m.button == 0 &&
            m.row == over->frame.row && m.col >= over->frame.col + over->frame.w - 4 &&
            m.col < over->frame.col + over->frame.w - 1) {
            InputEvent in;
            in.type = T::CloseWindow;
            in.formId = over->formId;
            pending_.push_back(in);
        }
        return;
    }
    if (overForm_ && overForm_ != over->formId) pointerAway(T::MouseMove, overForm_);
    overForm_ = over->formId;
    const bool left = m.button == 0, right = m.button == 2;
    switch (m.kind) {
        case TermMouse::Kind::Motion:
            pagePointer(T::MouseMove, *over, m.col, m.row);
            break;
        case TermMouse::Kind::Press:
            if (left) {
                pagePointer(T::MouseDown, *over, m.col, m.row);
                heldBy_ = over->formId;
            } else if (right) {
                pagePointer(T::RightDown, *over, m.col, m.row);
            }
            break;
        case TermMouse::Kind::Release:
            // SGR reports name the button released; a right release ends a right click.
            if (right) pagePointer(T::RightUp, *over, m.col, m.row);
            break;
    }
}

}  // namespace daypick::terminal
