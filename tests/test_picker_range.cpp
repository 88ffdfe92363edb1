// A range of allowed days set through SetRange: the days outside drawn dimmed in their places
// and out of the focus's and the pointer's reach, the steps kept inside (onto the nearest
// allowed day, or refused with a beep), typed dates outside refused, and OK only ever inside.
#include <string>
#include <vector>

#include "paint/painter.h"
#include "picker_fixture.h"

namespace daypick::testing {
namespace {

Date D(int m, int d, int y) {
    return Date::fromYMD(y, m, d);
}

class RangeTest : public PickerTest {
  protected:
    using PickerTest::D;
    // Opens DAYPICK, sets the range, then the defaults: the order every caller keeps.
    Form& openRanged(Date min, Date max, Date d) {
        picker.declare(picker::kSetRange, picker::setRangeSignature());
        EXPECT_TRUE(picker.open("DAYPICK")) << host.errorMessage();
        picker.call(picker::kSetRange, {min, max});
        picker.call(picker::kSetDefaults, {d, std::string("Select a date")});
        return form();
    }
    // The days of the shown month whose cells take the focus, as "10-20" runs.
    std::string enabledDays() {
        std::string out;
        int runStart = 0, last = 0;
        auto close = [&] {
            if (!runStart) return;
            out += (out.empty() ? "" : ",") + std::to_string(runStart);
            if (last != runStart) out += "-" + std::to_string(last);
            runStart = 0;
        };
        for (int n = 1; n <= 37; ++n) {
            const Object& c = obj(cell(n));
            if (c.value().empty()) continue;
            const int day = std::stoi(c.value());
            if (c.enabled()) {
                if (!runStart) runStart = day;
                last = day;
            } else {
                close();
            }
        }
        close();
        return out;
    }
};

// A range that starts and ends inside one month: the other days stay in their places (the
// grid's shape is today's), dimmed; the months around show none or all.
struct DimCase {
    const char* name;
    Date min, max, shown;
    const char* enabled;
};

const DimCase kDims[] = {
    {"InsideOneMonth", Date::fromYMD(2027, 1, 10), Date::fromYMD(2027, 1, 20),
     Date::fromYMD(2027, 1, 15), "10-20"},
    {"StartsInTheMonth", Date::fromYMD(2027, 1, 10), Date::fromYMD(2027, 5, 1),
     Date::fromYMD(2027, 1, 15), "10-31"},
    {"EndsInTheMonth", Date::fromYMD(2026, 11, 3), Date::fromYMD(2027, 1, 20),
     Date::fromYMD(2027, 1, 15), "1-20"},
    {"OnlyAFirstDay", Date::fromYMD(2027, 1, 31), Date{}, Date::fromYMD(2027, 1, 31), "31"},
    {"OnlyALastDay", Date{}, Date::fromYMD(2027, 1, 1), Date::fromYMD(2027, 1, 1), "1"},
    {"MonthInside", Date::fromYMD(2026, 12, 31), Date::fromYMD(2027, 2, 1),
     Date::fromYMD(2027, 1, 15), "1-31"},
};

class Dimmed : public RangeTest, public ::testing::WithParamInterface<DimCase> {};

TEST_P(Dimmed, OutsideDaysKeepTheirPlacesAndLoseTheFocus) {
    const DimCase& c = GetParam();
    openRanged(c.min, c.max, c.shown);
    EXPECT_TRUE(showsMonthOf(c.shown));
    EXPECT_EQ(enabledDays(), c.enabled);
    // Tab walks only the allowed days, then leaves the grid.
    std::vector<std::string> walked;
    for (int i = 0; i < 40 && focus() != "fldDate"; ++i) {
        walked.push_back(val(focus()));
        script.key("VK_TAB");
        script.run();
    }
    ASSERT_EQ(focus(), "fldDate");
    EXPECT_EQ(walked.front(), std::to_string(c.shown.day()));
    const bool endsHere =
        !c.max.isBlank() && c.max.month() == c.shown.month() && c.max.year() == c.shown.year();
    EXPECT_EQ(walked.back(), std::to_string(endsHere ? c.max.day() : daysInMonth(c.shown)))
        << "the walk ends on the last allowed day";
}

INSTANTIATE_TEST_SUITE_P(Ranges, Dimmed, ::testing::ValuesIn(kDims),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(RangeTest, NoRangeLeavesEveryDayEnabled) {
    open(D(7, 9, 1993));
    EXPECT_EQ(enabledDays(), "1-31");
}

// Steps by the keys and the VCR buttons at both ends of 1/15/2027 .. 3/10/2027 (and of
// 1/15/2027 .. 2/10/2028 for the years): inside as today, onto the nearest allowed day of
// the month reached, or refused with a beep where that month has none.
struct StepCase {
    const char* name;
    Date max;
    Date from;
    const char* key;  // a key name, or a VCR button's name
    Mods mods;
    Date to;
    int beeps;
};

const Date kMin = Date::fromYMD(2027, 1, 15);
const Date kMax = Date::fromYMD(2027, 3, 10);
const Date kMaxNextYear = Date::fromYMD(2028, 2, 10);

const StepCase kSteps[] = {
    {"PgUpInside", kMax, D(2, 20, 2027), "VK_PRIOR", {}, D(1, 20, 2027), 0},
    {"PgUpClampsToTheFirstDay", kMax, D(2, 10, 2027), "VK_PRIOR", {}, D(1, 15, 2027), 0},
    {"PgUpFromTheFirstMonthBeeps", kMax, D(1, 20, 2027), "VK_PRIOR", {}, D(1, 20, 2027), 1},
    {"PgDnClampsToTheLastDay", kMax, D(2, 20, 2027), "VK_NEXT", {}, D(3, 10, 2027), 0},
    {"PgDnFromTheLastMonthBeeps", kMax, D(3, 5, 2027), "VK_NEXT", {}, D(3, 5, 2027), 1},
    {"ShiftPgDnToAYearWithoutBeeps", kMax, D(2, 20, 2027), "VK_NEXT", kShift, D(2, 20, 2027), 1},
    {"CtrlPgUpToAYearWithoutBeeps", kMax, D(2, 20, 2027), "VK_PRIOR", kCtrl, D(2, 20, 2027), 1},
    {"ShiftPgDnClampsInTheNextYear", kMaxNextYear, D(2, 20, 2027), "VK_NEXT", kShift,
     D(2, 10, 2028), 0},
    {"CtrlPgUpClampsInTheYearBefore", kMaxNextYear, D(1, 10, 2028), "VK_PRIOR", kCtrl,
     D(1, 15, 2027), 0},
    {"MonthBackClamps", kMax, D(2, 10, 2027), "bmpMthBack", {}, D(1, 15, 2027), 0},
    {"MonthBackFromTheFirstMonthBeeps", kMax, D(1, 31, 2027), "bmpMthBack", {}, D(1, 31, 2027), 1},
    {"MonthForwardClamps", kMax, D(2, 28, 2027), "bmpMthFwd", {}, D(3, 10, 2027), 0},
    {"MonthForwardFromTheLastMonthBeeps", kMax, D(3, 1, 2027), "bmpMthFwd", {}, D(3, 1, 2027), 1},
    {"YearForwardClamps", kMaxNextYear, D(2, 20, 2027), "bmpYrFwd", {}, D(2, 10, 2028), 0},
    {"YearForwardToNoAllowedDayBeeps",
     kMaxNextYear,
     D(3, 1, 2027),
     "bmpYrFwd",
     {},
     D(3, 1, 2027),
     1},
    {"YearBackClamps", kMaxNextYear, D(1, 10, 2028), "bmpYrBack", {}, D(1, 15, 2027), 0},
    {"YearBackToNoAllowedDayBeeps", kMaxNextYear, D(2, 1, 2027), "bmpYrBack", {}, D(2, 1, 2027), 1},
};

class Steps : public RangeTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, StayInsideTheRange) {
    const StepCase& c = GetParam();
    openRanged(kMin, c.max, c.from);
    ASSERT_TRUE(showsMonthOf(c.from));
    const std::string key = c.key;
    if (key.rfind("VK_", 0) == 0) {
        script.key(key, c.mods);
    } else {
        script.press(key);
        script.release(key);
    }
    script.run();
    EXPECT_TRUE(showsMonthOf(c.to));
    EXPECT_EQ(script.beeps, c.beeps);
    EXPECT_TRUE(boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(AtBothEnds, Steps, ::testing::ValuesIn(kSteps),
                         [](const auto& i) { return std::string(i.param.name); });

// A default date outside the range starts on the nearest end.
TEST_F(RangeTest, ADefaultOutsideStartsOnTheNearestEnd) {
    openRanged(kMin, kMax, D(12, 25, 2026));
    EXPECT_TRUE(showsMonthOf(kMin));
    picker.close();
    openRanged(kMin, kMax, D(7, 4, 2030));
    EXPECT_TRUE(showsMonthOf(kMax));
}

TEST_F(RangeTest, AFirstDayAfterTheLastIsRefused) {
    picker.declare(picker::kSetRange, picker::setRangeSignature());
    ASSERT_TRUE(picker.open("DAYPICK"));
    EXPECT_THROW(picker.call(picker::kSetRange, {kMax, kMin}), HostError);
}

// A range set after the defaults brings the current date into it.
TEST_F(RangeTest, ARangeSetLateMovesTheDateIn) {
    picker.declare(picker::kSetRange, picker::setRangeSignature());
    open(D(7, 9, 1993));
    picker.call(picker::kSetRange, {kMin, kMax});
    EXPECT_TRUE(showsMonthOf(kMin));
    EXPECT_EQ(enabledDays(), "15-31");
}

// Dates typed into fldDate before, inside and after the range, committed with Enter or
// carried out of the field by a click on a day.
struct TypedCase {
    const char* name;
    const char* text;
    bool byClick;     // a click on the cell of the 20th, else Enter
    const char* box;  // "" for none
    const char* focus;
    const char* field;  // fldDate afterwards
};

const TypedCase kTyped[] = {
    {"BeforeByEnter", "1/14/2027", false,
     "stop: Problem With Date Field / The date must be between 1/15/2027 and 3/10/2027.", "fldDate",
     "1/14/2027"},
    {"InsideByEnter", "2/3/2027", false, "", "Day4", "2/3/2027"},
    {"AfterByEnter", "3/11/2027", false,
     "stop: Problem With Date Field / The date must be between 1/15/2027 and 3/10/2027.", "fldDate",
     "3/11/2027"},
    {"BeforeByClick", "12/31/2026", true,
     "info: Bad Date / The date must be between 1/15/2027 and 3/10/2027.", "fldDate", "12/31/2026"},
    {"InsideByClick", "1/16/2027", true, "", "Day25", "1/20/2027"},
    // The typed month joined to the clicked cell's number, while that day is allowed; else the
    // cell's own day, in the month the grid shows.
    {"InsideByClickInAnotherMonth", "2/3/2027", true, "", "Day25", "2/20/2027"},
    {"InsideByClickJoinedPastTheLastDay", "3/5/2027", true, "", "Day25", "1/20/2027"},
    {"AfterByClick", "3/20/2027", true,
     "info: Bad Date / The date must be between 1/15/2027 and 3/10/2027.", "fldDate", "3/20/2027"},
};

class Typed : public RangeTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(Typed, OutsideIsRefusedAndNothingMoves) {
    const TypedCase& c = GetParam();
    openRanged(kMin, kMax, D(1, 20, 2027));
    typeDate(c.text);
    if (c.byClick)
        script.click("Day25");  // January 2027: the 20th
    else
        script.key("VK_RETURN");
    script.run();
    std::vector<std::string> want;
    if (*c.box) want.push_back(c.box);
    EXPECT_EQ(boxes(), want);
    EXPECT_EQ(focus(), c.focus);
    EXPECT_EQ(val("fldDate"), c.field);
    EXPECT_EQ(val("txtMthYr"), std::string(*c.box || c.byClick ? "January" : "February") + " 2027")
        << "a refused date moves nothing";
}

INSTANTIATE_TEST_SUITE_P(BeforeInsideAfter, Typed, ::testing::ValuesIn(kTyped),
                         [](const auto& i) { return std::string(i.param.name); });

// One end alone names only that end.
TEST_F(RangeTest, AnOpenEndIsLeftOutOfTheMessage) {
    openRanged(kMin, Date{}, D(1, 20, 2027));
    typeDate("1/1/2027");
    script.key("VK_RETURN");
    script.run();
    picker.close();
    openRanged(Date{}, kMax, D(1, 20, 2027));
    typeDate("4/1/2027");
    script.key("VK_RETURN");
    script.run();
    EXPECT_EQ(boxes(),
              (std::vector<std::string>{
                  "stop: Problem With Date Field / The date must be on or after 1/15/2027.",
                  "stop: Problem With Date Field / The date must be on or before 3/10/2027.",
              }));
}

// A click or a double click on a dimmed day does nothing: no focus, no date, no answer.
TEST_F(RangeTest, APointerOnADimmedDayDoesNothing) {
    openRanged(kMin, kMax, D(1, 20, 2027));
    const std::string dimmed = cell(cellOf(D(1, 14, 2027)));
    ASSERT_FALSE(obj(dimmed).enabled());
    ASSERT_TRUE(obj(dimmed).shown());
    script.click(dimmed);
    script.run();
    EXPECT_EQ(focus(), cell(cellOf(D(1, 20, 2027))));
    EXPECT_EQ(val("fldDate"), "1/20/2027");
    script.doubleClick(dimmed);
    script.run();
    EXPECT_EQ(returned(), "");
    EXPECT_EQ(val("fldDate"), "1/20/2027");
    // An allowed day next to it still answers a double click.
    script.doubleClick(cell(cellOf(D(1, 15, 2027))));
    script.run();
    EXPECT_EQ(returned(), "returned 1/15/2027");
}

// OK with a date outside the range still in fldDate (typed, never committed) is refused.
TEST_F(RangeTest, OkNeverReturnsADayOutside) {
    openRanged(kMin, kMax, D(1, 20, 2027));
    typeDate("3/11/2027");
    script.click("btnOk");
    script.run();
    EXPECT_EQ(returned(), "");
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "stop: Problem With Date Field / The date must be between 1/15/2027 "
                           "and 3/10/2027."}));
}

// In the window a dimmed day's number is grey where an allowed day's is black; the cell's
// frame is the same.
TEST_F(RangeTest, DimmedDaysArePaintedGrey) {
    openRanged(D(1, 10, 2027), D(1, 20, 2027), D(1, 15, 2027));
    static Painter painter(96);
    Canvas c;
    painter.paintPage(form().root(), form().focus(), c);
    auto ink = [&](int day, Color color) {
        const Rect r = obj(cell(cellOf(D(1, day, 2027)))).pageRect();
        int n = 0;
        // Inside the cell's one-pixel frame.
        for (int y = (r.y + 7) / 15 + 1; y < (r.y + r.h + 7) / 15 - 1; ++y)
            for (int x = (r.x + 7) / 15 + 1; x < (r.x + r.w + 7) / 15 - 1; ++x)
                n += c.at(x, y) == color;
        return n;
    };
    const Color kBlack{0, 0, 0}, kGreyText{128, 128, 128};
    for (int day : {1, 9, 21, 31}) {
        EXPECT_EQ(ink(day, kBlack), 0) << "the dimmed " << day;
        EXPECT_GT(ink(day, kGreyText), 5) << "the dimmed " << day;
    }
    for (int day : {10, 14, 20}) {
        EXPECT_GT(ink(day, kBlack), 5) << "the allowed " << day;
        EXPECT_EQ(ink(day, kGreyText), 0) << "the allowed " << day;
    }
}

}  // namespace
}  // namespace daypick::testing
