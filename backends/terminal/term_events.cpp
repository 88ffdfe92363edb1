// The terminal backend's input: decoded keys and mouse reports into the host's keys, pointer,
// window and menu commands.
#include <cctype>

#include "backends/terminal/terminal.h"
#include "host/form.h"
#include "host/host_view.h"
#include "host/overlay.h"

namespace daypick::terminal {

using host::InputEvent;

void TerminalBackend::dispatch(const TermInput& in) {
    if (in.type == TermInput::Type::Key && in.key.key == host::Key::Z && in.key.ctrl &&
        !in.key.alt && !in.key.shift) {
        suspend();
        return;
    }
    // While the terminal is too small the forms are hidden: nothing acts on what is not shown.
    if (tooSmall_) return;
    if (in.type == TermInput::Type::Key) {
        InputEvent k = in.key;
        k.timeMs = static_cast<std::uint64_t>(host::StopRequest::nowMs());
        pump_.push(k);
    } else if (in.type == TermInput::Type::Mouse) {
        pointer(in.mouse);
    }
}

const TermWindow* TerminalBackend::windowById(std::uint64_t id) const {
    for (const TermWindow& w : windows_)
        if (w.formId == id) return &w;
    return nullptr;
}

void TerminalBackend::pagePointer(InputEvent::Type type, const TermWindow& w, int col, int row) {
    auto [x, y] = pagePoint(w.map, col - w.page.col, row - w.page.row);
    pump_.page(type, w.formId, x, y, static_cast<std::uint64_t>(host::StopRequest::nowMs()));
}

// The pointer on what the host draws over the forms (the message box, the menu bar, the open
// menu), handed to the host by place; true when it went there.
bool TerminalBackend::overlayPointer(const TermMouse& m) {
    using P = InputEvent::Place;
    const host::MenuState& menu = host()->menuState();
    const bool box = host()->messageBox() != nullptr;
    if (!box && !menu.open() && m.row != 0) return false;
    InputEvent in;
    in.timeMs = static_cast<std::uint64_t>(host::StopRequest::nowMs());
    if (m.kind == TermMouse::Kind::Motion)
        in.type = InputEvent::Type::MouseMove;
    else if (m.button == 0)
        in.type = m.kind == TermMouse::Kind::Press ? InputEvent::Type::MouseDown
                                                   : InputEvent::Type::MouseUp;
    else if (m.button == 2)
        in.type = m.kind == TermMouse::Kind::Press ? InputEvent::Type::RightDown
                                                   : InputEvent::Type::RightUp;
    else
        return true;  // the middle button does nothing there
    in.place = P::Other;
    if (box) {
        if (boxOk_.contains(m.col, m.row)) in.place = P::BoxOk;
        pump_.push(in);
        return true;
    }
    // The titles: " File " from column 1, one after the other (from the right when
    // mirrored); the open menu's items lie under its title, one row each from row 2, inside
    // its frame.
    const auto& menus = host()->desktopTexts().menus;
    const int left = menuItemsCol(menu.menu);
    for (std::size_t i = 0; i < menus.size(); ++i) {
        const int w = textCells(menus[i].title) + 2;
        const int col = menuTitleCol(static_cast<int>(i));
        if (m.row == 0 && m.col >= col && m.col < col + w) {
            in.place = P::MenuTitle;
            in.menuIndex = static_cast<int>(i);
        }
    }
    if (menu.open() && in.place == P::Other) {
        const int n = static_cast<int>(menus[static_cast<std::size_t>(menu.menu)].items.size());
        const CellRect body{left - 1, 1, kMenuCols + 1, n + 2};
        if (m.col >= left && m.col < left + kMenuCols && m.row >= 2 && m.row < 2 + n) {
            in.place = P::MenuItem;
            in.menuIndex = menu.menu;
            in.itemIndex = m.row - 2;
        } else if (body.contains(m.col, m.row)) {
            in.place = P::MenuBody;
        }
    }
    pump_.push(in);
    return true;
}

// Pointer moves, presses and releases: onto the message box, the menus, else onto the page
// under the pointer, or to the form that holds it while the left button is down.
void TerminalBackend::pointer(const TermMouse& m) {
    using T = InputEvent::Type;
    if (!host()) return;
    if (!pump_.heldBy() && overlayPointer(m)) return;
    if (std::uint64_t held = pump_.heldBy()) {
        if (const TermWindow* w = windowById(held)) {
            if (m.kind == TermMouse::Kind::Motion) pagePointer(T::MouseMove, *w, m.col, m.row);
            if (m.kind == TermMouse::Kind::Release) pagePointer(T::MouseUp, *w, m.col, m.row);
        }
        if (m.kind == TermMouse::Kind::Release) pump_.letGo();
        return;
    }
    const TermWindow* over = nullptr;
    for (auto it = windows_.rbegin(); it != windows_.rend() && !over; ++it)
        if (it->frame.contains(m.col, m.row)) over = &*it;
    if (!over || !over->page.contains(m.col, m.row)) {
        pump_.leavePages(static_cast<std::uint64_t>(host::StopRequest::nowMs()));
        // The [x] at the right of the active window's title (its left when mirrored) closes it.
        if (over && over->active && m.kind == TermMouse::Kind::Press && m.button == 0 &&
            m.row == over->frame.row && m.col >= closeBoxCol(*over) &&
            m.col < closeBoxCol(*over) + 3) {
            InputEvent in;
            in.type = T::CloseWindow;
            in.formId = over->formId;
            pump_.push(in);
        }
        return;
    }
    const bool left = m.button == 0, right = m.button == 2;
    switch (m.kind) {
        case TermMouse::Kind::Motion:
            pagePointer(T::MouseMove, *over, m.col, m.row);
            break;
        case TermMouse::Kind::Press:
            if (left) {
                pagePointer(T::MouseDown, *over, m.col, m.row);  // held until the release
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
