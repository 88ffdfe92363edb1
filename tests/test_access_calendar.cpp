// The calendar the accessible tree reads from a form: found by the meanings the layout
// declares, never by the objects' names, so that a plug-in form's group of fields called
// Day1.. stays fields, and a form that declares a calendar under other names is one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/calendar_parts.h"
#include "host/desktop_texts.h"
#include "host/layout.h"

namespace {

using namespace daypick::host;
using daypick::access::CalendarParts;
using daypick::access::calendarParts;
using daypick::access::dayCellName;
using daypick::access::stepOf;

const std::string kPicker = DAYPICK_SOURCE_DIR "/picker";

std::string object(const std::string& cls, const std::string& name, const std::string& more = "") {
    return R"({"class": ")" + cls + R"(", "name": ")" + name + R"(", "width": 300, "height": 300)" +
           (more.empty() ? "" : ", " + more) + "}";
}

Layout layoutOf(const std::vector<std::string>& objects) {
    std::string children;
    for (const std::string& o : objects) children += (children.empty() ? "" : ", ") + o;
    return parseLayout(R"({"form": "PLUG", "name": "frmPlug", "title": "Plug-in", "page":
        {"class": "Page", "width": 9000, "height": 9000, "children": [)" +
                           children + "]}}",
                       "PLUG.json", kPicker);
}

std::vector<std::string> names(const std::vector<const Object*>& objects) {
    std::vector<std::string> out;
    for (const Object* o : objects) out.push_back(o ? o->name() : "(none)");
    return out;
}

std::vector<std::string> numbered(const std::string& stem, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

TEST(AccessCalendar, ThePickersDeclaredCalendar) {
    const Layout l = readLayout(kPicker + "/DAYPICK.json");
    const CalendarParts p = calendarParts(*l.root);
    ASSERT_NE(p.grid, nullptr);
    EXPECT_EQ(p.grid->name(), "grpDays");
    EXPECT_EQ(names(p.cells), numbered("Day", 1, 37));
    EXPECT_EQ(names({p.headers.begin(), p.headers.end()}),
              (std::vector<std::string>{"txtSun", "txtMon", "txtTue", "txtWed", "txtThu", "txtFri",
                                        "txtSat"}));
    EXPECT_EQ(names(p.rowHeaders), numbered("txtWeek", 1, 6));
    ASSERT_NE(p.caption, nullptr);
    EXPECT_EQ(p.caption->name(), "txtMthYr");
    ASSERT_NE(p.prompt, nullptr);
    EXPECT_EQ(p.prompt->name(), "txtPrompt");
    const Object& box = *p.grid->parent();
    std::vector<std::pair<std::string, int>> steps;
    for (const auto& ch : box.children())
        if (stepOf(*ch) >= 0) steps.emplace_back(ch->name(), stepOf(*ch));
    EXPECT_EQ(steps, (std::vector<std::pair<std::string, int>>{
                         {"bmpYrBack", 0}, {"bmpMthBack", 1}, {"bmpMthFwd", 2}, {"bmpYrFwd", 3}}));
}

// The picker's names without its declarations: nothing of a calendar.
TEST(AccessCalendar, APlugInFormsDayFieldsAreNoCalendar) {
    std::string days;
    for (const std::string& n : numbered("Day", 1, 9))
        days += (days.empty() ? "" : ", ") + object("Field", n);
    const Layout l = layoutOf({object("Group", "grpDays", R"("children": [)" + days + "]"),
                               object("Text", "txtSun"), object("Text", "txtWeek1"),
                               object("Text", "txtMthYr"), object("Text", "txtPrompt"),
                               object("Bitmap", "bmpYrBack", R"("bitmap": "bmpYrBack.bmp")")});
    const CalendarParts p = calendarParts(*l.root);
    EXPECT_EQ(p.grid, nullptr);
    EXPECT_TRUE(p.cells.empty());
    for (const Object* h : p.headers) EXPECT_EQ(h, nullptr);
    EXPECT_TRUE(p.rowHeaders.empty());
    EXPECT_EQ(p.caption, nullptr);
    EXPECT_EQ(p.prompt, nullptr);
    for (const auto& ch : l.root->children().at(0)->children())
        EXPECT_EQ(stepOf(*ch), -1) << ch->name();
}

// A calendar declared under other names: its cells in their order and no more than six rows of
// seven, its headers by the weekdays they declare whatever their order, the first calendar
// only, and no cell from outside it.
TEST(AccessCalendar, DeclaredRolesMakeACalendarWhateverTheNames) {
    std::string cells;
    for (const std::string& n : numbered("c", 1, 43))
        cells += (cells.empty() ? "" : ", ") + object("Field", n, R"("role": "dayCell")");
    std::vector<std::string> objects = {
        object("Field", "stray", R"("role": "dayCell")"),
        object("Group", "month", R"("role": "calendar", "children": [)" + cells + "]"),
        object("Group", "other",
               R"("role": "calendar", "children": [)" +
                   object("Field", "o1", R"("role": "dayCell")") + "]"),
        object("Text", "title", R"("role": "caption")"),
        object("Text", "ask", R"("role": "prompt")"),
        object("Bitmap", "left",
               R"("bitmap": "bmpMthFwd.bmp", "role": "step", "step": "monthBack")"),
    };
    for (int w : {3, 0, 6, 1, 5, 2, 4})
        objects.push_back(object("Text", "wd" + std::to_string(w),
                                 R"("role": "columnHeader", "weekday": )" + std::to_string(w)));
    for (int r = 1; r <= 7; ++r)
        objects.push_back(object("Text", "wk" + std::to_string(r), R"("role": "rowHeader")"));
    const Layout l = layoutOf(objects);
    const CalendarParts p = calendarParts(*l.root);
    ASSERT_NE(p.grid, nullptr);
    EXPECT_EQ(p.grid->name(), "month");
    EXPECT_EQ(names(p.cells), numbered("c", 1, 42));
    EXPECT_EQ(names({p.headers.begin(), p.headers.end()}),
              (std::vector<std::string>{"wd0", "wd1", "wd2", "wd3", "wd4", "wd5", "wd6"}));
    EXPECT_EQ(names(p.rowHeaders), numbered("wk", 1, 6));
    EXPECT_EQ(p.caption->name(), "title");
    EXPECT_EQ(p.prompt->name(), "ask");
    // The step is the declared one, not its picture's.
    EXPECT_EQ(stepOf(*l.root->children().at(0)->children().at(5)), 1);
}

// A cell is named by the date the form set on it, not by its text or any caption.
TEST(AccessCalendar, DayCellsAreNamedByTheirDates) {
    const Layout l = layoutOf({object("Field", "c", R"("role": "dayCell", "text": "25")")});
    Object& cell = *l.root->children().at(0)->children().at(0);
    const std::string pattern = storedDesktopTexts().longDate;
    EXPECT_EQ(dayCellName(cell, pattern), "25");  // no date set: its text
    cell.setDate(Date::fromYMD(1994, 12, 25));
    EXPECT_EQ(dayCellName(cell, pattern), longDateName(pattern, 1994, 12, 25));
    EXPECT_NE(dayCellName(cell, pattern).find("1994"), std::string::npos);
    cell.setDate(Date::fromYMD(2031, 7, 4));  // the date, whatever the text says
    EXPECT_EQ(dayCellName(cell, pattern), longDateName(pattern, 2031, 7, 4));
    cell.setVisible(false);
    EXPECT_EQ(dayCellName(cell, pattern), "");
    cell.setVisible(true);
    cell.setValue("");
    EXPECT_EQ(dayCellName(cell, pattern), "");
}

}  // namespace
