// The picker's outer protocol: the credits panel until SetDefaults and again on a right
// release over the Wed header, the blank defaults, the results of OK and Cancel, the failed
// edit mode, and the hot-key and month-name tables. The help texts are checked verbatim
// where they are shown, in the pointer suite.
#include <string>
#include <vector>

#include "picker_fixture.h"

namespace daypick::testing {
namespace {

using picker::kBanner;

TEST_F(PickerTest, CreditsCoverTheCalendarUntilSetDefaults) {
    ASSERT_TRUE(picker.open("DAYPICK")) << host.errorMessage();
    EXPECT_TRUE(obj("txtCredits").shown());
    EXPECT_FALSE(obj("btnCalendar").visible());
    EXPECT_FALSE(obj("btnCalendar").shown());
    EXPECT_EQ(val("txtPrompt"), "Please wait...");
    EXPECT_EQ(focus(), "fldDate");
    EXPECT_EQ(host.status(), kBanner);
    // Nothing drawn yet: the stored month is still there.
    EXPECT_EQ(val("txtMthYr"), "January 1909");
    EXPECT_EQ(val("fldDate"), "");

    picker.call("SetDefaults", {D(7, 9, 1993), std::string("Pick one")});
    EXPECT_FALSE(obj("txtCredits").shown());
    EXPECT_TRUE(obj("btnCalendar").visible());  // its own visibility, inside the hidden panel
    EXPECT_FALSE(obj("btnCalendar").shown());
    EXPECT_EQ(val("txtPrompt"), "Pick one");
    EXPECT_TRUE(showsMonthOf(D(7, 9, 1993)));
}

TEST_F(PickerTest, RightReleaseOverWedBringsTheCreditsBack) {
    open(D(7, 9, 1993));
    script.rightClick("txtWed");
    script.run();
    EXPECT_TRUE(obj("txtCredits").shown());
    EXPECT_TRUE(obj("btnCalendar").shown());
    // The panel covers the calendar: a click there reaches the panel, not a day cell.
    script.click("Day19");
    script.run();
    EXPECT_EQ(focus(), "Day13");

    script.click("btnCalendar");
    script.run();
    EXPECT_FALSE(obj("txtCredits").shown());
    EXPECT_FALSE(obj("btnCalendar").shown());
    EXPECT_TRUE(showsMonthOf(D(7, 9, 1993)));
    EXPECT_EQ(returned(), "");
}

TEST_F(PickerTest, RightReleaseOverOtherHeadersDoesNothing) {
    open(D(7, 9, 1993));
    for (const char* header : {"txtSun", "txtMon", "txtTue", "txtThu", "txtFri", "txtSat"}) {
        script.rightClick(header);
        script.run();
        EXPECT_FALSE(obj("txtCredits").shown()) << header;
    }
    script.rightClick("Day19");
    script.run();
    EXPECT_FALSE(obj("txtCredits").shown());
}

// A blank date means today and a blank prompt "Select a date"; any other prompt is shown as
// it is.
struct DefaultsCase {
    const char* name;
    bool blankDate;
    const char* prompt;
    const char* shown;
};

const DefaultsCase kDefaults[] = {
    {"BlankBoth", true, "", "Select a date"},
    {"BlankDateOnly", true, "When is it?", "When is it?"},
    {"BlankPromptOnly", false, "", "Select a date"},
    {"PromptWithBlanks", false, "  spaced  ", "  spaced  "},
};

class Defaults : public PickerTest, public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(Defaults, FillTheBlanks) {
    const DefaultsCase& c = GetParam();
    const Date given = c.blankDate ? Date{} : D(2, 3, 1998);
    const Date before = today();
    open(given, c.prompt);
    const Date expected = c.blankDate ? today() : given;
    ASSERT_TRUE(!c.blankDate || before == expected) << "the day changed during the test";
    EXPECT_TRUE(showsMonthOf(expected));
    EXPECT_EQ(val("txtPrompt"), c.shown);
    script.key("O", kAlt);
    script.run();
    EXPECT_EQ(returned(), "returned " + strVal(expected));
}

INSTANTIATE_TEST_SUITE_P(SetDefaults, Defaults, ::testing::ValuesIn(kDefaults),
                         [](const auto& i) { return std::string(i.param.name); });

// OK returns the date the user is on; Cancel the blank date, wherever the user went.
struct ResultCase {
    const char* name;
    std::vector<std::string> moves;  // key names
    bool cancel;
    const char* result;
};

const ResultCase kResults[] = {
    {"OkAtOnce", {}, false, "returned 7/9/1993"},
    {"OkAfterMoves", {"VK_RIGHT", "VK_NEXT", "VK_DOWN"}, false, "returned 8/17/1993"},
    {"CancelAtOnce", {}, true, "returned "},
    {"CancelAfterMoves", {"VK_RIGHT", "VK_NEXT", "VK_DOWN"}, true, "returned "},
};

class Result : public PickerTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(Result, ByClickAndByHotKey) {
    const ResultCase& c = GetParam();
    for (bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "click" : "hot key");
        open(D(7, 9, 1993));
        for (const std::string& k : c.moves) script.key(k);
        if (byClick)
            script.click(c.cancel ? "btnCancel" : "btnOk");
        else
            script.key(c.cancel ? "C" : "O", kAlt);
        script.run();
        EXPECT_EQ(returned(), c.result);
        EXPECT_TRUE(picker.isOpen());  // the caller closes it
        EXPECT_TRUE(script.messages.empty());
        picker.close();
    }
}

INSTANTIATE_TEST_SUITE_P(OkAndCancel, Result, ::testing::ValuesIn(kResults),
                         [](const auto& i) { return std::string(i.param.name); });

// After Cancel there is no current date; a step then has nothing to start from and does
// nothing.
TEST_F(PickerTest, NoStepFromTheBlankDateAfterCancel) {
    open(D(7, 9, 1993));
    script.key("C", kAlt);
    script.run();
    ASSERT_EQ(returned(), "returned ");
    const std::string before = grid();
    script.key("VK_NEXT");
    script.key("VK_PRIOR", kShift);
    script.click("bmpMthFwd");
    script.click("bmpYrBack");
    script.run();
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(val("txtMthYr"), "July 1993");
    EXPECT_TRUE(script.messages.empty());
}

// wait() hands the caller what OK passed, and then the caller closes the picker.
TEST_F(PickerTest, WaitReturnsTheChosenDate) {
    open(D(7, 9, 1993));
    script.key("VK_NEXT");
    script.doubleClick("Day19");  // the cell of 8/19/1993 in August 1993
    const Value v = picker.wait();
    EXPECT_EQ(asString(v), "8/19/1993");
    picker.close();
    EXPECT_FALSE(picker.isOpen());
}

TEST_F(PickerTest, FailedEditModeStopsTheOpen) {
    host.settings().failEditMode = true;
    EXPECT_FALSE(picker.open("DAYPICK"));
    EXPECT_EQ(boxes(),
              std::vector<std::string>{"stop: Cannot Continue! / Unable to edit calendar window"});
    EXPECT_EQ(script.statusHistory, std::vector<std::string>{kBanner});
    EXPECT_EQ(picker.form(), nullptr);
    EXPECT_EQ(host.activeForm(), nullptr);
    EXPECT_EQ(host.mouseShape(), MouseShape::Arrow);
}

TEST_F(PickerTest, WaitPointerWhileOpening) {
    open(D(7, 9, 1993));
    EXPECT_EQ(script.shapes, (std::vector<MouseShape>{MouseShape::Wait, MouseShape::Arrow}));
}

// The hot-key table: each letter reaches its object and no other letter does.
TEST_F(PickerTest, HotKeyTableHoldsExactlyAOC) {
    open(D(7, 9, 1993));
    int beeps = 0;
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (c == 'O' || c == 'C' || c == 'F' || c == 'E') continue;  // O, C end; F, E are menus
        script.key(std::string(1, c), kAlt);
        script.run();
        if (c != 'A') ++beeps;
        EXPECT_EQ(script.beeps, beeps) << "Alt+" << c;
    }
    EXPECT_EQ(focus(), "fldDate");
    EXPECT_EQ(returned(), "");
}

// The month-name table: every name reaches the caption.
TEST_F(PickerTest, MonthNameTableNamesEachMonth) {
    open(D(1, 10, 1999));
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(showsMonthOf(D(m, 10, 1999)));
        script.key("VK_NEXT");
        script.run();
    }
    EXPECT_TRUE(showsMonthOf(D(1, 10, 2000)));
}

TEST_F(PickerTest, DocumentationDoesNothing) {
    open(D(7, 9, 1993));
    const std::string before = grid();
    picker.declare("Documentation", Signature{{}, ValueType::Void});
    const Value v = picker.call("Documentation", {});
    EXPECT_EQ(typeOf(v), ValueType::Void);
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(focus(), "Day13");
}

}  // namespace
}  // namespace daypick::testing
