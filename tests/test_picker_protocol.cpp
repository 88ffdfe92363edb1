// The picker's outer protocol: the credits panel until SetDefaults and again on a right
// release over the Wed header, the blank defaults, the results of OK and Cancel, the failed
// edit mode, and the hot-key and month-name tables. The help texts are checked verbatim
// where they are shown, in the pointer suite.
#include <algorithm>
#include <functional>
#include <memory>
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
    open(given, c.prompt);
    const Date expected = c.blankDate ? D(2, 29, 2028) : given;  // the fixture's today
    EXPECT_TRUE(showsMonthOf(expected));
    EXPECT_EQ(val("txtPrompt"), c.shown);
    // Midnight passes while the picker is open: it keeps the day it opened on.
    pinnedToday.set("2028-03-01");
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

// A second SetDefaults redraws for its date and leaves fldDate, the grid and OK on it, also
// when the date's cell already has the focus (July and April 1993 both start on a Thursday,
// so 4/9/1993 lies in Day13 like 7/9/1993).
struct SecondDefaultsCase {
    const char* name;
    Date second;
};

const SecondDefaultsCase kSecondDefaults[] = {
    {"SameCellOtherMonth", Date::fromYMD(1993, 4, 9)},
    {"SameCellSameDay", Date::fromYMD(1993, 7, 9)},
    {"OtherCellSameMonth", Date::fromYMD(1993, 7, 20)},
    {"OtherCellOtherYear", Date::fromYMD(1994, 12, 25)},
};

class SecondDefaults : public PickerTest,
                       public ::testing::WithParamInterface<SecondDefaultsCase> {};

TEST_P(SecondDefaults, FieldGridAndResultAgree) {
    const SecondDefaultsCase& c = GetParam();
    open(D(7, 9, 1993));
    picker.call("SetDefaults", {c.second, std::string("Again")});
    EXPECT_TRUE(showsMonthOf(c.second));
    EXPECT_EQ(val("txtPrompt"), "Again");
    script.key("O", kAlt);
    script.run();
    EXPECT_EQ(returned(), "returned " + strVal(c.second));
}

INSTANTIATE_TEST_SUITE_P(Table, SecondDefaults, ::testing::ValuesIn(kSecondDefaults),
                         [](const auto& i) { return std::string(i.param.name); });

// A caller that keeps the picker open after Cancel: the day the user then moves to becomes
// the date in fldDate within the month shown, and OK returns it.
struct AfterCancelCase {
    const char* name;
    std::function<void(ScriptBackend&)> moves;
    const char* focus;
    const char* date;
};

const AfterCancelCase kAfterCancel[] = {
    {"Right", [](ScriptBackend& s) { s.key("VK_RIGHT"); }, "Day14", "7/10/1993"},
    {"Down", [](ScriptBackend& s) { s.key("VK_DOWN"); }, "Day20", "7/16/1993"},
    {"Click", [](ScriptBackend& s) { s.click("Day35"); }, "Day35", "7/31/1993"},
    {"ClickThenPgDn",
     [](ScriptBackend& s) {
         s.click("Day5");
         s.key("VK_NEXT");
     },
     "Day1", "8/1/1993"},
};

class AfterCancel : public PickerTest, public ::testing::WithParamInterface<AfterCancelCase> {};

TEST_P(AfterCancel, FieldFollowsTheCell) {
    const AfterCancelCase& c = GetParam();
    open(D(7, 9, 1993));
    script.key("C", kAlt);
    script.run();
    ASSERT_EQ(returned(), "returned ");
    c.moves(script);
    script.run();
    EXPECT_EQ(focus(), c.focus);
    EXPECT_EQ(val("fldDate"), c.date);
    EXPECT_TRUE(script.messages.empty());
    script.key("O", kAlt);
    script.run();
    EXPECT_EQ(returned(), std::string("returned ") + c.date);
}

INSTANTIATE_TEST_SUITE_P(KeptOpen, AfterCancel, ::testing::ValuesIn(kAfterCancel),
                         [](const auto& i) { return std::string(i.param.name); });

// wait() hands the caller what OK passed, and then the caller closes the picker.
// A caller that opens and closes the picker 2,000 times inside one of its methods: each picker
// is freed when it closes, not when the method returns.
TEST_F(PickerTest, PickersClosedInsideOneMethodAreFreedAtEachClose) {
    const char* layout = R"({"form": "Caller", "name": "frmCaller", "title": "Caller",
      "page": {"class": "Page", "name": "pgMain", "x": 0, "y": 0, "width": 900, "height": 900}})";
    int opened = 0, mostAlive = 0;
    host.registerModule({"Caller", "", layout, [&](Form& f) {
                             f.defineMethod(
                                 "aOpenMany", Signature{{}, ValueType::Void},
                                 [&](const std::vector<Value>&) {
                                     std::vector<std::weak_ptr<Form>> all;
                                     for (int i = 0; i < 2000; ++i) {
                                         FormVar p(host);
                                         if (!p.open("DAYPICK")) break;
                                         all.push_back(host.formByTitle(p.form()->title()));
                                         p.close();
                                         int alive = 0;
                                         for (auto& w : all) alive += !w.expired();
                                         mostAlive = std::max(mostAlive, alive);
                                     }
                                     opened = static_cast<int>(all.size());
                                     return Value{};
                                 });
                             return std::make_unique<FormModule>();
                         }});
    FormVar caller(host);
    ASSERT_TRUE(caller.open("Caller")) << host.errorMessage();
    caller.declare("aOpenMany", Signature{{}, ValueType::Void});
    caller.call("aOpenMany", {});
    EXPECT_EQ(opened, 2000);
    EXPECT_EQ(mostAlive, 0);
    EXPECT_EQ(host.pendingForms(), 0u);
}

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
    script.failEditMode = true;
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
