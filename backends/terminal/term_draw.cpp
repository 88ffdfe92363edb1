// The terminal backend's drawing: the desktop (menu bar, form windows, status line, the open
// menu and the message box) into ncurses' screen; refresh() sends only the cells that changed.
#include <curses.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "backends/terminal/term_text.h"
#include "backends/terminal/terminal.h"
#include "host/form.h"
#include "host/form_fit.h"
#include "host/host_view.h"
#include "host/overlay.h"
#include "host/text_fit.h"
#include "host/text_keys.h"

namespace daypick::terminal {

namespace {

constexpr int kFirstCol = 2, kFirstRow = 2, kCascadeCols = 4, kCascadeRows = 2;
constexpr int kMenuWidth = kMenuCols;

// The code point at text[i] ('?' for a stray byte); `i` moves past it.
char32_t codePointAt(std::string_view text, std::size_t& i) {
    const std::size_t len = host::utf8Length(text, i);
    std::vector<char32_t> c = host::codePoints(text.substr(i, len));
    i += len;
    return c.empty() ? U'?' : c[0];
}

// Writes at most `w` cells of UTF-8 text, each character with the marks that combine with it
// in its cells; returns the cells written. Outside a UTF-8 locale a character that the
// locale's character set lacks is a '?' in each of its cells. `underline` is the byte of the
// character drawn underlined.
int put(bool utf8, int row, int col, std::string_view text, int w, attr_t attr = A_NORMAL,
        int underline = -1) {
    int n = 0;
    std::size_t i = 0;
    while (i < text.size() && n < w) {
        const std::size_t start = i;
        const char32_t c = codePointAt(text, i);
        const int cw = charCells(c);
        if (cw == 0) continue;  // a mark with nothing before it to combine with
        // The marks that follow combine with this character.
        while (i < text.size()) {
            std::size_t j = i;
            if (charCells(codePointAt(text, j)) != 0) break;
            i = j;
        }
        if (n + cw > w) break;
        const attr_t a = attr | (static_cast<int>(start) == underline ? A_UNDERLINE : A_NORMAL);
        attron(a);
        if (c < 0x20 || c == 0x7F)
            mvaddch(row, col + n, ' ');
        else if (utf8 || inCodeset(c)) {
            // ncursesw's wide-character calls: its multibyte ones decode by the program's
            // locale, not the thread's.
            // Outside UTF-8 the marks are left out: the 8-bit sets have none that combine.
            std::wstring wide;
            for (char32_t cp : host::codePoints(text.substr(start, i - start)))
                if (utf8 || wide.empty()) wide += static_cast<wchar_t>(cp);
            mvaddnwstr(row, col + n, wide.c_str(), static_cast<int>(wide.size()));
        } else
            mvhline(row, col + n, '?', cw);
        attroff(a);
        n += cw;
    }
    return n;
}

void fill(const CellRect& r, attr_t attr) {
    attron(attr);
    for (int y = r.row; y < r.row + r.h; ++y) mvhline(y, r.col, ' ', r.w);
    attroff(attr);
}

// A box's lines: the Unicode ones in a UTF-8 locale, else the terminal's line drawing (which
// ncurses gives as + - | where the terminal has none).
void frame(bool utf8, const CellRect& r, attr_t attr) {
    if (utf8) {
        std::string h;
        for (int i = 0; i < r.w - 2; ++i) h += "\u2500";
        put(true, r.row, r.col, "\u250c" + h + "\u2510", r.w, attr);
        for (int y = r.row + 1; y < r.row + r.h - 1; ++y) {
            put(true, y, r.col, "\u2502", 1, attr);
            put(true, y, r.col + r.w - 1, "\u2502", 1, attr);
        }
        put(true, r.row + r.h - 1, r.col, "\u2514" + h + "\u2518", r.w, attr);
        return;
    }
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

// The calendar's steps as drawn: triangles in a UTF-8 locale.
std::string stepText(bool utf8, const std::string& ascii) {
    if (!utf8) return ascii;
    if (ascii == "<<") return "\u25c0\u25c0";
    if (ascii == "<") return "\u25c0";
    if (ascii == ">") return "\u25b6";
    if (ascii == ">>") return "\u25b6\u25b6";
    return ascii;
}

std::string_view ellipsis(bool utf8) {
    return utf8 ? "\u2026" : "...";
}

// Cells as the text fit measures them.
const auto cellsOf = [](std::string_view s) { return textCells(s); };

// A line of text in `w` cells: whole when it fits, else ended at a word with an ellipsis.
std::string fitCells(bool utf8, std::string_view text, int w) {
    return host::fitLine(text, w, ellipsis(utf8), cellsOf);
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

// Where each open form's window goes: cascaded from the top-left, kept on the screen. The
// status line takes a row for each line of its text, as many as the windows leave below them;
// a window moves up for it, never past the menu bar.
void TerminalBackend::layout() {
    windows_.clear();
    status_.clear();
    if (!host()) return;
    const host::Form* active = host()->activeForm();
    int i = 0;
    for (const auto& f : host()->forms()) {
        if (f->isClosed()) continue;
        TermWindow w;
        w.formId = f->id();
        w.title = f->title();
        // A wrapping text gets a row for each of its lines in cells (120 x 240 twips).
        host::fitForm(f->root(), 0, 0,
                      {[](const host::Font&, std::string_view s) { return 120 * textCells(s); },
                       [](const host::Font&) { return 240; }});
        w.map = mapToCells(f->root());
        w.active = f.get() == active;
        w.frame = {kFirstCol + kCascadeCols * i, kFirstRow + kCascadeRows * i, w.map.cols + 2,
                   w.map.rows + 2};
        w.frame.col = std::max(0, std::min(w.frame.col, cols_ - w.frame.w));
        windows_.push_back(std::move(w));
        ++i;
    }
    int tallest = 0;
    for (const TermWindow& w : windows_) tallest = std::max(tallest, w.frame.h);
    status_ = statusRows(host()->status(), cols_ - 2, rows_ - 1 - tallest, ellipsis(utf8_));
    const int statusH = static_cast<int>(status_.size());
    for (TermWindow& w : windows_) {
        w.frame.row = std::max(1, std::min(w.frame.row, rows_ - statusH - w.frame.h));
        w.page = {w.frame.col + 1, w.frame.row + 1, w.map.cols, w.map.rows};
    }
    if (!options_.title.empty() && !windows_.empty()) windows_.back().title = options_.title;
}

// Whether every window fits with the menu bar and the status line; the size needed.
bool TerminalBackend::fitsScreen(int* needCols, int* needRows) const {
    int c = 0, r = 0;
    for (const TermWindow& w : windows_) {
        c = std::max(c, w.frame.w);
        r = std::max(r, w.frame.h + 2);
    }
    if (needCols) *needCols = c;
    if (needRows) *needRows = r;
    return cols_ >= c && rows_ >= r;
}

void TerminalBackend::draw() {
    if (!started_ || !host() || output_.stuck()) return;
    drawnSerial_ = host()->paintSerial();
    dirty_ = false;
    layout();
    erase();
    int needCols = 0, needRows = 0;
    tooSmall_ = !fitsScreen(&needCols, &needRows);
    if (tooSmall_) {
        const std::string say =
            host::tooSmallNotice(host()->desktopTexts().tooSmall, cols_, rows_, needCols, needRows);
        std::vector<std::string> lines = wrapCells(say, cols_);
        for (int row = 0; row < rows_ && row < static_cast<int>(lines.size()); ++row)
            put(utf8_, row, 0, lines[static_cast<std::size_t>(row)], cols_);
        send([] {
            curs_set(0);
            refresh();
        });
        return;
    }
    for (const TermWindow& w : windows_) drawWindow(w);
    drawMenus();
    const attr_t bar = colors_ ? COLOR_PAIR(2) : A_REVERSE;
    const int statusH = static_cast<int>(status_.size());
    fill({0, rows_ - statusH, cols_, statusH}, bar);
    for (int i = 0; i < statusH; ++i) {
        const std::string& line = status_[static_cast<std::size_t>(i)];
        // Mirrored, the status line's text stands at its right end.
        const int at = mirrored() ? std::max(1, cols_ - 1 - textCells(line)) : 1;
        put(utf8_, rows_ - statusH + i, at, line, cols_ - 1 - at, bar);
    }
    drawBox();
    placeCursor();
}

void TerminalBackend::drawWindow(const TermWindow& w) {
    fill(w.frame, A_NORMAL);
    frame(utf8_, w.frame, w.active ? A_BOLD : A_NORMAL);
    std::string title = " " + fitCells(utf8_, w.title, w.frame.w - 8) + " ";
    int tw = std::min(textCells(title), w.frame.w - 6);
    put(utf8_, w.frame.row, w.frame.col + 1 + (w.frame.w - 2 - tw) / 2, title, tw,
        w.active ? A_BOLD : A_NORMAL);
    if (w.active) put(utf8_, w.frame.row, closeBoxCol(w), "[x]", 3);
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
            if (o.look().wrap) {
                // A wrapping text: a row for each line, from the top of its cells.
                const auto lines = host::wrapLines(it.text, r.w, cellsOf);
                if (lines.size() > 1) {
                    for (int i = 0; i < r.h && i < static_cast<int>(lines.size()); ++i) {
                        const std::string shown =
                            fitCells(utf8_, lines[static_cast<std::size_t>(i)], r.w);
                        const int tw = std::min(textCells(shown), r.w);
                        put(utf8_, r.row + i, alignedCol(r, tw, o.look().align), shown, tw, attr);
                    }
                    break;
                }
            }
            // A text longer than its cells ends at a word, with an ellipsis.
            const std::size_t keep = host::cutLine(it.text, r.w, ellipsis(utf8_), cellsOf);
            std::string shown = it.text.substr(0, keep);
            if (keep < it.text.size()) shown += ellipsis(utf8_);
            const int u = o.look().underline;
            const int tw = std::min(textCells(shown), r.w);
            put(utf8_, mid, alignedCol(r, tw, o.look().align), shown, tw, attr,
                u >= 0 && static_cast<std::size_t>(u) < keep ? u : -1);
            break;
        }
        case CellKind::Rich:
            fill(r, A_NORMAL);
            for (const CellLine& l : it.lines)
                put(utf8_, w.page.row + l.cells.row, w.page.col + l.cells.col, l.text, l.cells.w,
                    A_BOLD);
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
            // In field view the text scrolls to keep the caret in the box.
            std::string_view shown = it.text;
            const host::FieldState st = host() ? host()->fieldState(*it.field) : host::FieldState{};
            const bool inView = box && focused && st.view;
            std::size_t start = 0;
            if (inView) shown.remove_prefix(start = fieldViewStart(it.text, st.caret, r.w));
            int tw = std::min(textCells(shown), r.w);
            put(utf8_, mid, box ? r.col : alignedCol(r, tw, o.look().align), shown, tw, a);
            // A part selected in field view shows as the focus does.
            const auto [from, to] = st.selection(it.text.size());
            if (inView && to > std::max(from, start)) {
                const std::size_t at = std::max(from, start) - start;
                const int off = textCells(shown.substr(0, at));
                if (off < r.w)
                    put(utf8_, mid, r.col + off, shown.substr(at, to - start - at), r.w - off,
                        focusAttr);
            }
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
            put(utf8_, row, r.col, "[", 1, a);
            put(utf8_, row, r.col + r.w - 1, "]", 1, a);
            break;
        }
        case CellKind::Picture: {
            // A step button held down shows pressed, as its sunken frame does in the window.
            const bool held = o.look().frame == host::FrameStyle::Inside3D;
            const std::string shown = stepText(utf8_, it.text);
            put(utf8_, mid, alignedCol(r, textCells(shown), host::Align::Center), shown, r.w,
                held ? A_REVERSE | A_BOLD : A_BOLD);
            break;
        } break;
    }
}

bool TerminalBackend::mirrored() const {
    return host() && host()->desktopTexts().rightToLeft;
}

int TerminalBackend::menuTitleCol(int i) const {
    const auto& menus = host()->desktopTexts().menus;
    int col = 1;
    for (int k = 0; k < i && k < static_cast<int>(menus.size()); ++k)
        col += textCells(menus[static_cast<std::size_t>(k)].title) + 2;
    if (!mirrored() || i < 0 || i >= static_cast<int>(menus.size())) return col;
    return cols_ - col - (textCells(menus[static_cast<std::size_t>(i)].title) + 2);
}

int TerminalBackend::menuItemsCol(int i) const {
    if (!mirrored()) return menuTitleCol(i);
    // The frame (from one column before the items) mirrored: under the title's right end.
    const auto& menus = host()->desktopTexts().menus;
    const int w = i >= 0 && i < static_cast<int>(menus.size())
                      ? textCells(menus[static_cast<std::size_t>(i)].title) + 2
                      : 0;
    return menuTitleCol(i) + w - kMenuWidth + 1;
}

int TerminalBackend::closeBoxCol(const TermWindow& w) const {
    return mirrored() ? w.frame.col + 1 : w.frame.col + w.frame.w - 4;
}

void TerminalBackend::drawMenus() {
    const attr_t bar = colors_ ? COLOR_PAIR(2) : A_REVERSE;
    fill({0, 0, cols_, 1}, bar);
    const host::DesktopTexts& texts = host()->desktopTexts();
    const auto& menus = texts.menus;
    const host::MenuState& menu = host()->menuState();
    const bool rtl = mirrored();
    for (std::size_t i = 0; i < menus.size(); ++i) {
        const bool open = static_cast<int>(i) == menu.menu;
        attr_t a = open ? A_NORMAL : bar;
        const int w = textCells(menus[i].title) + 2;
        put(utf8_, 0, menuTitleCol(static_cast<int>(i)), " " + menus[i].title + " ", w, a,
            menus[i].underline < 0 ? -1 : menus[i].underline + 1);
    }
    const int left = menuItemsCol(menu.menu);
    if (shape_ == host::MouseShape::Wait) {
        const int w = textCells(texts.busy) + 2;
        put(utf8_, 0, rtl ? 1 : cols_ - w - 1, " " + texts.busy + " ", w, A_BOLD | bar);
    }
    if (!menu.open()) return;
    const auto& items = menus[static_cast<std::size_t>(menu.menu)].items;
    CellRect box{left - 1, 1, kMenuWidth + 1, static_cast<int>(items.size()) + 2};
    fill(box, A_NORMAL);
    frame(utf8_, box, A_NORMAL);
    for (std::size_t i = 0; i < items.size(); ++i) {
        attr_t a = static_cast<int>(i) == menu.item ? A_REVERSE : A_NORMAL;
        // A command the form refuses now is dimmed.
        if (!menu.itemEnabled(static_cast<int>(i))) a |= A_DIM;
        int row = 2 + static_cast<int>(i);
        fill({left, row, kMenuWidth - 1, 1}, a);
        const std::string& sc = items[i].shortcut;
        if (rtl) {
            const int tw = std::min(textCells(items[i].text), kMenuWidth - 3);
            put(utf8_, row, left + kMenuWidth - 2 - tw, items[i].text, tw, a, items[i].underline);
            put(utf8_, row, left + 1, sc, textCells(sc), a);
            continue;
        }
        put(utf8_, row, left + 1, items[i].text, kMenuWidth - 3, a, items[i].underline);
        put(utf8_, row, left + kMenuWidth - 2 - textCells(sc), sc, textCells(sc), a);
    }
}

// The box is as wide as its longest line, as in the window, up to the terminal's width; its
// lines are wrapped at the blanks to fit, so the whole text stays readable.
TerminalBackend::BoxCells TerminalBackend::boxCells(const host::BoxState& b) const {
    BoxCells c;
    const int okCells = textCells(host()->desktopTexts().boxOk) + 4;  // "[ OK ]"
    int w = std::max({textCells(b.title) + 6, 12, okCells + 6});
    for (const auto& l : host::splitLines(b.text)) w = std::max(w, textCells(l) + 6);
    w = std::min(w, cols_);
    c.lines = wrapCells(b.text, w - 6);
    c.shownLines = std::min(static_cast<int>(c.lines.size()), std::max(1, rows_ - 7));
    int h = c.shownLines + 5;
    c.frame = {(cols_ - w) / 2, std::max(1, (rows_ - h) / 2), w, h};
    c.ok = {c.frame.col + (w - okCells) / 2, c.frame.row + h - 2, okCells, 1};
    return c;
}

void TerminalBackend::drawBox() {
    const host::BoxState* box = host()->messageBox();
    if (!box) return;
    const host::BoxState& b = *box;
    const BoxCells c = boxCells(b);
    boxFrame_ = c.frame;
    boxOk_ = c.ok;
    const CellRect& f = boxFrame_;
    const int w = f.w;
    fill(f, A_NORMAL);
    frame(utf8_, f, A_BOLD);
    std::string title = " " + fitCells(utf8_, b.title, w - 4) + " ";
    int tw = std::min(textCells(title), w - 2);
    put(utf8_, f.row, f.col + (w - tw) / 2, title, tw, A_BOLD);
    // Mirrored: the sign at the right, the lines standing at the right of their room.
    const bool rtl = mirrored();
    put(utf8_, f.row + 2, rtl ? f.col + w - 3 : f.col + 2,
        b.kind == host::MsgKind::Stop ? "!" : "i", 1);
    for (int i = 0; i < c.shownLines; ++i) {
        const std::string& line = c.lines[static_cast<std::size_t>(i)];
        const int lw = std::min(textCells(line), w - 6);
        put(utf8_, f.row + 2 + i, rtl ? f.col + w - 4 - lw : f.col + 4, line, rtl ? lw : w - 6);
    }
    put(utf8_, boxOk_.row, boxOk_.col, "[ " + host()->desktopTexts().boxOk + " ]", boxOk_.w,
        b.okPressed ? A_REVERSE : (colors_ ? COLOR_PAIR(1) | A_BOLD : A_REVERSE));
}

}  // namespace daypick::terminal
