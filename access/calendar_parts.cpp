/*
 * Gathers the pieces of a calendar in one depth-first walk of an object tree, going by each
 * object's declared meaning. The walk starts from an empty result and fills it in tree order, so
 * the first match takes a single slot and the lists stop at their capacity. The result points into
 * the tree without owning it, so it is good only while those objects live.
 */
#include "access/calendar_parts.h"

#include "host/desktop_texts.h"

namespace daypick::access {

namespace {

using host::Object;
using host::Role;

void collect(const Object& o, CalendarParts& p, bool inGrid) {
    const host::Meaning& m = o.meaning();
    switch (m.role) {
        case Role::Calendar:
            if (!p.grid) {
                p.grid = &o;
                inGrid = true;
            }
            break;
        case Role::DayCell:
            // The flag is passed by value, so it holds for the first calendar's descendants and
            // not for its siblings: a day cell outside that calendar is left out.
            if (inGrid && p.cells.size() < kCalendarRows * kCalendarColumns) p.cells.push_back(&o);
            break;
        case Role::ColumnHeader:
            if (m.weekday >= 0 && m.weekday < 7 && !p.headers[static_cast<std::size_t>(m.weekday)])
                p.headers[static_cast<std::size_t>(m.weekday)] = &o;
            break;
        case Role::RowHeader:
            if (p.rowHeaders.size() < kCalendarRows) p.rowHeaders.push_back(&o);
            break;
        case Role::Caption:
            if (!p.caption) p.caption = &o;
            break;
        case Role::Prompt:
            if (!p.prompt) p.prompt = &o;
            break;
        default:
            break;
    }
    for (const auto& ch : o.children()) collect(*ch, p, inGrid);
}

}  // namespace

CalendarParts calendarParts(const Object& root) {
    CalendarParts p;
    collect(root, p, false);
    return p;
}

int stepOf(const Object& o) {
    return o.meaning().role == Role::Step ? static_cast<int>(o.meaning().step) : -1;
}

std::string dayCellName(const Object& cell, const std::string& longDate) {
    if (!cell.shown() || cell.value().empty()) return "";
    const host::Date& d = cell.date();
    return d.isBlank() ? cell.value() : host::longDateName(longDate, d.year(), d.month(), d.day());
}

}  // namespace daypick::access
