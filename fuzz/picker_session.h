// A DAYPICK picker opened by name through its plug-in, as a caller opens it, fed input events
// one at a time with the promises of the month grid, the date field, the focus and the result
// protocol checked after every event. A break throws InvariantBroken with the recent inputs.
//
// The session keeps its own account of the picker's current date and tells each input's
// effect from it: a step by a month or a year (PgUp, PgDn, the VCR buttons), a commit key in
// fldDate (a redraw for another month, else a move to the typed day's cell), a press on a day
// cell from fldDate (the typed month joined to the cell's day, or a refusal box), or anything
// else (no redraw; moves between cells keep the month). After each input: the cells hold the
// caption's month, the focus is on a shown field, fldDate shows the current date whenever a
// day cell has the focus, only the message box due appears, and formReturn gets fldDate's
// date on OK or a double click and the blank date on Cancel.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "backends/script/script.h"
#include "host/host.h"

namespace daypick::fuzz {

struct SessionStats {
    std::uint64_t events = 0;      // inputs handed to the host
    std::uint64_t opens = 0;       // pickers opened
    std::uint64_t oks = 0;         // dates handed to formReturn
    std::uint64_t cancels = 0;     // blank dates handed to formReturn
    std::uint64_t escapes = 0;     // pickers closed by Escape, as by the window's close command
    std::uint64_t redraws = 0;     // events after which the grid showed another month
    std::uint64_t departures = 0;  // moves from fldDate that joined a typed month to a day cell
    std::uint64_t boxes = 0;       // message boxes shown
};

class PickerSession {
  public:
    // `formDir` holds DAYPICK.so and its layout.
    explicit PickerSession(const std::string& formDir);
    ~PickerSession();
    PickerSession(const PickerSession&) = delete;
    PickerSession& operator=(const PickerSession&) = delete;

    // Closes the picker open before, opens a fresh one, hands it `d` through SetDefaults and
    // checks its first draw.
    void open(host::Date d);
    // Hands one input to the host and checks every invariant. True when the picker handed a
    // value to formReturn or Escape closed it: the caller then opens a fresh one.
    bool feed(const host::InputEvent& in);

    host::Form& form() const;
    const SessionStats& stats() const { return stats_; }

    // A message box the picker shows: its title and text.
    struct Box {
        const char* title;
        const char* text;
    };

  private:
    struct Month {
        int year = 0, month = 0;
        friend bool operator==(const Month&, const Month&) = default;
    };
    // One input as the session sees it: the picker before it, what it is to the picker, and
    // the picker after it.
    struct Seen {
        explicit Seen(const host::InputEvent& e) : in(e) {}
        const host::InputEvent& in;
        host::Object* before = nullptr;  // the focus
        bool inField = false;            // the focus in fldDate
        std::string typed;               // fldDate's text
        std::optional<host::Date> typedDate;
        host::Object* hit = nullptr;  // the object under a pointer input
        const host::Object* captured = nullptr;
        std::string captionBefore;
        Month shownBefore;
        bool key = false, press = false;
        int step = 0;  // +1 or -1: the current date steps by a month or a year
        bool byYear = false;
        bool commit = false, departure = false, okPushed = false, dayDouble = false;
        bool mayOk = false, mayCancel = false, escapes = false;
        const Box* allowedBox = nullptr;  // the one message box the input may bring up
        host::Object* now = nullptr;      // the focus after it
        int cell = 0;                     // now's day cell, 0 for none
        Month shown;
        bool redrawn = false;
    };
    Seen seeBefore(const host::InputEvent& in);
    void classify(Seen& s);
    bool notePress(const Seen& s);
    void closeMenu(const Seen& s);
    void checkState(Seen& s);
    void checkCommit(Seen& s);
    void checkDeparture(Seen& s);
    void checkOther(Seen& s);
    bool checkEnd(const Seen& s);
    static Month monthOf(const host::Date& d);
    host::Date dayIn(Month m, int n) const;
    void expectShows(const host::Date& d, const char* rule) const;
    void expectFocus(const Seen& s, const host::Object* o, const char* rule) const;
    void expectNoRedraw(const Seen& s, const char* rule) const;
    void redraw(Seen& s, const host::Date& d, const char* rule);

    [[noreturn]] void fail(const std::string& what) const;
    std::string state() const;
    Month shownMonth() const;
    void checkCells(Month m) const;
    // The message boxes since the last input: none, or exactly `allowed`.
    void checkBoxes(const Box* allowed);
    void checkReturn(bool mayOk, bool mayCancel);
    int cellNumber(const host::Object* o) const;
    void remember(std::string what);
    host::Object* tabNeighbour(const host::Object* from, bool back) const;

    host::ScriptBackend script_;
    host::Host host_{script_};
    std::unique_ptr<host::FormVar> picker_;
    host::Object* fldDate_ = nullptr;
    host::Object* caption_ = nullptr;
    std::array<host::Object*, 38> cells_{};  // 1..37
    host::Date cur_;         // the picker's current date, as its inputs must have left it
    bool departed_ = false;  // cur_ lies outside the grid's month (the pointer departure)
    // The last press, from which the next may make a double click.
    bool havePress_ = false;
    std::uint64_t pressMs_ = 0;
    int pressX_ = 0, pressY_ = 0;
    std::deque<std::string> recent_;
    SessionStats stats_;
};

}  // namespace daypick::fuzz
