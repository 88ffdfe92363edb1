#include "picker_session.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "check.h"
#include "picker_events.h"
#include "session_util.h"

namespace daypick::fuzz {

using host::Date;
using host::InputEvent;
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
bool isCommitKey(const std::string& vk, bool fieldView) {
    if (vk == "VK_RETURN" || vk == "VK_TAB" || vk == "VK_UP" || vk == "VK_DOWN") return true;
    return !fieldView && (vk == "VK_RIGHT" || vk == "VK_LEFT");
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
    picker_->declare(
        "SetDefaults",
        host::Signature{{host::ValueType::Date, host::ValueType::String}, host::ValueType::Void});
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

bool PickerSession::feed(const InputEvent& in) {
    host::Form& f = form();
    Object* before = f.focus();
    const bool inField = before == fldDate_;
    const std::string typed = fldDate_->value();
    const std::optional<Date> t = readDate(typed);
    const bool isPointer = in.type != Type::Key && in.type != Type::Menu;
    Object* hit = isPointer ? host_.hitTest(f, in.x, in.y) : nullptr;
    const Object* captured = host_.captured();
    const std::string captionBefore = caption_->value();
    const Month shownBefore = shownMonth();
    remember(describe(in) + (hit ? " on " + (hit->name().empty() ? "?" : hit->name()) : ""));

    // What the input is to the picker.
    const bool key = in.type == Type::Key;
    const bool press = in.type == Type::MouseDown;
    int step = 0;  // +1 or -1: the current date steps by a month or a year
    bool byYear = false;
    if (key && !in.alt && !inField && (in.vk == "VK_NEXT" || in.vk == "VK_PRIOR")) {
        step = in.vk == "VK_NEXT" ? 1 : -1;
        byYear = in.shift || in.ctrl;
    } else if (press && hit && hit->cls() == host::ObjClass::Bitmap) {
        const std::string& n = hit->name();
        step = n == "bmpMthFwd" || n == "bmpYrFwd" ? 1 : -1;
        byYear = n == "bmpYrFwd" || n == "bmpYrBack";
    }
    const bool commit = key && inField && isCommitKey(in.vk, host_.fieldState(*fldDate_).view);
    const bool departure = press && inField && cellNumber(hit) > 0;
    auto releasedOn = [&](const char* name) {
        return in.type == Type::MouseUp && captured && captured->name() == name && hit == captured;
    };
    // A press is a double click when it follows the last press (not itself the end of a
    // double click) closely in time and place; a picture button takes every press as a press.
    const auto& hs = host_.settings();
    const bool doublePress = press && havePress_ && hit && hit->cls() != host::ObjClass::Bitmap &&
                             in.timeMs - pressMs_ <= static_cast<std::uint64_t>(hs.doubleClickMs) &&
                             std::abs(in.x - pressX_) <= hs.doubleClickTwips &&
                             std::abs(in.y - pressY_) <= hs.doubleClickTwips;
    if (press) {
        havePress_ = !doublePress;
        pressMs_ = in.timeMs;
        pressX_ = in.x;
        pressY_ = in.y;
    }
    const bool dayDouble = doublePress && cellNumber(hit) > 0;
    const bool okPushed = (key && in.alt && in.vk == "O") || releasedOn("btnOk");
    const bool mayOk = okPushed || dayDouble;
    const bool mayCancel = (key && in.alt && in.vk == "C") || releasedOn("btnCancel");
    // Escape is the window's close command, but with Alt or Ctrl held it is no command at all,
    // and in field view it only ends field view.
    const bool escapes = key && in.vk == "VK_ESCAPE" && !in.alt && !in.ctrl && !f.fieldView();
    // The one message box the input may bring up.
    const Box* allowedBox = nullptr;
    if ((commit || okPushed) && !t) allowedBox = &kPickerBoxes[0];
    if (departure && !t) allowedBox = blankText(typed) ? &kPickerBoxes[2] : &kPickerBoxes[1];

    host_.process(in);
    ++stats_.events;

    checkBoxes(allowedBox);
    if (escapes) {
        // The form is gone with its objects: nothing of it is looked at again.
        if (picker_->isOpen()) fail("Escape left the picker open");
        ++stats_.escapes;
        return true;
    }
    if (!picker_->isOpen()) fail("the picker closed");
    if (host_.screenHeld()) fail("screen updates are still held after the input");
    Object* now = f.focus();
    if (!now) fail("no object holds the focus");
    if (!now->shown()) fail("the focus rests on the hidden object " + now->name());
    const int cell = cellNumber(now);
    if (now != fldDate_ && cell == 0)
        fail("the focus is on " + now->name() + ", neither fldDate nor a day cell");
    const Month shown = shownMonth();
    checkCells(shown);
    const bool redrawn = caption_->value() != captionBefore;
    auto monthOf = [](const Date& d) { return Month{d.year(), d.month()}; };
    // The date a day cell gives within a month: its day, lowered to the month's length.
    auto dayIn = [&](Month m, int n) {
        const int day = std::stoi(cells_[n]->value());
        return Date::fromYMD(m.year, m.month, std::min(day, host::daysInMonth(m.year, m.month)));
    };
    auto expectShows = [&](const Date& d, const char* rule) {
        if (fldDate_->value() != host::strVal(d))
            fail(std::string(rule) + ": fldDate shows " + quoted(fldDate_->value()) + ", not " +
                 host::strVal(d));
    };
    auto expectFocus = [&](const Object* o, const char* rule) {
        if (now != o)
            fail(std::string(rule) + ": the focus is on " + now->name() + ", not " + o->name());
    };
    auto expectNoRedraw = [&](const char* rule) {
        if (redrawn) fail(std::string(rule) + ": the grid changed from " + captionBefore);
    };
    auto redraw = [&](const Date& d, const char* rule) {
        ++stats_.redraws;
        if (shown != monthOf(d))
            fail(std::string(rule) + ": the grid does not show " + host::strVal(d));
        expectFocus(cells_[weekdayOfFirst(d.year(), d.month()) + d.day()], rule);
        expectShows(d, rule);
        cur_ = d;
        departed_ = false;
    };

    if (step) {
        redraw(stepped(cur_, step, byYear), byYear ? "a step by a year" : "a step by a month");
    } else if (commit) {
        if (!t) {
            expectFocus(fldDate_, "a commit of no date");
            expectNoRedraw("a commit of no date");
        } else if (monthOf(*t) != monthOf(cur_) || monthOf(*t) != shownBefore) {
            // Another month than the current date's, or than the grid's (which differ after a
            // pointer departure).
            redraw(*t, "a commit of another month");
        } else {
            // The month both of the current date and of the grid: a move to the typed date's
            // cell, which always holds that date.
            expectNoRedraw("a commit within the month");
            expectFocus(cells_[weekdayOfFirst(t->year(), t->month()) + t->day()],
                        "a commit within the month");
            cur_ = *t;
            expectShows(cur_, "a commit within the month");
        }
    } else if (departure) {
        expectNoRedraw("a move out of fldDate");
        if (!t) {
            expectFocus(fldDate_, "a move out of fldDate holding no date");
            if (fldDate_->value() != typed) fail("a refused move out of fldDate changed its text");
        } else {
            // The typed date's month and year with the day of the cell clicked.
            expectFocus(hit, "a move out of fldDate");
            cur_ = dayIn(monthOf(*t), cell);
            expectShows(cur_, "a move out of fldDate");
            departed_ = monthOf(cur_) != shown;
            if (departed_) ++stats_.departures;
        }
    } else {
        expectNoRedraw("an input that cannot redraw");
        if (inField) expectFocus(fldDate_, "an input that cannot leave fldDate");
        if (press && cellNumber(hit) > 0) expectFocus(hit, "a press on a day cell");
        // In the grid Right and Left are Tab and Shift+Tab; Enter is Tab.
        const bool tabKey =
            in.vk == "VK_TAB" || in.vk == "VK_RIGHT" || in.vk == "VK_LEFT" || in.vk == "VK_RETURN";
        if (key && !in.alt && cellNumber(before) > 0 && tabKey) {
            const bool back = in.vk == "VK_LEFT" || (in.vk == "VK_TAB" && in.shift);
            expectFocus(tabNeighbour(before, back), "a Tab move in the grid");
        }
        if (cell > 0) {
            // Moves between day cells keep the month and year of the current date.
            cur_ = dayIn(monthOf(cur_), cell);
            expectShows(cur_, departed_ ? "after the pointer departure" : "on a day cell");
        } else if (!inField && fldDate_->value() != typed) {
            fail("arriving in fldDate changed its text from " + quoted(typed));
        }
    }

    if (f.returned()) {
        checkReturn(mayOk, mayCancel);
        return true;
    }
    if (okPushed && t)
        fail("OK was pushed with " + quoted(typed) + " in fldDate and returned nothing");
    if (dayDouble && now == hit)
        fail("a double click on Day" + std::to_string(cell) + " returned nothing");
    return false;
}

}  // namespace daypick::fuzz
