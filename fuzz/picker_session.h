// A DAYPICK picker opened by name through its plug-in, as a caller opens it, fed input events
// one at a time with the promises of the month grid, the date field, the focus and the result
// protocol checked after every event. A break throws InvariantBroken with the recent inputs.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "host/backends/script.h"
#include "host/host.h"

namespace daypick::fuzz {

struct SessionStats {
    std::uint64_t events = 0;      // inputs handed to the host
    std::uint64_t opens = 0;       // pickers opened
    std::uint64_t oks = 0;         // dates handed to formReturn
    std::uint64_t cancels = 0;     // blank dates handed to formReturn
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
    // value to formReturn: the caller then opens a fresh one.
    bool feed(const host::InputEvent& in);

    host::Form& form() const;
    const SessionStats& stats() const { return stats_; }

  private:
    struct Month {
        int year = 0, month = 0;
        friend bool operator==(const Month&, const Month&) = default;
    };
    [[noreturn]] void fail(const std::string& what) const;
    std::string state() const;
    Month shownMonth() const;
    void checkCells(Month m) const;
    void checkFocusedDay(Month cur, const char* rule) const;
    void checkBoxes();
    void checkReturn(const host::InputEvent& in, bool mayOk, bool mayCancel);
    int cellNumber(const host::Object* o) const;

    host::ScriptBackend script_;
    host::Host host_{script_};
    std::unique_ptr<host::FormVar> picker_;
    host::Object* fldDate_ = nullptr;
    host::Object* caption_ = nullptr;
    std::array<host::Object*, 38> cells_{};  // 1..37
    Month cur_;              // the month and year the current date lies in
    bool departed_ = false;  // cur_ differs from the grid's month (the pointer departure)
    std::string lastCaption_;
    std::deque<std::string> recent_;
    SessionStats stats_;
};

}  // namespace daypick::fuzz
