// What callers add to a pick beyond the default date: the range of allowed days, from the
// command line (its usage errors) and from the library (BadDefault, and the range reaching
// the picker).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/cli_options.h"
#include "backends/script/script.h"
#include "embed/daypick.h"
#include "host/host.h"

namespace daypick::testing {
namespace {

using namespace daypick::apps;
using daypick::host::Date;
using std::chrono::year_month_day;
namespace chr = std::chrono;

struct Parsed {
    int code;
    std::string text;
    CliRequest req;
};

Parsed parse(std::vector<std::string> args, const Date& today = {}) {
    args.insert(args.begin(), "daypick");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    Parsed p;
    bool toStdout = false;
    p.code = parseCli(static_cast<int>(argv.size()), argv.data(), p.req, p.text, toStdout, today);
    return p;
}

year_month_day ymd(int y, unsigned m, unsigned d) {
    return year_month_day{chr::year{y}, chr::month{m}, chr::day{d}};
}

TEST(CliRange, BothDateFormsAndEitherEndAlone) {
    struct Case {
        std::vector<std::string> args;
        Date min, max;
    };
    const Case cases[] = {
        {{"--min-date", "2027-01-15", "--max-date", "3/10/2027"},
         Date::fromYMD(2027, 1, 15),
         Date::fromYMD(2027, 3, 10)},
        {{"--min-date=1/15/2027"}, Date::fromYMD(2027, 1, 15), Date{}},
        {{"--max-date", "2027-03-10"}, Date{}, Date::fromYMD(2027, 3, 10)},
        {{"--min-date", "3/10/2027", "--max-date", "2027-03-10", "--date", "3/10/2027"},
         Date::fromYMD(2027, 3, 10),
         Date::fromYMD(2027, 3, 10)},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        ASSERT_EQ(p.code, -1) << p.text;
        EXPECT_EQ(p.req.minDate, c.min);
        EXPECT_EQ(p.req.maxDate, c.max);
    }
}

TEST(CliRange, ErrorsAreUsageErrorsOfOneLineNamingBoth) {
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const Date jan20 = Date::fromYMD(2027, 1, 20);
    const Case cases[] = {
        {{"--min-date", "3/10/2027", "--max-date", "1/15/2027"},
         "daypick: --min-date 3/10/2027 comes after --max-date 1/15/2027"},
        {{"--min-date", "1/15/2027", "--max-date", "3/10/2027", "--date", "1/14/2027"},
         "daypick: the default date 1/14/2027 lies outside the range --min-date 1/15/2027 to "
         "--max-date 3/10/2027"},
        {{"--min-date", "1/15/2027", "--max-date", "3/10/2027", "--date", "2027-03-11"},
         "daypick: the default date 3/11/2027 lies outside the range --min-date 1/15/2027 to "
         "--max-date 3/10/2027"},
        {{"--max-date", "1/15/2027", "--day", "16"},
         "daypick: the default date 1/16/2027 lies outside the range --max-date 1/15/2027"},
        {{"--min-date", "2/1/2027", "--month", "1"},
         "daypick: the default date 1/20/2027 lies outside the range --min-date 2/1/2027"},
        {{"--min-date", "2/30/2027"},
         "daypick: --min-date '2/30/2027' is no date; give month/day/year (12/25/1994) or "
         "year-month-day (1994-12-25)"},
        {{"--max-date", "soon"},
         "daypick: --max-date 'soon' is no date; give month/day/year (12/25/1994) or "
         "year-month-day (1994-12-25)"},
        {{"--min-date", " "},
         "daypick: --min-date ' ' is no date; give month/day/year (12/25/1994) or "
         "year-month-day (1994-12-25)"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args, jan20);
        EXPECT_EQ(p.code, kExitUsage) << c.line;
        EXPECT_EQ(p.text, c.line);
    }
}

// Today outside the range is no error: the picker starts on the nearest end.
TEST(CliRange, NoDefaultDateIsNoError) {
    Parsed p = parse({"--min-date", "1/1/9000"});
    ASSERT_EQ(p.code, -1) << p.text;
    EXPECT_TRUE(p.req.defaultDate.isBlank());
}

struct Rig {
    host::ScriptBackend script;
    host::Host host{script};
    Rig() { host.settings().formPath = {DAYPICK_TEST_FORM_DIR}; }
};

TEST(LibraryRange, BadRangesAndDefaultsOutsideAreBadDefault) {
    struct Case {
        const char* name;
        std::optional<year_month_day> dflt, min, max;
        const char* error;
    };
    const Case cases[] = {
        {"first after last",
         {},
         ymd(2027, 3, 10),
         ymd(2027, 1, 15),
         "bad range: the first day 3/10/2027 comes after the last 1/15/2027"},
        {"default before", ymd(2027, 1, 14), ymd(2027, 1, 15), ymd(2027, 3, 10),
         "bad default date: 1/14/2027 lies before the first allowed day 1/15/2027"},
        {"default after an open range",
         ymd(2027, 3, 11),
         {},
         ymd(2027, 3, 10),
         "bad default date: 3/11/2027 lies after the last allowed day 3/10/2027"},
        {"an end that is no day", {}, ymd(2027, 2, 30), {}, "bad range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        PickOptions o;
        o.minDate = c.min;
        o.maxDate = c.max;
        PickResult r = pickOn(rig.host, c.dflt, o);
        EXPECT_EQ(r.status, PickStatus::BadDefault);
        EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error);
        EXPECT_TRUE(rig.host.forms().empty()) << "no picker was opened";
    }
}

// The range reaches the picker: with no default, today outside starts on the nearest end, and
// OK hands it back.
TEST(LibraryRange, TodayOutsideStartsOnTheNearestEnd) {
    struct Case {
        std::optional<year_month_day> min, max;
        year_month_day chosen;
    };
    const Case cases[] = {
        {ymd(9000, 1, 1), {}, ymd(9000, 1, 1)},
        {{}, ymd(1900, 6, 30), ymd(1900, 6, 30)},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.script.key("O", host::kAlt);
        PickOptions o;
        o.minDate = c.min;
        o.maxDate = c.max;
        PickResult r = pickOn(rig.host, std::nullopt, o);
        ASSERT_EQ(r.status, PickStatus::Chosen) << r.error;
        EXPECT_EQ(*r.date, c.chosen);
    }
}

}  // namespace
}  // namespace daypick::testing
