// The week numbers before the calendar's rows (SetShowWeeks): each row's number is the ISO
// week of its Monday, from Sunday or from Monday; the form widens by the column only while it
// shows, the day columns and their headers moving together; a click on a number does nothing.
#include <array>
#include <string>

#include "picker_fixture.h"

namespace daypick::testing {
namespace {

std::array<std::string, 6> weeks(const Form& f) {
    std::array<std::string, 6> out;
    for (int r = 0; r < 6; ++r) {
        const Object& o = f.attach("txtWeek" + std::to_string(r + 1));
        out[static_cast<std::size_t>(r)] = o.shown() ? o.value() : "-";
    }
    return out;
}

struct WeeksCase {
    const char* name;
    int firstWeekday;
    Date date;
    std::array<std::string, 6> weeks;  // "-": the row is empty and its number hidden
};

const WeeksCase kWeeks[] = {
    {"SundayDecember2026", 0, Date::fromYMD(2026, 12, 28), {"49", "50", "51", "52", "53", "-"}},
    {"MondayDecember2026", 1, Date::fromYMD(2026, 12, 28), {"49", "50", "51", "52", "53", "-"}},
    {"SundayJanuary2027", 0, Date::fromYMD(2027, 1, 3), {"53", "1", "2", "3", "4", "5"}},
    {"MondayJanuary2027", 1, Date::fromYMD(2027, 1, 3), {"53", "1", "2", "3", "4", "-"}},
    {"SundayDecember2024", 0, Date::fromYMD(2024, 12, 30), {"49", "50", "51", "52", "1", "-"}},
    {"MondayDecember2024", 1, Date::fromYMD(2024, 12, 30), {"48", "49", "50", "51", "52", "1"}},
    {"SundayFebruary2015", 0, Date::fromYMD(2015, 2, 1), {"6", "7", "8", "9", "-", "-"}},
};

class GridWeeks : public PickerTest, public ::testing::WithParamInterface<WeeksCase> {};

TEST_P(GridWeeks, EachRowIsTheWeekOfItsMonday) {
    const WeeksCase& c = GetParam();
    firstWeekday = c.firstWeekday;
    showWeeks = true;
    Form& f = open(c.date);
    script.run();
    EXPECT_EQ(weeks(f), c.weeks);
    // A reader hears each shown number as a week.
    const std::string* said = f.readerNote("txtWeek2");
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(*said, "Week " + c.weeks[1]);
}

INSTANTIATE_TEST_SUITE_P(Weeks, GridWeeks, ::testing::ValuesIn(kWeeks),
                         [](const auto& info) { return std::string(info.param.name); });

// Without SetShowWeeks the column stays hidden and the form keeps its stored size.
TEST_F(PickerTest, WeeksHiddenAsStored) {
    Form& f = open(D(12, 28, 2026));
    script.run();
    for (int r = 1; r <= 6; ++r) EXPECT_FALSE(obj("txtWeek" + std::to_string(r)).shown()) << r;
    EXPECT_EQ(f.page()->rect().w, 2859);
    EXPECT_EQ(obj("Day1").pageRect().x, 105 + 90);
    EXPECT_EQ(f.readerNote("txtWeek1"), nullptr);
}

// The column opens at the left of the calendar: the page, the calendar box, the prompt and the
// date field widen by it, the days and their headers move right by it and stay in step, the
// buttons keep to the middle; off again, everything is back where it was stored.
TEST_F(PickerTest, WeekColumnWidensTheForm) {
    firstWeekday = 1;
    Form& f = open(D(12, 28, 2026));
    script.run();
    const host::Rect page = f.page()->rect(), box = obj("boxCal").rect(),
                     prompt = obj("txtPrompt").rect(), ok = obj("btnOk").rect(),
                     day = obj("Day1").pageRect(), mon = obj("txtMon").pageRect();
    picker.call("SetShowWeeks", {true});
    script.run();
    constexpr int kColumn = 358;
    EXPECT_EQ(f.page()->rect().w, page.w + kColumn);
    EXPECT_EQ(obj("boxCal").rect().w, box.w + kColumn);
    EXPECT_EQ(obj("txtPrompt").rect().w, prompt.w + kColumn);
    EXPECT_EQ(obj("btnOk").rect().x, ok.x + kColumn / 2);
    EXPECT_EQ(obj("Day1").pageRect().x, day.x + kColumn);
    EXPECT_EQ(obj("txtMon").pageRect().x, mon.x + kColumn);  // Monday's header over column 0
    const host::Rect week = obj("txtWeek5").pageRect();
    EXPECT_LE(week.x + week.w, obj("Day29").pageRect().x);
    EXPECT_EQ(week.y, obj("Day29").pageRect().y);
    EXPECT_EQ(val("txtWeek5"), "53");
    // The week may start on another day afterwards: the headers stay over their columns.
    picker.call("SetFirstWeekday", {0LL});
    script.run();
    EXPECT_EQ(obj("txtSun").pageRect().x, obj("Day1").pageRect().x);
    EXPECT_EQ(val("txtWeek1"), "49");
    picker.call("SetShowWeeks", {false});
    script.run();
    EXPECT_EQ(f.page()->rect(), page);
    EXPECT_EQ(obj("boxCal").rect(), box);
    EXPECT_EQ(obj("btnOk").rect(), ok);
    EXPECT_EQ(obj("Day1").pageRect(), day);
    EXPECT_FALSE(obj("txtWeek1").shown());
}

// The numbers follow the month shown, and clicks on them choose nothing and move nothing.
TEST_F(PickerTest, WeekNumbersFollowTheMonthAndTakeNoClick) {
    showWeeks = true;
    open(D(12, 28, 2026));
    script.key("VK_NEXT");
    script.run();
    EXPECT_EQ(val("txtWeek1"), "53");
    EXPECT_EQ(val("txtWeek2"), "1");
    EXPECT_EQ(val("txtWeek6"), "5");
    const std::string before = focus();
    script.click("txtWeek2");
    script.doubleClick("txtWeek3");
    script.run();
    EXPECT_EQ(focus(), before);
    EXPECT_EQ(returned(), "");
    EXPECT_TRUE(script.errors.empty());
    EXPECT_EQ(obj("fldDate").value(), strVal(D(1, 28, 2027)));
}

}  // namespace
}  // namespace daypick::testing
