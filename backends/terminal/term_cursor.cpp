// Where the terminal's cursor goes after a draw: on whatever has the focus, so that a terminal
// screen reader or a braille display that follows the cursor knows where the user is. The
// message box's button, else the open menu's highlighted item (its title while none is), else
// the focused object of the active window: a day cell's number, the start of a field's value
// (the caret in field view), a button's caption. The cursor is shown only as a field's caret.
#include <curses.h>

#include <algorithm>

#include "backends/terminal/terminal.h"
#include "host/form.h"
#include "host/host_view.h"
#include "host/overlay.h"

namespace daypick::terminal {

namespace {

// The first cell of `text` laid out in `r` as the drawing puts it.
int textStart(const CellRect& r, const std::string& text, host::Align a) {
    int tw = std::min(textCells(text), r.w);
    return a == host::Align::Left    ? r.col
           : a == host::Align::Right ? r.col + r.w - tw
                                     : r.col + (r.w - tw) / 2;
}

}  // namespace

// The focused object's cell in a window, or false when it shows nowhere.
bool TerminalBackend::focusCell(const TermWindow& w, int& col, int& row, bool& caret) const {
    const host::Form* f = host()->formById(w.formId);
    const host::Object* focus = f ? f->focus() : nullptr;
    if (!focus) return false;
    for (const CellItem& it : w.map.items) {
        if (it.occluded) continue;
        CellRect r = it.cells;
        r.col += w.page.col;
        r.row += w.page.row;
        const int mid = r.row + (r.h - 1) / 2;
        if (it.kind == CellKind::Value && it.field == focus) {
            row = mid;
            if (it.object != it.field) {  // an entry box: its value starts at the left
                const host::FieldState st = host()->fieldState(*focus);
                col = r.col;
                if (st.view) {
                    // The caret's cell in the text as drawn, scrolled to keep it in the box.
                    const std::size_t c = std::min(st.caret, it.text.size());
                    const std::size_t from = fieldViewStart(it.text, c, r.w);
                    col += std::min(textCells(it.text.substr(from, c - from)), r.w - 1);
                    caret = true;
                }
            } else {
                col = textStart(r, it.text, it.object->look().align);
            }
            return true;
        }
        if (it.kind == CellKind::Text && it.object->parent() == focus &&
            focus->cls() == host::ObjClass::Button) {  // a button's caption
            row = mid;
            col = textStart(r, it.text, it.object->look().align);
            return true;
        }
        if (it.object == focus) {
            row = mid;
            col = r.col;
            return true;
        }
    }
    return false;
}

// Sends the drawn cells with the cursor moved onto the focus, shown only as a field's caret;
// called last in draw().
void TerminalBackend::placeCursor() {
    int col = -1, row = -1;
    bool caret = false;
    const host::MenuState none;
    const host::MenuState& menu = host() ? host()->menuState() : none;
    if (host() && host()->messageBox()) {
        col = boxOk_.col + 2;  // the first letter of "[ OK ]"
        row = boxOk_.row;
    } else if (menu.open()) {
        if (menu.item >= 0) {
            col = menuItemsCol(menu.menu) + 1;
            row = 2 + menu.item;
        } else {
            col = menuTitleCol(menu.menu) + 1;
            row = 0;
        }
    } else if (host()) {
        for (const TermWindow& w : windows_)
            if (w.active && focusCell(w, col, row, caret)) break;
    }
    // curs_set() is sent at once, refresh() at its end: a cursor hidden goes before the cells
    // change, one shown after them, where it then stands. A reader that reads the line under
    // the cursor as it moves or shows thus reads the cells as they now are.
    const bool hide = !caret || row < 0 || col < 0;
    const bool show = caret && row >= 0 && col >= 0;
    if (row >= 0 && col >= 0) move(std::min(row, rows_ - 1), std::min(col, cols_ - 1));
    send([hide, show] {
        if (hide) curs_set(0);
        refresh();
        if (show) curs_set(1);
    });
}

}  // namespace daypick::terminal
