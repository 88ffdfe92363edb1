// The terminal backend: the host's desktop in character cells on the controlling terminal
// (ncursesw on /dev/tty, so that standard output stays the caller's): the menu bar with File and
// Edit, the form windows with their titles, the status line, message boxes over them; the
// terminal's keys and SGR mouse reports turned into the host's input.
//
// Implements:
//  - keys with Alt (also as an ESC prefix; a lone ESC is Escape after kEscapeWaitMs), Shift and
//    Ctrl as the terminal reports them, by the host's key names;
//  - pointer presses, releases and moves on form pages (SGR 1006 reports with motion), sent
//    as page twips with the time in milliseconds (the host decides double clicks); a press on a
//    page holds the pointer for that form until the release; right presses and releases;
//  - the host's menu bar and open menu as the host says (HostView::menuState), with the
//    pointer on them handed to the host by place (title, item);
//  - CloseWindow from the [x] at the right of the active window's title;
//  - the host's message box over everything (HostView::messageBox), drawn also while
//    updates are held, and a press on its OK handed to the host;
//  - the clipboard inside the program, the wait shape as a busy mark on the menu bar, the beep
//    as the terminal's bell;
//  - a redraw on resize, and a line saying what size is needed when the terminal is smaller.
// Draws the whole desktop into ncurses' screen and refreshes, so only changed cells are sent.
// Input ends when the terminal goes away (EOF or EIO: DisplayLost) or a stop is due; the
// terminal is left as it was found when the backend goes (also when an exception unwinds).
#pragma once
#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/terminal/cell_layout.h"
#include "backends/terminal/term_input.h"
#include "backends/terminal/term_output.h"
#include "backends/terminal/term_text.h"
#include "host/input_loop.h"

struct screen;

namespace daypick::host {
class Host;
}

namespace daypick::terminal {

constexpr int kEscapeWaitMs = 25;
// The terminal's size is looked at whenever the wait wakes. The resize signal is the calling
// program's: one that passes it on (StopRequest::tellsResize) wakes the wait with it, and the
// idle terminal sleeps; for any other caller the size is also looked at this often.
constexpr int kSizePollMs = 500;
// The signals whose handlers stay the caller's while the terminal is taken and given back.
inline constexpr int kCallersSignals[] = {SIGINT, SIGTERM, SIGTSTP, SIGWINCH, SIGQUIT, SIGCONT};
// The width of an open menu's items, in cells.
constexpr int kMenuCols = 22;

struct TerminalOptions {
    std::string tty = "/dev/tty";
    std::string title;  // the title of the top form's frame; empty: the form's own
    // Light text on a dark screen, whatever the terminal's own colours; with NO_COLOR set (and
    // not empty) no colours are used in any theme, only reverse, bold and underline.
    bool dark = false;
};

// A form window on the terminal.
struct TermWindow {
    std::uint64_t formId = 0;
    std::string title;
    CellRect frame, page;
    CellMap map;
    bool active = false;
};

class TerminalBackend : public host::InputLoop {
  public:
    explicit TerminalBackend(TerminalOptions options = {});
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // Takes over the terminal; false, with the reason, when there is none.
    bool start(std::string& error);
    // Gives the terminal back as it was found; done by the destructor too.
    void restore();

    bool nextInput(host::InputEvent& out) override;
    host::InputEndInfo inputEnd() const override { return end_; }
    void beep() override;
    void suspendProcess() override;
    void mouseShape(host::MouseShape s) override;
    void changed(const host::Change& c) override;

    // Where a message box goes on this terminal: its frame and its OK button.
    struct BoxCells {
        CellRect frame, ok;
        std::vector<std::string> lines;  // the text wrapped to the box
        int shownLines = 0;              // as many as the terminal's height leaves room for
    };
    BoxCells boxCells(const host::BoxState& box) const;

  private:
    // The input loop's parts (host::InputLoop): waiting and reading, decoding, drawing
    // (terminal.cpp).
    bool inputStopped() override;
    void decode() override;
    void redraw() override;
    bool waitAndRead() override;
    bool waitInput(int timeoutMs);
    int sizeWaitMs() const;
    void suspend();
    void giveBack();
    void takeBack();
    // ncurses' calls that write (term_output.h); false once the output is given up on, input
    // having ended then.
    bool send(std::function<void()> call);
    // Input (term_events.cpp).
    void dispatch(const TermInput& in);
    void pointer(const TermMouse& m);
    bool overlayPointer(const TermMouse& m);
    void pagePointer(host::InputEvent::Type type, const TermWindow& w, int col, int row);
    const TermWindow* windowById(std::uint64_t id) const;
    // Drawing (term_draw.cpp).
    void layout();
    bool fitsScreen(int* needCols = nullptr, int* needRows = nullptr) const;
    void draw();
    void drawWindow(const TermWindow& w);
    void drawItem(const TermWindow& w, const CellItem& it);
    void drawMenus();
    void drawBox();
    // The menu bar's columns: where title `i` starts and where the items of its menu start,
    // from the left, or mirrored from the right for a right-to-left desktop; the column of the
    // active window's [x] (at its title's right, or its left when mirrored).
    bool mirrored() const;
    int menuTitleCol(int i) const;
    int menuItemsCol(int i) const;
    int closeBoxCol(const TermWindow& w) const;
    // The cursor on the focus (term_cursor.cpp).
    void placeCursor();
    bool focusCell(const TermWindow& w, int& col, int& row, bool& caret) const;

    TerminalOptions options_;
    void* tty_ = nullptr;  // the FILE of the terminal
    int fd_ = -1;
    screen* screen_ = nullptr;
    bool started_ = false;
    bool gone_ = false;  // the terminal hung up
    bool colors_ = false;
    std::unique_ptr<TermLocale> locale_;  // ncursesw's character set, this thread's only
    OutputThread output_;
    bool utf8_ = false;
    host::InputEndInfo end_;
    InputDecoder decoder_;
    std::int64_t lastByteMs_ = 0;
    bool dirty_ = true;
    std::uint64_t drawnSerial_ = ~std::uint64_t{0};
    int cols_ = 0, rows_ = 0;
    bool tooSmall_ = false;
    std::vector<TermWindow> windows_;  // bottom to top
    std::vector<std::string> status_;  // the status line's rows, at the foot of the screen
    host::MouseShape shape_ = host::MouseShape::Arrow;
    CellRect boxFrame_, boxOk_;  // where the message box was drawn
};

}  // namespace daypick::terminal
