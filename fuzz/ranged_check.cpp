/*
 * Drives a picker limited to a date range with generated input and checks that neither the current
 * date nor a returned one leaves that range. runRangedPicker() asks the generator for a step
 * against the open form and feeds its events one by one; when the picker ends, it opens a fresh
 * one with a new range. The generator and the range draw from the same Choices, so the order of
 * the draws shapes the whole run. Counts add up over all pickers, while the list of recent inputs
 * starts anew with each.
 */
#include "ranged_check.h"

#include <chrono>
#include <deque>
#include <memory>

#include "backends/script/script.h"
#include "check.h"
#include "host/host.h"
#include "picker/protocol.h"
#include "picker_events.h"
#include "session_util.h"

namespace daypick::fuzz {

using host::Date;

namespace {

// d moved by n days; blank past the supported years.
Date plusDays(const Date& d, int n) {
    // Going through sys_days carries over month ends and leap days: 28 February 2000 plus 2 is 1
    // March. d must be a real date, not a blank one.
    const std::chrono::year_month_day ymd{std::chrono::sys_days{d.ymd()} + std::chrono::days{n}};
    const int y = static_cast<int>(ymd.year());
    if (y < host::kMinYear || y > host::kMaxYear) return Date{};
    return Date::fromYMD(ymd);
}

class RangedSession {
  public:
    RangedSession(Choices& c, const std::string& formDir) : c_(c), gen_(c) {
        host_.settings().formPath = {formDir};
    }
    // Closes the form while the host it runs on still exists.
    ~RangedSession() {
        if (picker_) picker_->close();
    }

    // A fresh picker: a range around a generated day (one end open at times), three marks
    // near it, the common keys at times, and the day itself as the default (outside the range
    // when the range lies after it).
    void open() {
        if (picker_) picker_->close();
        picker_ = std::make_unique<host::FormVar>(host_);
        for (auto [name, sig] : {std::pair{picker::kSetDefaults, picker::setDefaultsSignature()},
                                 {picker::kSetRange, picker::setRangeSignature()},
                                 {picker::kSetMark, picker::setMarkSignature()},
                                 {picker::kSetKeys, picker::setKeysSignature()}})
            picker_->declare(name, sig);
        const Date d = gen_.date();
        // The lower bound lies 60 days before d to 29 after it, and the upper 0 to 399 days later.
        // Draws of 0 and 10 give d-60 to d-50, so d can fall past either end.
        min_ = plusDays(d, static_cast<int>(c_.below(90)) - 60);
        max_ = min_.isBlank() ? Date{} : plusDays(min_, static_cast<int>(c_.below(400)));
        switch (c_.below(4)) {
            case 0:
                min_ = Date{};
                break;
            case 1:
                max_ = Date{};
                break;
            default:
                break;
        }
        // Both ends can be blank, for instance when the lower bound ran out of the supported
        // years; d then becomes the upper bound so that some limit remains.
        if (min_.isBlank() && max_.isBlank()) max_ = d;
        recent_.clear();
        remember("open: " + host::strVal(d) + " in " + host::strVal(min_) + " .. " +
                 host::strVal(max_));
        if (!picker_->open(picker::kFormName))
            broken("DAYPICK did not open: " + host_.errorMessage());
        if (c_.below(2)) picker_->call(picker::kSetKeys, {std::string("common")});
        picker_->call(picker::kSetRange, {min_, max_});
        // Marks fall 20 days before d to 19 after it, may coincide, and are skipped past the
        // supported years.
        for (int i = 0; i < 3; ++i)
            if (Date m = plusDays(d, static_cast<int>(c_.below(40)) - 20); !m.isBlank())
                picker_->call(picker::kSetMark, {m, std::string("note ") + std::to_string(i)});
        picker_->call(picker::kSetDefaults, {d, std::string("Select a date")});
        ++stats_.opens;
        check();
    }

    // One input and the checks; true when the picker ended (a value handed back, or closed).
    bool feed(const host::InputEvent& in) {
        // Recorded before the input is processed, so a failure report includes the input that
        // caused it.
        remember(describe(in));
        host_.process(in);
        ++stats_.events;
        // Nothing here reads these records, so they are emptied after each input instead of
        // growing through a long run.
        script_.messages.clear();
        script_.statusHistory.clear();
        script_.shapes.clear();
        script_.menusOpened.clear();
        // Tested before form() is used below. Such an end counts neither as an OK nor as a cancel.
        if (!picker_->isOpen()) return true;
        if (const auto& r = picker_->form()->returned()) {
            const Date* d = std::get_if<Date>(&*r);
            if (!d) fail("formReturn was handed a value that is no date");
            // A blank date is a cancel and is not held against the range.
            if (d->isBlank()) {
                ++stats_.cancels;
            } else {
                if (!inRange(*d))
                    fail("OK handed back " + host::strVal(*d) + ", outside the range");
                ++stats_.oks;
            }
            return true;
        }
        check();
        return false;
    }

    host::Form& form() const { return *picker_->form(); }
    const SessionStats& stats() const { return stats_; }
    EventGenerator& generator() { return gen_; }

  private:
    // Both bounds are inclusive, and a blank one leaves its side open.
    bool inRange(const Date& d) const {
        return (min_.isBlank() || !(d.ymd() < min_.ymd())) &&
               (max_.isBlank() || !(max_.ymd() < d.ymd()));
    }

    void check() const {
        const host::Form& f = form();
        const host::Object* focus = f.focus();
        if (!focus) return;
        if (!focus->enabled()) fail("the focus rests on the dimmed " + focus->name());
        // Only a day cell vouches for fldDate; while the focus is elsewhere, its text may be half
        // typed.
        if (focus->name().rfind("Day", 0) != 0) return;
        const std::string& shown = f.attach("fldDate").value();
        const std::optional<Date> d = detail::readDate(shown);
        if (!d) fail("a day cell holds the focus while fldDate shows " + detail::quoted(shown));
        if (!inRange(*d)) fail("the current date " + shown + " lies outside the range");
    }

    void remember(std::string what) {
        recent_.push_back(std::move(what));
        while (recent_.size() > 24) recent_.pop_front();
    }

    // Repeats the range because the opening line drops out of recent_ once 24 later inputs have
    // been recorded.
    [[noreturn]] void fail(const std::string& what) const {
        std::string msg = what + "\n  range " + host::strVal(min_) + " .. " + host::strVal(max_) +
                          ", after " + std::to_string(stats_.events) + " inputs; the last ones:";
        for (const std::string& r : recent_) msg += "\n    " + r;
        broken(msg);
    }

    Choices& c_;
    EventGenerator gen_;
    host::ScriptBackend script_;
    // Declared after script_, which it is built on, and before picker_, so the picker is destroyed
    // first.
    host::Host host_{script_};
    std::unique_ptr<host::FormVar> picker_;
    Date min_, max_;
    std::deque<std::string> recent_;
    SessionStats stats_;
};

}  // namespace

SessionStats runRangedPicker(Choices& choices, const std::string& formDir, RunLimits limits) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    RangedSession s(choices, formDir);
    s.open();
    std::uint64_t steps = 0;
    while (choices.more()) {
        if (limits.events && s.stats().events >= limits.events) break;
        // The clock is read only on each 256th step, so a run can overshoot its seconds a little.
        // A limit of 0 means none, for events as well.
        if (limits.seconds > 0 && ++steps % 256 == 0 &&
            std::chrono::duration<double>(Clock::now() - start).count() >= limits.seconds)
            break;
        for (const host::InputEvent& in : s.generator().next(s.form())) {
            // The rest of the batch is dropped when the picker ends, as it was generated for the
            // form now gone.
            if (s.feed(in)) {
                s.open();
                break;
            }
            // Leaves only the batch; the same test at the top of the outer loop then ends the run.
            if (limits.events && s.stats().events >= limits.events) break;
        }
    }
    return s.stats();
}

}  // namespace daypick::fuzz
