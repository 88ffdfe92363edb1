// The terminal backend's drawing: the desktop (menu bar, form windows, status line, the open
// menu and the message box) into ncurses' screen; refresh() sends only the cells that changed.
#include <curses.h>

#include <algorithm>

#include "backends/terminal/terminal.h"
#include "host/form.h"
#include "host/host.h"
#include "host/text_fit.h"
#include "paint/menus.h"

namespace daypick::terminal {

namespace {

constexpr int kFirstCol = 2, kFirstRow = 2, kCascadeCols = 4, kCascadeRows = 2;
constexpr int kMenuWidth = 22;

// Writes at most `w` cells of UTF-8 text; returns the cells written.
int put(int row, int col, const std::string& text, int w, attr_t attr = A_NORMAL,
        int underline = -1) {
    int n = 0;
    std::size_t i = 0;
    while (i < text.size() && n < w) {
        std::size_t len = 1;
        auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0xC0) len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        std::string ch = text.substr(i, len);
        attr_t a = attr | (static_cast<int>(i) == underline ? A_UNDERLINE : A_NORMAL);
        attron(a);
        mvaddstr(row, col + n, ch.c_str());
        attroff(a);
        i += len;
        ++n;
    }
    return n;
}

void fill(const CellRect& r, attr_t attr) {
    attron(attr);
    for (int y = r.row; y < r.row + r.h; ++y) mvhline(y, r.col, ' ', r.w);
    attroff(attr);
}

void frame(const CellRect& r, attr_t attr) {
    attron(attr);
    mvaddch(r.row, r.col, ACS_ULCORNER);
    mvhline(r.row, r.col + 1, ACS_HLINE, r.w - 2);
    mvaddch(r.row, r.col + r.w - 1, ACS_URCORNER);
    mvvline(r.row + 1, r.col, ACS_VLINE, r.h - 2);
    mvvline(r.row + 1, r.col + r.w - 1, ACS_VLINE, r.h - 2);
    mvaddch(r.row + r.h - 1, r.col, ACS_LLCORNER);
    mvhline(r.row + r.h - 1, r.col + 1, ACS_HLINE, r.w - 2);
    mvaddch(r.row + r.h - 1, r.col + r.w - 1, ACS_LRCORNER);
    attroff(attr);
}

int alignedCol(const CellRect& r, int textW, host::Align a) {
    textW = std::min(textW, r.w);
    return a == host::Align::Left    ? r.col
           : a == host::Align::Right ? r.col + r.w - textW
                                     : r.col + (r.w - textW) / 2;
}

bool dark(const host::Color& c) {
    return c.r + c.g + c.b < 200;
}

}  // namespace

// Where each open form's window goes: cascaded from the top-left, kept on the screen.
void TerminalBackend::layout() {
    windows_.clear();
    if (!host()) return;
    const host::Form* active = host()->activeForm();
    int i = 0;
    for (const auto& f : host()->forms()) {
        if (f->isClosed()) continue;
        TermWindow w;
        w.formId = f->id();
        w.title = f->title();
        w.map = mapToCells(f->root());
        w.active = f.get() == active;
        w.frame = {kFirstCol + kCascadeCols * i, kFirstRow + kCascadeRows * i, w.map.cols + 2,
                   w.map.rows + 2};
        w.frame.col = std::max(0, std::min(w.frame.col, cols_ - w.frame.w));
        w.frame.row = std::max(1, std::min(w.frame.row, rows_ - 1 - w.frame.h));
        w.page = {w.frame.col + 1, w.frame.row + 1, w.map.cols, w.map.rows};
        windows_.push_back(std::move(w));
        ++i;
    }
}

void TerminalBackend::draw() {
    if (!started_) return;
    if (host()) drawnSerial_ = host()->paintSerial();
    dirty_ = false;
    layout();
    erase();
    curs_set(0);
    int needCols = 0, needRows = 0;
    for (const TermWindow& w : windows_) {
        needCols = std::max(needCols, w.frame.w);
        needRows = std::max(needRows, w.frame.h + 2);
    }
    tooSmall_ = cols_ < needCols || rows_ < needRows;
    if (tooSmall_) {
        std::string say = "The terminal is " + std::to_string(cols_) + "x" + std::to_string(rows_) +
                          "; it needs at least " + std::to_string(needCols) + "x" +
                          std::to_string(needRows) + ".";
        // Line by line at the blanks; a word longer than a line is cut.
        std::size_t at = 0;
        for (int row = 0; at < say.size() && row < rows_; ++row) {
            std::size_t end = std::min(say.size(), at + static_cast<std::size_t>(cols_));
            if (end < say.size()) {
                std::size_t blank = say.rfind(' ', end);
                if (blank != std::string::npos && blank > at) end = blank;
            }
            put(row, 0, say.substr(at, end - at), cols_);
            at = end;
            while (at < say.size() && say[at] == ' ') ++at;
        }
        refresh();
        return;
    }
    for (const TermWindow& w : windows_) drawWindow(w);
    drawMenus();
    const attr_t bar = colors_ ? COLOR_PAIR(2) : A_REVERSE;
    fill({0, rows_ - 1, cols_, 1}, bar);
    if (host()) put(rows_ - 1, 1, host()->status(), cols_ - 2, bar);
    drawBox();
    placeCursor();
    refresh();
}

void TerminalBackend::drawWindow(const TermWindow& w) {
    fill(w.frame, A_NORMAL);
    frame(w.frame, w.active ? A_BOLD : A_NORMAL);
    std::string title = " " + w.title + " ";
    int tw = std::min(textCells(title), w.frame.w - 6);
    put(w.frame.row, w.frame.col + 1 + (w.frame.w - 2 - tw) / 2, title, tw,
        w.active ? A_BOLD : A_NORMAL);
    if (w.active) put(w.frame.row, w.frame.col + w.frame.w - 4, "[x]", 3);
    for (const CellItem& it : w.map.items)
        if (!it.occluded) drawItem(w, it);
}

void TerminalBackend::drawItem(const TermWindow& w, const CellItem& it) {
    const host::Form* form = host() ? host()->formById(w.formId) : nullptr;
    const host::Object* focus = form && w.active ? form->focus() : nullptr;
    const attr_t focusAttr = colors_ ? COLOR_PAIR(1) | A_BOLD : A_REVERSE;
    CellRect r = it.cells;
    r.col += w.page.col;
    r.row += w.page.row;
    const host::Object& o = *it.object;
    const int mid = r.row + (r.h - 1) / 2;
    // A button's label carries its button's state.
    const host::Object* button =
        o.parent() && o.parent()->cls() == host::ObjClass::Button ? o.parent() : nullptr;
    attr_t attr = A_NORMAL;
    if (button && button->pressed())
        attr = A_REVERSE;
    else if (button && button == focus)
        attr = focusAttr;
    switch (it.kind) {
        case CellKind::Text: {
            if (o.look().fill && dark(*o.look().fill)) {
                attr = colors_ ? COLOR_PAIR(3) | A_BOLD : A_REVERSE;
                fill(r, attr);
            }
            int tw = std::min(textCells(it.text), r.w);
            put(mid, alignedCol(r, tw, o.look().align), it.text, tw, attr, o.look().underline);
            break;
        }
        case CellKind::Rich:
            fill(r, A_NORMAL);
            for (const CellLine& l : it.lines)
                put(w.page.row + l.cells.row, w.page.col + l.cells.col, l.text, l.cells.w, A_BOLD);
            break;
        case CellKind::Value: {
            const bool focused = focus && focus == it.field;
            const bool box = it.object != it.field;  // an entry box, not a day cell
            attr_t a = box ? A_UNDERLINE : A_NORMAL;
            if (focused && !(host() && host()->fieldState(*it.field).view)) a = focusAttr;
            // A disabled field is dim; a marked day cell (the window's corner mark) bold and
            // underlined, which shows where bold does not.
            if (!it.field->enabled()) a |= A_DIM;
            fill(r, a);
            if (!box && o.look().cornerMark) a |= A_BOLD | A_UNDERLINE;
            int tw = std::min(textCells(it.text), r.w);
            put(mid, box ? r.col : alignedCol(r, tw, o.look().align), it.text, tw, a);
            break;
        }
        case CellKind::Button: {
            attr_t a = o.pressed() ? A_REVERSE : &o == focus ? focusAttr : A_NORMAL;
            fill(r, a);
            // The brackets go on the row of the label.
            int row = mid;
            for (const CellItem& l : w.map.items)
                if (l.object->parent() == &o && l.kind == CellKind::Text)
                    row = w.page.row + l.cells.row;
            put(row, r.col, "[", 1, a);
            put(row, r.col + r.w - 1, "]", 1, a);
            break;
        }
        case CellKind::Picture:
            put(mid, alignedCol(r, textCells(it.text), host::Align::Center), it.text, r.w, A_BOLD);
            break;
    }
}

void TerminalBackend::drawMenus() {
    const attr_t bar = colors_ ? COLOR_PAIR(2) : A_REVERSE;
    fill({0, 0, cols_, 1}, bar);
    const auto& menus = host::hostMenus();
    int col = 1, left = 1;
    for (std::size_t i = 0; i < menus.size(); ++i) {
        const bool open = static_cast<int>(i) == openMenu_;
        if (open) left = col;
        attr_t a = open ? A_NORMAL : bar;
        put(0, col, " " + menus[i].title + " ", static_cast<int>(menus[i].title.size()) + 2, a,
            menus[i].underline + 1);
        col += static_cast<int>(menus[i].title.size()) + 2;
    }
    if (shape_ == host::MouseShape::Wait) put(0, cols_ - 7, " Busy ", 6, A_BOLD | bar);
    if (openMenu_ < 0) return;
    const auto& items = menus[static_cast<std::size_t>(openMenu_)].items;
    CellRect box{left - 1, 1, kMenuWidth + 1, static_cast<int>(items.size()) + 2};
    fill(box, A_NORMAL);
    frame(box, A_NORMAL);
    for (std::size_t i = 0; i < items.size(); ++i) {
        attr_t a = static_cast<int>(i) == menuItem_ ? A_REVERSE : A_NORMAL;
        int row = 2 + static_cast<int>(i);
        fill({left, row, kMenuWidth - 1, 1}, a);
        put(row, left + 1, items[i].text, kMenuWidth - 3, a, items[i].underline);
        const std::string& sc = items[i].shortcut;
        put(row, left + kMenuWidth - 2 - textCells(sc), sc, textCells(sc), a);
    }
}

void TerminalBackend::drawBox() {
    if (box_.empty()) return;
    Box& b = box_[0];
    std::vector<std::string> lines = host::splitLines(b.text);
    int w = std::max(textCells(b.title) + 6, 12);
    for (const auto& l : lines) w = std::max(w, textCells(l) + 6);
    w = std::min(w, cols_);
    int h = static_cast<int>(lines.size()) + 5;
    b.frame = {(cols_ - w) / 2, std::max(1, (rows_ - h) / 2), w, h};
    fill(b.frame, A_NORMAL);
    frame(b.frame, A_BOLD);
    std::string title = " " + b.title + " ";
    int tw = std::min(textCells(title), w - 2);
    put(b.frame.row, b.frame.col + (w - tw) / 2, title, tw, A_BOLD);
    const std::string mark = b.kind == host::MsgKind::Stop ? "! " : "i ";
    for (std::size_t i = 0; i < lines.size(); ++i)
        put(b.frame.row + 2 + static_cast<int>(i), b.frame.col + 2,
            (i == 0 ? mark : "  ") + lines[i], w - 4);
    b.ok = {b.frame.col + (w - 6) / 2, b.frame.row + h - 2, 6, 1};
    put(b.ok.row, b.ok.col, "[ OK ]", 6,
        b.okDown ? A_REVERSE : (colors_ ? COLOR_PAIR(1) | A_BOLD : A_REVERSE));
}

}  // namespace daypick::terminal
