// The objects a form's calendar is read from, found by the meanings its layout declares (the
// roles, the headers' weekdays, the steps' directions), never by their names: a form that
// declares no calendar has none, whatever its objects are called. Plain functions of the
// object tree, for the accessible tree and its tests.
#pragma once
#include <array>
#include <vector>

#include "host/object.h"

namespace daypick::access {

constexpr int kCalendarRows = 6;
constexpr int kCalendarColumns = 7;

struct CalendarParts {
    const host::Object* grid = nullptr;            // the first object of role Calendar
    std::vector<const host::Object*> cells;        // its day cells in order, at most 6 x 7
    std::array<const host::Object*, 7> headers{};  // the column headers by weekday, Sunday first
    std::vector<const host::Object*> rowHeaders;   // the row headers in order, at most 6
    const host::Object* caption = nullptr;         // what the calendar shows, its name
    const host::Object* prompt = nullptr;          // the form's prompt
};

// The parts of the form whose root (or any container) is `root`.
CalendarParts calendarParts(const host::Object& root);

// The step an object declares, as an index of DesktopTexts::steps (year back, month back, month
// forward, year forward), or -1.
int stepOf(const host::Object& o);

// A day cell's name: its date in the words of `longDate` (DesktopTexts::longDate); the cell's
// text when it has no date; empty for a cell that shows no day.
std::string dayCellName(const host::Object& cell, const std::string& longDate);

}  // namespace daypick::access
