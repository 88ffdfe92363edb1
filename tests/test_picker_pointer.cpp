// The pointer in the picker: the status-line help for the object under it and the banner when
// it leaves one, the double click that chooses a day, and the VCR buttons, which step once per
// press and look sunken while held.
#include <string>
#include <vector>

#include "picker_fixture.h"

namespace daypick::testing {
namespace {

using picker::kBanner;

// Page points (twips) on nothing but the page, on boxCal only, and on grpDays between cells.
constexpr int kPageX = 50, kPageY = 50;
constexpr int kBoxX = 150, kBoxY = 900;
constexpr int kGroupX = 540, kGroupY = 1400;

struct HelpCase {
    const char* object;
    const char* text;
};

const HelpCase kHelp[] = {
    {"bmpMthFwd", "Select the next month"},
    {"bmpMthBack", "Select the previous month"},
    {"bmpYrFwd", "Select the next year"},
    {"bmpYrBack", "Select the previous year"},
    {"btnOk", "Select the current date"},
    {"btnCancel", "Quit without selecting a date"},
    {"grpDays", "Use the mouse or cursor keys to change the day"},
    {"fldDate", "Enter a new date.  Use F2 or double click to mouse to edit date."},
};

class StatusHelp : public PickerTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(StatusHelp, ShownOnEntryBannerOnExit) {
    const HelpCase& c = GetParam();
    open(D(7, 9, 1993));
    script.pointAt(kPageX, kPageY);
    script.pointTo(c.object);
    script.run();
    EXPECT_EQ(host.status(), c.text);
    script.pointAt(kPageX, kPageY);
    script.run();
    EXPECT_EQ(host.status(), kBanner);
    EXPECT_EQ(script.statusHistory.back(), kBanner);
}

INSTANTIATE_TEST_SUITE_P(HelpTexts, StatusHelp, ::testing::ValuesIn(kHelp),
                         [](const auto& i) { return std::string(i.param.object); });

// Entering an object without a help text writes nothing to the status line.
struct QuietCase {
    const char* object;
    int fromX, fromY;  // a point in the object's container
};

const QuietCase kQuiet[] = {
    {"txtPrompt", kPageX, kPageY}, {"txtWed", kBoxX, kBoxY},    {"txtSun", kBoxX, kBoxY},
    {"txtMthYr", kBoxX, kBoxY},    {"Day19", kGroupX, kGroupY},
};

class QuietEntry : public PickerTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietEntry, LeavesTheStatusLine) {
    const QuietCase& c = GetParam();
    open(D(7, 9, 1993));
    script.pointAt(c.fromX, c.fromY);
    script.run();
    const std::vector<std::string> before = script.statusHistory;
    script.pointTo(c.object);
    script.run();
    ASSERT_EQ(host.hovered(), &obj(c.object));
    EXPECT_EQ(script.statusHistory, before);
}

INSTANTIATE_TEST_SUITE_P(NoHelpText, QuietEntry, ::testing::ValuesIn(kQuiet),
                         [](const auto& i) { return std::string(i.param.object); });

// Over the cells the group's help stays until the pointer leaves a cell for the next.
TEST_F(PickerTest, LeavingADayCellBringsTheBanner) {
    open(D(7, 9, 1993));
    script.pointAt(kGroupX, kGroupY);
    script.pointTo("Day15");
    script.run();
    EXPECT_EQ(host.status(), "Use the mouse or cursor keys to change the day");
    script.pointTo("Day16");
    script.run();
    EXPECT_EQ(host.status(), kBanner);
}

// Monday first, the cells hold other days; a click and a double click take the cell's own.
TEST_F(PickerTest, MondayFirstPointerTakesTheCellsDay) {
    firstWeekday = 1;
    open(D(7, 9, 1993));
    EXPECT_EQ(focus(), "Day12");
    script.click("Day13");
    script.run();
    EXPECT_EQ(val("fldDate"), "7/10/1993");
    script.doubleClick("Day19");
    script.run();
    EXPECT_EQ(returned(), "returned 7/16/1993");
    EXPECT_EQ(focus(), "Day19");
}

// The header under the third column is Wednesday's when Monday comes first, and its right
// button brings the credits; the one that stood there (Tuesday's) has moved away.
TEST_F(PickerTest, MondayFirstRightReleaseOverWednesday) {
    firstWeekday = 1;
    open(D(7, 9, 1993));
    const Rect box = obj("boxCal").rect();
    const Rect wed = obj("txtWed").rect();
    script.pointAt(box.x + wed.x + wed.w / 2, box.y + wed.y + wed.h / 2);
    script.run();
    EXPECT_EQ(host.hovered(), &obj("txtWed"));
    script.rightClick("txtTue");
    script.run();
    EXPECT_FALSE(obj("txtCredits").shown());
    script.rightClick("txtWed");
    script.run();
    EXPECT_TRUE(obj("txtCredits").shown());
    EXPECT_TRUE(obj("btnCalendar").shown());
}

// A double click on a day chooses it; on the date field, on an empty cell, or on a day while the
// date field holds no date (each press refused with its box, OK never pushed) it chooses
// nothing.
struct DoubleClickCase {
    const char* what;
    const char* target;
    bool blankDate;    // the date field emptied first
    const char* ends;  // what the pick returned, "" while it goes on
    const char* focus;
    bool fieldView;  // the focused field in view (editing its text)
    int boxes;       // "You cannot leave Date blank." boxes
};

const DoubleClickCase kDoubleClicks[] = {
    {"ADay", "Day19", false, "returned 7/15/1993", "Day19", false, 0},
    {"TheDateField", "fldDate", false, "", "fldDate", true, 0},
    {"AnEmptyCell", "Day2", false, "", "Day13", false, 0},
    {"ADayWithTheDateBlank", "Day19", true, "", "fldDate", false, 2},
};

class DoubleClick : public PickerTest, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClick, ChoosesOnlyADay) {
    const DoubleClickCase& c = GetParam();
    open(D(7, 9, 1993));
    if (c.blankDate) clearDate();
    script.doubleClick(c.target);
    script.run();
    EXPECT_EQ(returned(), c.ends);
    EXPECT_EQ(focus(), c.focus);
    EXPECT_EQ(host.fieldState(obj(c.focus)).view, c.fieldView);
    EXPECT_EQ(form().fieldView(), c.fieldView);
    EXPECT_EQ(boxes(), std::vector<std::string>(static_cast<std::size_t>(c.boxes),
                                                "info: Bad Date / You cannot leave Date blank."));
}

INSTANTIATE_TEST_SUITE_P(Targets, DoubleClick, ::testing::ValuesIn(kDoubleClicks),
                         [](const auto& i) { return std::string(i.param.what); });

struct VcrCase {
    const char* button;
    Date from;
    Date to;
};

const VcrCase kVcr[] = {
    {"bmpMthFwd", Date::fromYMD(1993, 1, 31), Date::fromYMD(1993, 2, 28)},
    {"bmpYrBack", Date::fromYMD(1996, 2, 29), Date::fromYMD(1995, 2, 28)},
    {"bmpMthBack", Date::fromYMD(2000, 3, 31), Date::fromYMD(2000, 2, 29)},
    {"bmpYrFwd", Date::fromYMD(2000, 12, 15), Date::fromYMD(2001, 12, 15)},
};

class Vcr : public PickerTest, public ::testing::WithParamInterface<VcrCase> {
  protected:
    void stepsOnPress(int first);
};

TEST_P(Vcr, StepsOnPressSunkenUntilRelease) {
    stepsOnPress(0);
}
TEST_P(Vcr, StepsOnPressSunkenUntilReleaseMondayFirst) {
    stepsOnPress(1);
}

void Vcr::stepsOnPress(int first) {
    const VcrCase& c = GetParam();
    firstWeekday = first;
    open(c.from);
    EXPECT_EQ(obj(c.button).frameStyle(), Outside3DFrame);
    script.press(c.button);
    script.run();
    EXPECT_EQ(obj(c.button).frameStyle(), Inside3DFrame);
    EXPECT_TRUE(showsMonthOf(c.to));
    script.release(c.button);
    script.run();
    EXPECT_EQ(obj(c.button).frameStyle(), Outside3DFrame);
    EXPECT_TRUE(showsMonthOf(c.to));  // the release makes no step
}

// The release lands elsewhere: the button that was pressed still gets it.
TEST_P(Vcr, ReleaseElsewhereRestoresTheFrame) {
    const VcrCase& c = GetParam();
    open(c.from);
    script.press(c.button);
    script.release("Day19");
    script.press(c.button);
    script.releaseAt(kPageX, kPageY);
    script.run();
    EXPECT_EQ(obj(c.button).frameStyle(), Outside3DFrame);
    EXPECT_EQ(returned(), "");
}

INSTANTIATE_TEST_SUITE_P(Buttons, Vcr, ::testing::ValuesIn(kVcr),
                         [](const auto& i) { return std::string(i.param.button); });

// Two quick clicks on a VCR button are two presses: two steps, no double click.
TEST_F(PickerTest, QuickClicksOnAVcrButtonStepTwice) {
    open(D(1, 31, 1993));
    script.doubleClick("bmpMthFwd");
    script.run();
    EXPECT_TRUE(showsMonthOf(D(3, 28, 1993)));
    EXPECT_EQ(returned(), "");
}

}  // namespace
}  // namespace daypick::testing
