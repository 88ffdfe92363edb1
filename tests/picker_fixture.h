// A picker opened by name on the script backend, the way a caller opens it.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "backends/script/script.h"
#include "host/host.h"
#include "picker/daypick.h"
#include "picker/protocol.h"
#include "pinned_today.h"
#include "script_records.h"

namespace daypick::testing {

using namespace daypick::host;

class PickerTest : public ::testing::Test {
  protected:
    // The last day of February in a leap year, whatever the clock says.
    PinnedToday pinnedToday{"2028-02-29"};
    void SetUp() override {
        host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
        picker.declare(daypick::picker::kSetDefaults, daypick::picker::setDefaultsSignature());
        picker.declare(daypick::picker::kSetFirstWeekday,
                       daypick::picker::setFirstWeekdaySignature());
        picker.declare(daypick::picker::kSetShowWeeks, daypick::picker::setShowWeeksSignature());
    }
    // Opens DAYPICK and hands it its defaults, after its first weekday and the week numbers
    // when they are set.
    Form& open(Date d, const std::string& prompt = "Select a date") {
        EXPECT_TRUE(picker.open("DAYPICK")) << host.errorMessage();
        if (firstWeekday != 0)
            picker.call("SetFirstWeekday", {static_cast<long long>(firstWeekday)});
        if (showWeeks) picker.call("SetShowWeeks", {true});
        picker.call("SetDefaults", {d, prompt});
        return *picker.form();
    }
    Form& form() { return *picker.form(); }
    Object& obj(const std::string& n) { return form().attach(n); }
    std::string val(const std::string& n) { return obj(n).value(); }
    std::string focus() { return form().focus() ? form().focus()->name() : ""; }
    std::string returned() {
        auto& r = form().returned();
        return r ? "returned " + asString(*r) : "";
    }
    // The day cells' values as one text, "" for empty cells: "|||1|2|...".
    std::string grid() {
        std::string out;
        for (int i = 1; i <= 37; ++i) out += (i > 1 ? "|" : "") + val("Day" + std::to_string(i));
        return out;
    }
    static Date D(int m, int d, int y) { return Date::fromYMD(y, m, d); }
    static std::string cell(int n) { return "Day" + std::to_string(n); }

    // The cell that shows d: the empty cells before the 1st (its weekday counted from the
    // first weekday, Sunday 0) plus the day.
    int cellOf(Date d) const {
        namespace chr = std::chrono;
        chr::year_month_day first{chr::year{d.year()}, chr::month(d.month()), chr::day{1}};
        const int weekday = static_cast<int>(chr::weekday{chr::sys_days{first}}.c_encoding());
        return (weekday - firstWeekday + 7) % 7 + d.day();
    }
    static std::string monthName(int m) {
        static const char* const names[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
        return names[m - 1];
    }

    // The grid shows d's month with the focus on d's cell and fldDate holding d: the state
    // every redraw leaves. Cells 7 to 28 are always shown; the others exactly when they hold
    // a day.
    ::testing::AssertionResult showsMonthOf(Date d) {
        const std::string caption = monthName(d.month()) + " " + std::to_string(d.year());
        if (val("txtMthYr") != caption)
            return ::testing::AssertionFailure()
                   << "caption " << val("txtMthYr") << ", not " << caption;
        if (val("fldDate") != strVal(d))
            return ::testing::AssertionFailure()
                   << "fldDate " << val("fldDate") << ", not " << strVal(d);
        if (focus() != cell(cellOf(d)))
            return ::testing::AssertionFailure()
                   << "focus on " << focus() << ", not " << cell(cellOf(d));
        const int offset = cellOf(d) - d.day();
        const int length = daysInMonth(d);
        for (int n = 1; n <= 37; ++n) {
            const bool holds = n > offset && n <= offset + length;
            const std::string want = holds ? std::to_string(n - offset) : "";
            if (val(cell(n)) != want)
                return ::testing::AssertionFailure()
                       << cell(n) << " holds '" << val(cell(n)) << "'";
            if (obj(cell(n)).shown() != holds)
                return ::testing::AssertionFailure() << cell(n) << (holds ? " hidden" : " shown");
        }
        return ::testing::AssertionSuccess();
    }

    // Puts the focus in fldDate (Alt+A) and types over its selected value.
    void typeDate(const std::string& text) {
        script.key("A", kAlt);
        script.type(text);
    }
    // Puts the focus in fldDate and clears it (Delete outside field view clears the value).
    void clearDate() {
        script.key("A", kAlt);
        script.key("VK_DELETE");
    }
    // The message boxes shown so far, as "stop: title / text" or "info: title / text".
    std::vector<std::string> boxes() const { return boxesOf(script); }

    // The first column's weekday handed to SetFirstWeekday, 0 Sunday (not called) .. 6.
    int firstWeekday = 0;
    bool showWeeks = false;  // SetShowWeeks(True) before SetDefaults
    ScriptBackend script;
    Host host{script};
    FormVar picker{host};
};

}  // namespace daypick::testing
