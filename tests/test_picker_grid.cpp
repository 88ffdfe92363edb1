// The picker's month grid: the days drawn into the 37 cells with the empty ones hidden, the
// caption, moves between cells within the shown month, PgUp and PgDn stepping by a month or a
// year with the day clamped, and the arrival on fldDate that only notes its value.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "picker_fixture.h"

namespace daypick::testing {
namespace {

struct DrawCase {
    const char* name;
    Date date;
    int firstCell;  // the cell of the 1st
    int lastCell;   // the cell of the month's last day
    const char* caption;
    std::vector<int> hidden;
    int first = 0;  // the first column's weekday, 0 Sunday
};

const DrawCase kDraws[] = {
    {"July1993", Date::fromYMD(1993, 7, 9), 5, 35, "July 1993", {1, 2, 3, 4, 36, 37}},
    {"May1993", Date::fromYMD(1993, 5, 15), 7, 37, "May 1993", {1, 2, 3, 4, 5, 6}},
    {"February1998",
     Date::fromYMD(1998, 2, 3),
     1,
     28,
     "February 1998",
     {29, 30, 31, 32, 33, 34, 35, 36, 37}},
};

class GridDraw : public PickerTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(GridDraw, CellsCaptionAndHiddenCells) {
    const DrawCase& c = GetParam();
    firstWeekday = c.first;
    open(c.date);
    EXPECT_EQ(val("txtMthYr"), c.caption);
    for (int n = 1; n <= 37; ++n) {
        SCOPED_TRACE(cell(n));
        const bool holds = n >= c.firstCell && n <= c.lastCell;
        EXPECT_EQ(val(cell(n)), holds ? std::to_string(n - c.firstCell + 1) : "");
        const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), n) != c.hidden.end();
        EXPECT_EQ(obj(cell(n)).shown(), !hidden);
    }
    EXPECT_TRUE(showsMonthOf(c.date));
}

INSTANTIATE_TEST_SUITE_P(Months, GridDraw, ::testing::ValuesIn(kDraws),
                         [](const auto& i) { return std::string(i.param.name); });

// Monday first: a month that starts on a Sunday begins in the last column, one that starts
// on a Saturday in the one before; 37 cells still hold the longest.
const DrawCase kMondayDraws[] = {
    {"February1998",
     Date::fromYMD(1998, 2, 3),
     7,
     34,
     "February 1998",
     {1, 2, 3, 4, 5, 6, 35, 36, 37},
     1},
    {"May1993", Date::fromYMD(1993, 5, 15), 6, 36, "May 1993", {1, 2, 3, 4, 5, 37}, 1},
    {"November1993",
     Date::fromYMD(1993, 11, 30),
     1,
     30,
     "November 1993",
     {31, 32, 33, 34, 35, 36, 37},
     1},
    {"August1993", Date::fromYMD(1993, 8, 31), 7, 37, "August 1993", {1, 2, 3, 4, 5, 6}, 1},
};

INSTANTIATE_TEST_SUITE_P(MondayFirst, GridDraw, ::testing::ValuesIn(kMondayDraws),
                         [](const auto& i) { return std::string(i.param.name); });

// The headers stand over their weekdays' columns: Monday's over the first, Sunday's over the
// last; each keeps its name and row.
TEST_F(PickerTest, MondayFirstMovesTheHeaders) {
    const char* const order[] = {"txtSun", "txtMon", "txtTue", "txtWed",
                                 "txtThu", "txtFri", "txtSat"};
    std::vector<int> stored;
    ASSERT_TRUE(picker.open("DAYPICK"));
    for (const char* h : order) stored.push_back(obj(h).rect().x);
    picker.close();
    firstWeekday = 1;
    open(D(7, 9, 1993));
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(order[day]);
        EXPECT_EQ(obj(order[day]).rect().x, stored[(day + 6) % 7]);
        EXPECT_EQ(obj(order[day]).rect().y, obj("txtSun").rect().y);
    }
    EXPECT_EQ(val("txtMon"), "M");
    EXPECT_EQ(val("txtWed"), "W");
}

// A first weekday handed over after the month is drawn redraws it, the day kept.
TEST_F(PickerTest, FirstWeekdayAfterTheDefaultsRedraws) {
    open(D(7, 9, 1993));
    picker.call("SetFirstWeekday", {6LL});
    script.run();
    firstWeekday = 6;
    EXPECT_TRUE(showsMonthOf(D(7, 9, 1993)));
    EXPECT_EQ(focus(), "Day14");  // Thursday the 1st in the sixth column
    picker.call("SetFirstWeekday", {0LL});
    firstWeekday = 0;
    EXPECT_TRUE(showsMonthOf(D(7, 9, 1993)));
}

TEST_F(PickerTest, MayToJuneShowsAndHidesTheRightCells) {
    open(D(5, 15, 1993));
    script.key("VK_NEXT");
    script.run();
    for (int n : {1, 2, 33, 34, 35, 36, 37}) EXPECT_FALSE(obj(cell(n)).shown()) << cell(n);
    for (int n : {3, 4, 5, 6, 32}) EXPECT_TRUE(obj(cell(n)).shown()) << cell(n);
    EXPECT_EQ(val("Day3"), "1");
    EXPECT_TRUE(showsMonthOf(D(6, 15, 1993)));
}

// Moving between cells by any means changes the day within the shown month only.
struct MoveCase {
    const char* name;
    std::function<void(ScriptBackend&)> step;
};

const MoveCase kMoves[] = {
    {"Right", [](ScriptBackend& s) { s.key("VK_RIGHT"); }},
    {"Tab", [](ScriptBackend& s) { s.key("VK_TAB"); }},
    {"Click", [](ScriptBackend& s) { s.click("Day13"); }},
};

class GridMove : public PickerTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GridMove, Day12ToDay13MovesTheDayOnly) {
    open(D(7, 8, 1993));
    ASSERT_EQ(focus(), "Day12");
    const std::string before = grid();
    GetParam().step(script);
    script.run();
    EXPECT_EQ(focus(), "Day13");
    EXPECT_EQ(val("fldDate"), "7/9/1993");
    EXPECT_EQ(val("txtMthYr"), "July 1993");
    EXPECT_EQ(grid(), before);
    EXPECT_TRUE(showsMonthOf(D(7, 9, 1993)));
}

INSTANTIATE_TEST_SUITE_P(ByKeyAndPointer, GridMove, ::testing::ValuesIn(kMoves),
                         [](const auto& i) { return std::string(i.param.name); });

struct StepCase {
    const char* name;
    Date from;
    const char* key;
    Mods mods;
    Date to;
};

const StepCase kSteps[] = {
    {"PgDn", Date::fromYMD(1993, 7, 9), "VK_NEXT", {}, Date::fromYMD(1993, 8, 9)},
    {"ShiftPgDn", Date::fromYMD(1993, 7, 9), "VK_NEXT", kShift, Date::fromYMD(1994, 7, 9)},
    {"CtrlPgDn", Date::fromYMD(1993, 7, 9), "VK_NEXT", kCtrl, Date::fromYMD(1994, 7, 9)},
    {"PgUp", Date::fromYMD(1993, 7, 9), "VK_PRIOR", {}, Date::fromYMD(1993, 6, 9)},
    {"ShiftPgUp", Date::fromYMD(1993, 7, 9), "VK_PRIOR", kShift, Date::fromYMD(1992, 7, 9)},
    {"CtrlPgUp", Date::fromYMD(1993, 7, 9), "VK_PRIOR", kCtrl, Date::fromYMD(1992, 7, 9)},
    {"PgDnClampsMay31", Date::fromYMD(1993, 5, 31), "VK_NEXT", {}, Date::fromYMD(1993, 6, 30)},
    {"PgUpClampsMarch31", Date::fromYMD(2000, 3, 31), "VK_PRIOR", {}, Date::fromYMD(2000, 2, 29)},
    {"PgDnIntoJanuary", Date::fromYMD(2000, 12, 15), "VK_NEXT", {}, Date::fromYMD(2001, 1, 15)},
    {"PgUpIntoDecember", Date::fromYMD(2001, 1, 15), "VK_PRIOR", {}, Date::fromYMD(2000, 12, 15)},
    {"ShiftPgDnClampsLeapDay", Date::fromYMD(1996, 2, 29), "VK_NEXT", kShift,
     Date::fromYMD(1997, 2, 28)},
    {"CtrlPgUpClampsLeapDay", Date::fromYMD(1996, 2, 29), "VK_PRIOR", kCtrl,
     Date::fromYMD(1995, 2, 28)},
    {"PgDnClamps1900", Date::fromYMD(1900, 1, 31), "VK_NEXT", {}, Date::fromYMD(1900, 2, 28)},
    {"PgDnClamps2000", Date::fromYMD(2000, 1, 31), "VK_NEXT", {}, Date::fromYMD(2000, 2, 29)},
    {"PgUpClamps2100", Date::fromYMD(2100, 3, 31), "VK_PRIOR", {}, Date::fromYMD(2100, 2, 28)},
    {"ShiftPgDnFromLeapDay2000", Date::fromYMD(2000, 2, 29), "VK_NEXT", kShift,
     Date::fromYMD(2001, 2, 28)},
    {"CtrlPgUpFrom1901", Date::fromYMD(1901, 2, 28), "VK_PRIOR", kCtrl, Date::fromYMD(1900, 2, 28)},
};

class GridStep : public PickerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(GridStep, RedrawsTheNewMonthOnTheNewDay) {
    const StepCase& c = GetParam();
    open(c.from);
    script.key(c.key, c.mods);
    script.run();
    EXPECT_TRUE(showsMonthOf(c.to));
    EXPECT_EQ(script.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(PageKeys, GridStep, ::testing::ValuesIn(kSteps),
                         [](const auto& i) { return std::string(i.param.name); });

// A month change by a key reaches the screen in one frame: the host holds screen updates over the
// whole redraw, the date field with it, so the 37 cells and the caption do not flicker one by one.
// From 7/9/1993; `typed` (nullptr: none) is put into fldDate first.
struct RepaintCase {
    const char* name;
    const char* typed;
    const char* key;
    Mods mods;
    Date shows;
};

const RepaintCase kRepaints[] = {
    {"PgDn", nullptr, "VK_NEXT", {}, Date::fromYMD(1993, 8, 9)},
    {"PgUp", nullptr, "VK_PRIOR", {}, Date::fromYMD(1993, 6, 9)},
    {"ShiftPgUp", nullptr, "VK_PRIOR", kShift, Date::fromYMD(1992, 7, 9)},
    {"CtrlPgDn", nullptr, "VK_NEXT", kCtrl, Date::fromYMD(1994, 7, 9)},
    {"EnterInFldDate", "12/25/1994", "VK_RETURN", {}, Date::fromYMD(1994, 12, 25)},
    {"TabInFldDate", "2/3/1998", "VK_TAB", {}, Date::fromYMD(1998, 2, 3)},
};

class Repaint : public PickerTest, public ::testing::WithParamInterface<RepaintCase> {};

// The month change reaches the screen whole in one frame: no frame shows half a month.
TEST_P(Repaint, OncePerMonthChange) {
    const RepaintCase& c = GetParam();
    open(D(7, 9, 1993));
    if (c.typed) typeDate(c.typed);
    script.run();
    const std::string before = script.screenText();
    script.frames.clear();
    script.key(c.key, c.mods);
    script.run();
    EXPECT_TRUE(showsMonthOf(c.shows));
    ASSERT_EQ(script.frames.size(), 1u);
    EXPECT_NE(script.frames[0], before);
    EXPECT_EQ(script.frames[0], script.screenText());
}

INSTANTIATE_TEST_SUITE_P(Keys, Repaint, ::testing::ValuesIn(kRepaints),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PickerTest, May31PgDnLandsOnJune30InDay32) {
    open(D(5, 31, 1993));
    ASSERT_EQ(focus(), "Day37");
    script.key("VK_NEXT");
    script.run();
    EXPECT_EQ(focus(), "Day32");
    EXPECT_EQ(val("Day32"), "30");
    EXPECT_EQ(val("fldDate"), "6/30/1993");
}

// The clamp works from the day stepped, not from a day lowered earlier.
TEST_F(PickerTest, ALoweredDayIsNotRaisedAgain) {
    open(D(1, 31, 2001));
    script.key("VK_NEXT");
    script.key("VK_NEXT");
    script.run();
    EXPECT_TRUE(showsMonthOf(D(3, 28, 2001)));
}

// A walk over months and years by keys and VCR buttons, starting on a 31st so that the day
// is lowered and kept lowered: after every redraw the grid shows the date the step rules give.
TEST_F(PickerTest, GridHoldsTogetherAfterEveryRedraw) {
    namespace chr = std::chrono;
    auto stepped = [](chr::year_month_day d, int months) {
        const chr::year_month ym = chr::year_month{d.year(), d.month()} + chr::months{months};
        const chr::day last =
            chr::year_month_day_last{ym.year(), chr::month_day_last{ym.month()}}.day();
        return chr::year_month_day{ym.year(), ym.month(), std::min(d.day(), last)};
    };
    struct Step {
        std::function<void(ScriptBackend&)> act;
        int months;
    };
    const Step steps[] = {
        {[](ScriptBackend& s) { s.key("VK_NEXT"); }, 1},
        {[](ScriptBackend& s) { s.key("VK_NEXT", kShift); }, 12},
        {[](ScriptBackend& s) { s.key("VK_PRIOR"); }, -1},
        {[](ScriptBackend& s) { s.click("bmpMthFwd"); }, 1},
        {[](ScriptBackend& s) { s.click("bmpYrBack"); }, -12},
        {[](ScriptBackend& s) { s.key("VK_PRIOR", kCtrl); }, -12},
        {[](ScriptBackend& s) { s.click("bmpYrFwd"); }, 12},
        {[](ScriptBackend& s) { s.click("bmpMthBack"); }, -1},
    };
    chr::year_month_day want{chr::year{1996}, chr::month{1}, chr::day{31}};
    open(D(1, 31, 1996));
    for (int i = 0; i < 48; ++i) {
        const Step& st = steps[(i * 3) % 8];
        st.act(script);
        script.run();
        want = stepped(want, st.months);
        const Date d =
            Date::fromYMD(int(want.year()), unsigned(want.month()), unsigned(want.day()));
        ASSERT_TRUE(showsMonthOf(d)) << "after step " << i;
    }
}

// Arriving on fldDate changes nothing shown. Here the grid shows July 1993 while the date
// lies in December 1994 (a click left fldDate with a typed date); a commit of the unchanged
// field then brings the grid to December 1994.
TEST_F(PickerTest, ArrivalOnFldDateOnlyNotesItsValue) {
    open(D(7, 9, 1993));
    typeDate("12/25/1994");
    script.click("Day19");
    script.run();
    ASSERT_EQ(val("fldDate"), "12/15/1994");
    ASSERT_EQ(val("txtMthYr"), "July 1993");

    const std::string before = grid();
    script.key("A", kAlt);
    script.run();
    EXPECT_EQ(focus(), "fldDate");
    EXPECT_EQ(val("fldDate"), "12/15/1994");
    EXPECT_EQ(val("txtMthYr"), "July 1993");
    EXPECT_EQ(grid(), before);

    script.key("VK_TAB");
    script.run();
    EXPECT_TRUE(showsMonthOf(D(12, 15, 1994)));
}

}  // namespace
}  // namespace daypick::testing
