// The checks of the picker's state after an input, and the messages that report a break.
#include <algorithm>
#include <array>

#include "check.h"
#include "picker_session.h"
#include "session_util.h"

namespace daypick::fuzz {

using detail::quoted;
using detail::readDate;
using detail::weekdayOfFirst;
using host::Date;
using host::Object;

namespace {

// How many of the latest inputs a failure message lists.
constexpr std::size_t kRecent = 24;

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

// Judges the value handed to formReturn; one must already be there, since returned() is
// dereferenced at once. The flags say which endings the last input could cause: a blank date needs
// mayCancel, a real one needs mayOk and must equal the date fldDate shows.
void PickerSession::checkReturn(bool mayOk, bool mayCancel) {
    const host::Value& v = *form().returned();
    const Date* d = std::get_if<Date>(&v);
    if (!d) fail("formReturn was handed a value that is no date");
    if (d->isBlank()) {
        if (!mayCancel) fail("formReturn was handed the blank date without Cancel");
        ++stats_.cancels;
        return;
    }
    if (!mayOk) fail("formReturn was handed " + host::strVal(*d) + " without OK or a double click");
    const std::optional<Date> showing = readDate(fldDate_->value());
    if (!showing || *showing != *d)
        fail("formReturn was handed " + host::strVal(*d) + " while fldDate shows " +
             quoted(fldDate_->value()));
    ++stats_.oks;
}

// Reads the month back from the caption: "May 2024" splits at the first space into month 5 and
// year 2024. The year must be one to four digits without a leading zero, which also keeps stoi
// within range. Other text ends in fail(), which throws, so no value is missing at the end.
PickerSession::Month PickerSession::shownMonth() const {
    const std::string& c = caption_->value();
    const auto space = c.find(' ');
    if (space != std::string::npos && space + 1 < c.size() && c.size() - space - 1 <= 4) {
        const std::string name = c.substr(0, space), year = c.substr(space + 1);
        const bool digits = year[0] != '0' && std::all_of(year.begin(), year.end(), [](char ch) {
                                return ch >= '0' && ch <= '9';
                            });
        for (int m = 1; m <= 12 && digits; ++m)
            if (name == kMonthNames[m - 1]) return Month{std::stoi(year), m};
    }
    fail("the caption " + quoted(c) + " names no month and year");
}

// The cells hold exactly the days of the month shown; the cells that may be empty (1 to 6
// and 29 to 37) are visible exactly when they hold a day; the others are always visible.
void PickerSession::checkCells(Month m) const {
    // The offset is the number of empty cells before day 1. With offset 3 and 30 days, Day4 holds
    // "1", Day33 holds "30" and the rest are empty. The highest cell needed is 6 + 31 = 37.
    const int offset = weekdayOfFirst(m.year, m.month);
    const int length = host::daysInMonth(m.year, m.month);
    for (int n = 1; n <= 37; ++n) {
        const Object& c = *cells_[n];
        const bool holds = n > offset && n <= offset + length;
        if (holds ? c.value() != std::to_string(n - offset) : !c.value().empty())
            fail("Day" + std::to_string(n) + " holds " + quoted(c.value()) + " in the grid of " +
                 caption_->value());
        const bool mayHide = n <= 6 || n >= 29;
        if (c.visible() != (mayHide ? holds : true))
            fail("Day" + std::to_string(n) + (c.visible() ? " is visible" : " is hidden") +
                 " in the grid of " + caption_->value());
    }
}

// A null allowed means that no box may have appeared; otherwise exactly one with that title and
// text is required. Clearing the records at the end also matters for the next call, which would
// otherwise count this input's box again.
void PickerSession::checkBoxes(const Box* allowed) {
    for (const host::MessageRecord& m : script_.messages) {
        if (!allowed || m.title != allowed->title || m.text != allowed->text)
            fail("unexpected message box: " + m.title + " / " + m.text);
        ++stats_.boxes;
    }
    if (allowed && script_.messages.empty())
        fail(std::string("no message box where ") + allowed->title + " / " + allowed->text +
             " was due");
    if (script_.messages.size() > 1) fail("more than one message box for one input");
    // The records are not needed further; a long run keeps them from growing.
    script_.messages.clear();
    script_.statusHistory.clear();
    script_.frames.clear();
    script_.shapes.clear();
    script_.menusOpened.clear();
    script_.beeps = 0;
}

// The next (or previous) shown object of the focus order, wrapping round.
Object* PickerSession::tabNeighbour(const Object* from, bool back) const {
    const auto& order = form().tabOrder();
    const int n = static_cast<int>(order.size());
    const int at = static_cast<int>(std::find(order.begin(), order.end(), from) - order.begin());
    for (int i = 1; i <= n; ++i) {
        // The double remainder keeps the index in range when stepping back: with 5 objects, one
        // step back from 0 gives -1, then 4. The last round returns to the starting object, so it
        // is its own neighbour when nothing else is shown.
        Object* o = order[((at + (back ? -i : i)) % n + n) % n];
        if (o->shown()) return o;
    }
    fail("nothing in the focus order is shown");
}

void PickerSession::remember(std::string what) {
    recent_.push_back(std::move(what));
    while (recent_.size() > kRecent) recent_.pop_front();
}

// The cell's number from 1 to 37, or 0 for null and for an object that is no day cell.
int PickerSession::cellNumber(const Object* o) const {
    if (!o) return 0;
    for (int n = 1; n <= 37; ++n)
        if (cells_[n] == o) return n;
    return 0;
}

// Used while reporting a failure, so it copes with a picker that is missing or closed and with
// fields not yet looked up, instead of dereferencing null.
std::string PickerSession::state() const {
    if (!picker_ || !picker_->isOpen()) return "no picker open";
    const host::Form& f = form();
    std::string s = "caption " + quoted(caption_ ? caption_->value() : "") + ", focus " +
                    (f.focus() ? f.focus()->name() : "none") + ", fldDate " +
                    quoted(fldDate_ ? fldDate_->value() : "") + ", current date " +
                    host::strVal(cur_) + (departed_ ? " (after a pointer departure)" : "");
    return s;
}

// Adds the state and the remembered inputs to the message and throws InvariantBroken through
// broken(). It never returns, so the checks go on after a call to it as if the condition held.
void PickerSession::fail(const std::string& what) const {
    std::string msg = what + "\n  state: " + state() + "\n  after " +
                      std::to_string(stats_.events) + " inputs; the last ones, oldest first:";
    for (const std::string& r : recent_) msg += "\n    " + r;
    broken(msg);
}

}  // namespace daypick::fuzz
