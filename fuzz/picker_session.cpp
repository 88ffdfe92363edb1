#include "picker_session.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "check.h"
#include "picker_events.h"

namespace daypick::fuzz {

using host::Date;
using host::InputEvent;
using host::Object;
using Type = host::InputEvent::Type;

namespace {

constexpr std::size_t kRecent = 24;

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The message boxes the picker shows; anything else (the host's "Error" box for a method that
// threw) is a fault.
struct Box {
    const char* title;
    const char* text;
};
constexpr std::array<Box, 3> kPickerBoxes = {{
    {"Problem With Date Field", "You must enter a valid date."},
    {"Bad Date", "You must enter a valid date."},
    {"Bad Date", "You cannot leave Date blank."},
}};

std::optional<Date> readDate(const std::string& text) {
    try {
        Date d = host::dateVal(text);
        if (!d.isBlank()) return d;
    } catch (const host::HostError&) {
    }
    return std::nullopt;
}

int weekdayOfFirst(int year, int month) {
    namespace chr = std::chrono;
    const chr::year_month_day first{chr::year{year}, chr::month(static_cast<unsigned>(month)),
                                    chr::day{1}};
    return static_cast<int>(chr::weekday{chr::sys_days{first}}.c_encoding());
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

PickerSession::PickerSession(const std::string& formDir) {
    script_.attach(host_);
    host_.settings().formPath = {formDir};
}

PickerSession::~PickerSession() {
    if (picker_) picker_->close();
}

host::Form& PickerSession::form() const { return *picker_->form(); }

void PickerSession::open(Date d) {
    if (picker_) picker_->close();
    picker_ = std::make_unique<host::FormVar>(host_);
    picker_->declare("SetDefaults", host::Signature{{host::ValueType::Date, host::ValueType::String},
                                                    host::ValueType::Void});
    recent_.push_back("open DAYPICK, SetDefaults(" + host::strVal(d) + ")");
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

    checkBoxes();
    const Month shown = shownMonth();
    if (shown != Month{d.year(), d.month()}) fail("the first draw shows another month");
    checkCells(shown);
    cur_ = shown;
    departed_ = false;
    lastCaption_ = caption_->value();
    if (f.focus() != cells_[weekdayOfFirst(d.year(), d.month()) + d.day()])
        fail("after SetDefaults the focus is not on the default date's day cell");
    if (fldDate_->value() != host::strVal(d)) fail("after SetDefaults fldDate does not show the date");
    if (f.attach("txtCredits").shown()) fail("the credits still cover the calendar after SetDefaults");
}

bool PickerSession::feed(const InputEvent& in) {
    host::Form& f = form();
    Object* before = f.focus();
    const bool inField = before == fldDate_;
    const std::string typed = fldDate_->value();
    const bool isPointer = in.type != Type::Key && in.type != Type::Menu;
    Object* hit = isPointer ? host_.hitTest(f, in.x, in.y) : nullptr;
    const Object* captured = host_.captured();
    recent_.push_back(describe(in) + (hit ? " on " + (hit->name().empty() ? "?" : hit->name()) : ""));
    if (recent_.size() > kRecent) recent_.pop_front();

    // What this input may do: redraw the grid (PgUp and PgDn outside fldDate, a key in
    // fldDate, a press on a VCR button), hand over a date (OK, or a double click on a day)
    // or the blank date (Cancel).
    const bool key = in.type == Type::Key;
    const bool mayRedraw = (key && (inField || (!in.alt && (in.vk == "VK_NEXT" || in.vk == "VK_PRIOR")))) ||
                           (in.type == Type::MouseDown && hit && hit->cls() == host::ObjClass::Bitmap);
    auto releasedOn = [&](const char* name) {
        return in.type == Type::MouseUp && captured && captured->name() == name && hit == captured;
    };
    const bool mayOk = (key && in.alt && in.vk == "O") || releasedOn("btnOk") ||
                       (in.type == Type::MouseDown && cellNumber(hit) > 0);
    const bool mayCancel = (key && in.alt && in.vk == "C") || releasedOn("btnCancel");

    host_.process(in);
    ++stats_.events;

    checkBoxes();
    if (!picker_->isOpen()) fail("the picker closed");
    if (host_.screenHeld()) fail("screen updates are still held after the input");
    Object* now = f.focus();
    if (!now) fail("no object holds the focus");
    if (!now->shown()) fail("the focus rests on the hidden object " + now->name());
    const int cell = cellNumber(now);
    if (now != fldDate_ && cell == 0) fail("the focus is on " + now->name() + ", neither fldDate nor a day cell");

    const Month shown = shownMonth();
    checkCells(shown);
    const bool redrawn = caption_->value() != lastCaption_;
    if (redrawn) lastCaption_ = caption_->value();

    if (redrawn) {
        ++stats_.redraws;
        if (!mayRedraw) fail("the grid changed its month on an input that cannot redraw it");
        if (cell == 0) fail("after a redraw the focus is not on a day cell");
        cur_ = shown;
        departed_ = false;
        checkFocusedDay(cur_, "after a redraw");
    } else if (cell > 0) {
        // Moves between day cells keep the current month; a redraw of the month shown leaves
        // nothing to see; leaving fldDate joins the typed date's month to the cell's day.
        const std::string v = fldDate_->value();
        const int cellDay = std::stoi(cells_[cell]->value());
        auto shows = [&](Month m) {
            return v == host::strVal(Date::fromYMD(m.year, m.month,
                                                   std::min(cellDay, host::daysInMonth(m.year, m.month))));
        };
        std::optional<Date> t = inField ? readDate(typed) : std::nullopt;
        if (inField && t && shows(Month{t->year(), t->month()})) {
            cur_ = Month{t->year(), t->month()};
            departed_ = cur_ != shown;
            if (departed_) ++stats_.departures;
        } else if (!inField && shows(cur_)) {
        } else if (mayRedraw && shows(shown)) {
            cur_ = shown;
            departed_ = false;
        } else if (inField) {
            fail("the focus left fldDate (holding " + quoted(typed) + ") for Day" + std::to_string(cell) +
                 ", and fldDate shows " + quoted(v) +
                 ": neither the typed date's month nor a redraw with that cell's day");
        } else {
            checkFocusedDay(cur_, departed_ ? "after the pointer departure" : "on a day cell");
        }
    }

    if (f.returned()) {
        checkReturn(in, mayOk, mayCancel);
        return true;
    }
    return false;
}

void PickerSession::checkReturn(const InputEvent&, bool mayOk, bool mayCancel) {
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

void PickerSession::checkFocusedDay(Month cur, const char* rule) const {
    const Object* now = form().focus();
    const int cell = cellNumber(now);
    const int day = std::min(std::stoi(cells_[cell]->value()), host::daysInMonth(cur.year, cur.month));
    const std::string want = host::strVal(Date::fromYMD(cur.year, cur.month, day));
    if (fldDate_->value() != want)
        fail(std::string(rule) + ": the focus is on Day" + std::to_string(cell) + " and fldDate shows " +
             quoted(fldDate_->value()) + ", not " + want);
}

PickerSession::Month PickerSession::shownMonth() const {
    const std::string& c = caption_->value();
    const auto space = c.find(' ');
    if (space != std::string::npos && space + 1 < c.size() && c.size() - space - 1 <= 4) {
        const std::string name = c.substr(0, space), year = c.substr(space + 1);
        const bool digits = year[0] != '0' && std::all_of(year.begin(), year.end(),
                                                          [](char ch) { return ch >= '0' && ch <= '9'; });
        for (int m = 1; m <= 12 && digits; ++m)
            if (name == kMonthNames[m - 1]) return Month{std::stoi(year), m};
    }
    fail("the caption " + quoted(c) + " names no month and year");
}

// The cells hold exactly the days of the month shown; the cells that may be empty (1 to 6
// and 29 to 37) are visible exactly when they hold a day; the others are always visible.
void PickerSession::checkCells(Month m) const {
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

void PickerSession::checkBoxes() {
    for (const host::MessageRecord& m : script_.messages) {
        const bool known = std::any_of(kPickerBoxes.begin(), kPickerBoxes.end(), [&](const Box& b) {
            return m.title == b.title && m.text == b.text;
        });
        if (!known) fail("unexpected message box: " + m.title + " / " + m.text);
        ++stats_.boxes;
    }
    // The records are not needed further; a long run keeps them from growing.
    script_.messages.clear();
    script_.statusHistory.clear();
    script_.shapes.clear();
    script_.menusOpened.clear();
    script_.beeps = 0;
}

int PickerSession::cellNumber(const Object* o) const {
    if (!o) return 0;
    for (int n = 1; n <= 37; ++n)
        if (cells_[n] == o) return n;
    return 0;
}

std::string PickerSession::state() const {
    if (!picker_ || !picker_->isOpen()) return "no picker open";
    const host::Form& f = form();
    std::string s = "caption " + quoted(caption_ ? caption_->value() : "") + ", focus " +
                    (f.focus() ? f.focus()->name() : "none") + ", fldDate " +
                    quoted(fldDate_ ? fldDate_->value() : "") + ", current month " +
                    std::to_string(cur_.month) + "/" + std::to_string(cur_.year) +
                    (departed_ ? " (after a pointer departure)" : "");
    return s;
}

void PickerSession::fail(const std::string& what) const {
    std::string msg = what + "\n  state: " + state() + "\n  after " + std::to_string(stats_.events) +
                      " inputs; the last ones, oldest first:";
    for (const std::string& r : recent_) msg += "\n    " + r;
    broken(msg);
}

}  // namespace daypick::fuzz
