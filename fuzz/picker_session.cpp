#include "picker_session.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "check.h"
#include "picker/protocol.h"
#include "picker_events.h"
#include "session_util.h"

namespace daypick::fuzz {

using host::Date;
using host::InputEvent;
using host::Key;
using host::Object;
using Type = host::InputEvent::Type;
using detail::quoted;
using detail::readDate;
using detail::weekdayOfFirst;

namespace {

// The message boxes the picker shows; anything else (the host's "Error" box for a method that
// threw) is a fault.
using Box = PickerSession::Box;
constexpr std::array<Box, 3> kPickerBoxes = {{
    {"Problem With Date Field", "You must enter a valid date."},
    {"Bad Date", "You must enter a valid date."},
    {"Bad Date", "You cannot leave Date blank."},
}};

// The commit keys of fldDate, in and out of field view.
bool isCommitKey(Key k, bool fieldView) {
    if (k == Key::Return || k == Key::Tab || k == Key::Up || k == Key::Down) return true;
    return !fieldView && (k == Key::Right || k == Key::Left);
}

bool blankText(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// One month or one year on or back with the day lowered to the new month's length; the date
// stays as it is when the step leaves the years supported.
Date stepped(const Date& d, int dir, bool byYear) {
    int y = d.year(), m = d.month();
    if (byYear) {
        y += dir;
    } else {
        m += dir;
        if (m == 13) m = 1, ++y;
        if (m == 0) m = 12, --y;
    }
    if (y < host::kMinYear || y > host::kMaxYear) return d;
    return Date::fromYMD(y, m, std::min(d.day(), host::daysInMonth(y, m)));
}

}  // namespace

PickerSession::PickerSession(const std::string& formDir) {
    host_.settings().formPath = {formDir};
}

PickerSession::~PickerSession() {
    if (picker_) picker_->close();
}

host::Form& PickerSession::form() const {
    return *picker_->form();
}

void PickerSession::open(Date d) {
    if (picker_) picker_->close();
    picker_ = std::make_unique<host::FormVar>(host_);
    picker_->declare(daypick::picker::kSetDefaults, daypick::picker::setDefaultsSignature());
    remember("open DAYPICK, SetDefaults(" + host::strVal(d) + ")");
    if (!picker_->open("DAYPICK")) fail("DAYPICK did not open: " + host_.errorMessage());
    try {
        picker_->call("SetDefaults", {d, std::string("Select a date")});
    } catch (const std::exception& e) {
        fail(std::string("SetDefaults failed: ") + e.what());
    }
    ++stats_.opens;
    host::Form& f = form();
    fldDate_ = &f.attach("fldDate");
    caption_ = &f.attach("txtMthYr");
    for (int n = 1; n <= 37; ++n) cells_[n] = &f.attach("Day" + std::to_string(n));

    checkBoxes(nullptr);
    const Month shown = shownMonth();
    if (shown != Month{d.year(), d.month()}) fail("the first draw shows another month");
    checkCells(shown);
    cur_ = d;
    departed_ = false;
    havePress_ = false;  // a press on another form never starts a double click
    if (f.focus() != cells_[weekdayOfFirst(d.year(), d.month()) + d.day()])
        fail("after SetDefaults the focus is not on the default date's day cell");
    if (fldDate_->value() != host::strVal(d))
        fail("after SetDefaults fldDate does not show the date");
    if (f.attach("txtCredits").shown())
        fail("the credits still cover the calendar after SetDefaults");
}

// One input: the picker as it was, what the input is to it, the input itself, then the
// picker's state, the effect the input must have had, and the end it may have brought.
bool PickerSession::feed(const InputEvent& in) {
    Seen s = seeBefore(in);
    classify(s);
    host_.process(in);
    ++stats_.events;
    closeMenu(s);
    checkBoxes(s.allowedBox);
    if (s.escapes) {
        // The form is gone with its objects: nothing of it is looked at again.
        if (picker_->isOpen()) fail("Escape left the picker open");
        ++stats_.escapes;
        return true;
    }
    checkState(s);
    if (s.step)
        redraw(s, stepped(cur_, s.step, s.byYear),
               s.byYear ? "a step by a year" : "a step by a month");
    else if (s.commit)
        checkCommit(s);
    else if (s.departure)
        checkDeparture(s);
    else
        checkOther(s);
    return checkEnd(s);
}

// A menu opens only on Alt and its letter (F or E), which the picker leaves to the host; the
// session closes it again with Escape, which must close just the menu.
void PickerSession::closeMenu(const Seen& s) {
    if (!host_.menuState().open()) return;
    const InputEvent& in = s.in;
    if (!(in.type == Type::Key && in.alt && (in.key == Key::F || in.key == Key::E)))
        fail("a menu opened on an input that is no menu key");
    InputEvent esc;
    esc.key = Key::Escape;
    host_.process(esc);
    if (host_.menuState().open()) fail("Escape left the menu open");
    if (!picker_->isOpen()) fail("the Escape that closed the menu closed the picker");
}

PickerSession::Seen PickerSession::seeBefore(const InputEvent& in) {
    host::Form& f = form();
    Seen s(in);
    s.before = f.focus();
    s.inField = s.before == fldDate_;
    s.typed = fldDate_->value();
    s.typedDate = readDate(s.typed);
    const bool isPointer = in.type != Type::Key && in.type != Type::Menu;
    s.hit = isPointer ? host_.hitTest(f, in.x, in.y) : nullptr;
    s.captured = host_.captured();
    s.captionBefore = caption_->value();
    s.shownBefore = shownMonth();
    remember(describe(in) + (s.hit ? " on " + (s.hit->name().empty() ? "?" : s.hit->name()) : ""));
    return s;
}

// What the input is to the picker: a step, a commit, a departure from fldDate, a push of OK
// or Cancel, a double click, Escape; and the one message box it may bring up.
void PickerSession::classify(Seen& s) {
    const InputEvent& in = s.in;
    const bool key = in.type == Type::Key;
    s.key = key;
    s.press = in.type == Type::MouseDown;
    if (key && !in.alt && !s.inField && (in.key == Key::PageDown || in.key == Key::PageUp)) {
        s.step = in.key == Key::PageDown ? 1 : -1;
        s.byYear = in.shift || in.ctrl;
    } else if (s.press && s.hit && s.hit->cls() == host::ObjClass::Bitmap) {
        const std::string& n = s.hit->name();
        s.step = n == "bmpMthFwd" || n == "bmpYrFwd" ? 1 : -1;
        s.byYear = n == "bmpYrFwd" || n == "bmpYrBack";
    }
    s.commit = key && s.inField && isCommitKey(in.key, host_.fieldState(*fldDate_).view);
    s.departure = s.press && s.inField && cellNumber(s.hit) > 0;
    auto releasedOn = [&](const char* name) {
        return in.type == Type::MouseUp && s.captured && s.captured->name() == name &&
               s.hit == s.captured;
    };
    s.dayDouble = notePress(s) && cellNumber(s.hit) > 0;
    s.okPushed = (key && in.alt && in.key == Key::O) || releasedOn("btnOk");
    s.mayOk = s.okPushed || s.dayDouble;
    s.mayCancel = (key && in.alt && in.key == Key::C) || releasedOn("btnCancel");
    // Escape is the window's close command, but with Alt or Ctrl held it is no command at all,
    // and in field view it only ends field view.
    s.escapes = key && in.key == Key::Escape && !in.alt && !in.ctrl && !form().fieldView();
    if ((s.commit || s.okPushed) && !s.typedDate) s.allowedBox = &kPickerBoxes[0];
    if (s.departure && !s.typedDate)
        s.allowedBox = blankText(s.typed) ? &kPickerBoxes[2] : &kPickerBoxes[1];
}

// A press is a double click when it follows the last press (not itself the end of a double
// click) closely in time and place; a picture button takes every press as a press. True for
// a double click; every press is kept as the last one.
bool PickerSession::notePress(const Seen& s) {
    if (!s.press) return false;
    const InputEvent& in = s.in;
    const auto& hs = host_.settings();
    const bool doublePress = havePress_ && s.hit && s.hit->cls() != host::ObjClass::Bitmap &&
                             in.timeMs - pressMs_ <= static_cast<std::uint64_t>(hs.doubleClickMs) &&
                             std::abs(in.x - pressX_) <= hs.doubleClickTwips &&
                             std::abs(in.y - pressY_) <= hs.doubleClickTwips;
    havePress_ = !doublePress;
    pressMs_ = in.timeMs;
    pressX_ = in.x;
    pressY_ = in.y;
    return doublePress;
}

// After any input that left the picker open: the focus on a shown field or day cell, the
// cells holding the caption's month.
void PickerSession::checkState(Seen& s) {
    if (!picker_->isOpen()) fail("the picker closed");
    if (host_.screenHeld()) fail("screen updates are still held after the input");
    s.now = form().focus();
    if (!s.now) fail("no object holds the focus");
    if (!s.now->shown()) fail("the focus rests on the hidden object " + s.now->name());
    s.cell = cellNumber(s.now);
    if (s.now != fldDate_ && s.cell == 0)
        fail("the focus is on " + s.now->name() + ", neither fldDate nor a day cell");
    s.shown = shownMonth();
    checkCells(s.shown);
    s.redrawn = caption_->value() != s.captionBefore;
}

void PickerSession::checkCommit(Seen& s) {
    const std::optional<Date>& t = s.typedDate;
    if (!t) {
        expectFocus(s, fldDate_, "a commit of no date");
        expectNoRedraw(s, "a commit of no date");
    } else if (monthOf(*t) != monthOf(cur_) || monthOf(*t) != s.shownBefore) {
        // Another month than the current date's, or than the grid's (which differ after a
        // pointer departure).
        redraw(s, *t, "a commit of another month");
    } else {
        // The month both of the current date and of the grid: a move to the typed date's
        // cell, which always holds that date.
        expectNoRedraw(s, "a commit within the month");
        expectFocus(s, cells_[weekdayOfFirst(t->year(), t->month()) + t->day()],
                    "a commit within the month");
        cur_ = *t;
        expectShows(cur_, "a commit within the month");
    }
}

void PickerSession::checkDeparture(Seen& s) {
    expectNoRedraw(s, "a move out of fldDate");
    if (!s.typedDate) {
        expectFocus(s, fldDate_, "a move out of fldDate holding no date");
        if (fldDate_->value() != s.typed) fail("a refused move out of fldDate changed its text");
        return;
    }
    // The typed date's month and year with the day of the cell clicked.
    expectFocus(s, s.hit, "a move out of fldDate");
    cur_ = dayIn(monthOf(*s.typedDate), s.cell);
    expectShows(cur_, "a move out of fldDate");
    departed_ = monthOf(cur_) != s.shown;
    if (departed_) ++stats_.departures;
}

// Any other input: no redraw; moves between cells keep the month and year of the current date.
void PickerSession::checkOther(Seen& s) {
    const InputEvent& in = s.in;
    expectNoRedraw(s, "an input that cannot redraw");
    if (s.inField) expectFocus(s, fldDate_, "an input that cannot leave fldDate");
    if (s.press && cellNumber(s.hit) > 0) expectFocus(s, s.hit, "a press on a day cell");
    // In the grid Right and Left are Tab and Shift+Tab; Enter is Tab.
    const bool tabKey =
        in.key == Key::Tab || in.key == Key::Right || in.key == Key::Left || in.key == Key::Return;
    if (s.key && !in.alt && cellNumber(s.before) > 0 && tabKey) {
        const bool back = in.key == Key::Left || (in.key == Key::Tab && in.shift);
        expectFocus(s, tabNeighbour(s.before, back), "a Tab move in the grid");
    }
    if (s.cell > 0) {
        cur_ = dayIn(monthOf(cur_), s.cell);
        expectShows(cur_, departed_ ? "after the pointer departure" : "on a day cell");
    } else if (!s.inField && fldDate_->value() != s.typed) {
        fail("arriving in fldDate changed its text from " + quoted(s.typed));
    }
}

// The result protocol: a value handed to formReturn only on OK, a double click or Cancel; OK
// with a date, and a double click on the focused day, never hand nothing.
bool PickerSession::checkEnd(const Seen& s) {
    if (form().returned()) {
        checkReturn(s.mayOk, s.mayCancel);
        return true;
    }
    if (s.okPushed && s.typedDate)
        fail("OK was pushed with " + quoted(s.typed) + " in fldDate and returned nothing");
    if (s.dayDouble && s.now == s.hit)
        fail("a double click on Day" + std::to_string(s.cell) + " returned nothing");
    return false;
}

PickerSession::Month PickerSession::monthOf(const Date& d) {
    return Month{d.year(), d.month()};
}

// The date a day cell gives within a month: its day, lowered to the month's length.
Date PickerSession::dayIn(Month m, int n) const {
    const int day = std::stoi(cells_[n]->value());
    return Date::fromYMD(m.year, m.month, std::min(day, host::daysInMonth(m.year, m.month)));
}

void PickerSession::expectShows(const Date& d, const char* rule) const {
    if (fldDate_->value() != host::strVal(d))
        fail(std::string(rule) + ": fldDate shows " + quoted(fldDate_->value()) + ", not " +
             host::strVal(d));
}

void PickerSession::expectFocus(const Seen& s, const Object* o, const char* rule) const {
    if (s.now != o)
        fail(std::string(rule) + ": the focus is on " + s.now->name() + ", not " + o->name());
}

void PickerSession::expectNoRedraw(const Seen& s, const char* rule) const {
    if (s.redrawn) fail(std::string(rule) + ": the grid changed from " + s.captionBefore);
}

// A redraw for `d`: the grid shows its month, the focus is on its cell, fldDate shows it.
void PickerSession::redraw(Seen& s, const Date& d, const char* rule) {
    ++stats_.redraws;
    if (s.shown != monthOf(d))
        fail(std::string(rule) + ": the grid does not show " + host::strVal(d));
    expectFocus(s, cells_[weekdayOfFirst(d.year(), d.month()) + d.day()], rule);
    expectShows(d, rule);
    cur_ = d;
    departed_ = false;
}

}  // namespace daypick::fuzz
