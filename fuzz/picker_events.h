// The input events a user can give the picker, drawn from a Choices: the keys the picker's
// methods name (with any of Shift, Ctrl and Alt), typed text, the pointer on every named
// object and on random points (moves, presses, releases, clicks, double clicks, right
// clicks), and the Edit menu's Cut, Copy, Paste and Delete.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "choices.h"
#include "host/date.h"
#include "host/form.h"
#include "host/input.h"

namespace daypick::fuzz {

class EventGenerator {
  public:
    explicit EventGenerator(Choices& c) : c_(c) {}

    // A default date for a fresh picker: mostly 1900 to 2100, some at the ends of the years
    // the host supports.
    host::Date date();
    // The events of the next step (one key, a typed text, a click...) against this picker.
    std::vector<host::InputEvent> next(const host::Form& picker);

  private:
    struct Target {
        std::string name;
        host::Rect rect;
    };
    void key(std::vector<host::InputEvent>& out);
    void text(std::vector<host::InputEvent>& out);
    void pointer(const host::Form& picker, std::vector<host::InputEvent>& out);
    std::string dateText();

    Choices& c_;
    std::uint64_t clock_ = 0;
    std::uint64_t targetsOf_ = 0;  // the form id the targets were taken from
    std::vector<Target> targets_;
};

// One line for a message: "key VK_NEXT+Shift", "down 1500,2300", "menu Paste".
std::string describe(const host::InputEvent& in);

}  // namespace daypick::fuzz
