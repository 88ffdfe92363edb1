// fldDate: the commit keys in and out of field view, the redraw for another month against the
// plain move within the shown one, the bad and blank dates refused on a commit and on a move
// by the pointer, the pointer departure that joins a typed month to a clicked day, and OK
// pushed while typed text has not been committed.
#include <functional>
#include <vector>

#include "picker_fixture.h"

namespace daypick::testing {
namespace {

const char* const kProblem = "stop: Problem With Date Field / You must enter a valid date.";
const char* const kBadDate = "info: Bad Date / You must enter a valid date.";
const char* const kBlankDate = "info: Bad Date / You cannot leave Date blank.";

// With July 1993 drawn on 7/9/1993, a date typed into fldDate and committed by one key.
struct CommitCase {
    const char* name;
    const char* key;
    Mods mods;
    const char* typed;
    Date shows;  // the date the grid then shows, focused
};

const CommitCase kCommits[] = {
    {"EnterSameMonth", "VK_RETURN", {}, "7/20/1993", Date::fromYMD(1993, 7, 20)},
    {"TabSameMonth", "VK_TAB", {}, "7/20/1993", Date::fromYMD(1993, 7, 20)},
    {"ShiftTabSameMonth", "VK_TAB", kShift, "7/20/1993", Date::fromYMD(1993, 7, 20)},
    {"UpSameMonth", "VK_UP", {}, "7/20/1993", Date::fromYMD(1993, 7, 20)},
    {"DownSameMonth", "VK_DOWN", {}, "7/20/1993", Date::fromYMD(1993, 7, 20)},
    {"RightSameMonth", "VK_RIGHT", {}, "7/1/1993", Date::fromYMD(1993, 7, 1)},
    {"LeftSameMonth", "VK_LEFT", {}, "7/31/1993", Date::fromYMD(1993, 7, 31)},
    {"AltDownSameMonth", "VK_DOWN", kAlt, "7/20/1993", Date::fromYMD(1993, 7, 20)},
    {"EnterOtherMonth", "VK_RETURN", {}, "12/25/1994", Date::fromYMD(1994, 12, 25)},
    {"TabOtherMonth", "VK_TAB", {}, "2/3/1998", Date::fromYMD(1998, 2, 3)},
    {"ShiftTabOtherMonth", "VK_TAB", kShift, "5/31/1993", Date::fromYMD(1993, 5, 31)},
    {"UpOtherYear", "VK_UP", {}, "7/20/1994", Date::fromYMD(1994, 7, 20)},
    {"DownTwoDigitYear", "VK_DOWN", {}, "6/30/93", Date::fromYMD(1993, 6, 30)},
    {"RightOtherMonth", "VK_RIGHT", {}, "1/1/2000", Date::fromYMD(2000, 1, 1)},
    {"LeftOtherMonth", "VK_LEFT", {}, "8/9/1993", Date::fromYMD(1993, 8, 9)},
    {"EnterFeb29In2000", "VK_RETURN", {}, "2/29/2000", Date::fromYMD(2000, 2, 29)},
    {"AltDownOtherMonth", "VK_DOWN", kAlt, "12/25/1994", Date::fromYMD(1994, 12, 25)},
};

class Commit : public PickerTest, public ::testing::WithParamInterface<CommitCase> {
  protected:
    void commit(int first);
};

TEST_P(Commit, BringsTheCalendarToTheTypedDate) {
    commit(0);
}
TEST_P(Commit, BringsTheCalendarToTheTypedDateMondayFirst) {
    commit(1);
}

void Commit::commit(int first) {
    const CommitCase& c = GetParam();
    firstWeekday = first;
    open(D(7, 9, 1993));
    typeDate(c.typed);
    script.key(c.key, c.mods);
    script.run();
    EXPECT_TRUE(showsMonthOf(c.shows));
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(script.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(OutsideFieldView, Commit, ::testing::ValuesIn(kCommits),
                         [](const auto& i) { return std::string(i.param.name); });

// In field view Enter, Tab, Up and Down commit, while Right and Left move the caret.
struct ViewKeyCase {
    const char* name;
    const char* key;
    bool commits;
};

const ViewKeyCase kViewKeys[] = {
    {"Enter", "VK_RETURN", true}, {"Tab", "VK_TAB", true},      {"Up", "VK_UP", true},
    {"Down", "VK_DOWN", true},    {"Right", "VK_RIGHT", false}, {"Left", "VK_LEFT", false},
};

class ViewKey : public PickerTest, public ::testing::WithParamInterface<ViewKeyCase> {};

TEST_P(ViewKey, CommitsOrEdits) {
    const ViewKeyCase& c = GetParam();
    open(D(7, 9, 1993));
    typeDate("12/25/1994");
    script.key("VK_F2");
    script.key("VK_LEFT");  // the caret one place back from the end
    script.key(c.key);
    script.run();
    if (c.commits) {
        EXPECT_TRUE(showsMonthOf(D(12, 25, 1994)));
        EXPECT_FALSE(host.fieldState(obj("fldDate")).view);
    } else {
        EXPECT_EQ(focus(), "fldDate");
        EXPECT_TRUE(form().fieldView());
        EXPECT_EQ(host.fieldState(obj("fldDate")).caret,
                  std::string(c.key) == "VK_LEFT" ? 8u : 10u);
        EXPECT_EQ(val("fldDate"), "12/25/1994");
        EXPECT_EQ(val("txtMthYr"), "July 1993");
    }
}

INSTANTIATE_TEST_SUITE_P(InFieldView, ViewKey, ::testing::ValuesIn(kViewKeys),
                         [](const auto& i) { return std::string(i.param.name); });

// A commit of the field as it arrived goes to the current date's cell, not to the next or
// previous cell in the focus order (Day5 and Day35 in July 1993).
TEST_F(PickerTest, UnchangedFieldCommitsToTheCurrentCell) {
    open(D(7, 9, 1993));
    for (Mods m : {Mods{}, kShift}) {
        script.key("A", kAlt);
        script.key("VK_TAB", m);
        script.run();
        EXPECT_TRUE(showsMonthOf(D(7, 9, 1993))) << (m.shift ? "Shift+Tab" : "Tab");
    }
}

// After a click that left fldDate with a typed date over the July 1993 grid, a commit brings
// the grid to the committed date whenever its month differs from the shown one, also when it
// is the month noted on arrival in fldDate. March 1993 starts on another weekday than July
// 1993, so a move within the July grid would land on a wrong day (3/20 in Day21, which shows
// 17) or on a hidden cell (3/1 in Day2). A null `typed` commits the field unchanged.
struct RedrawCase {
    const char* name;
    const char* departed;  // typed before the click on Day19, which shows 15
    const char* typed;
    Date shows;
};

const RedrawCase kRedraws[] = {
    {"NotedMonthSameOffset", "12/25/1994", "12/20/1994", Date::fromYMD(1994, 12, 20)},
    {"OtherMonth", "12/25/1994", "1/20/1995", Date::fromYMD(1995, 1, 20)},
    {"OtherYear", "12/25/1994", "12/20/1995", Date::fromYMD(1995, 12, 20)},
    {"ShownMonth", "12/25/1994", "7/20/1993", Date::fromYMD(1993, 7, 20)},
    {"NotedMonthOtherOffset", "3/10/1993", "3/20/1993", Date::fromYMD(1993, 3, 20)},
    {"NotedMonthHiddenCell", "3/10/1993", "3/1/1993", Date::fromYMD(1993, 3, 1)},
    {"NotedMonthLastDay", "3/10/1993", "3/31/1993", Date::fromYMD(1993, 3, 31)},
    {"UnchangedField", "3/10/1993", nullptr, Date::fromYMD(1993, 3, 15)},
    {"UnchangedFieldSameOffset", "12/25/1994", nullptr, Date::fromYMD(1994, 12, 15)},
};

class RedrawOrMove : public PickerTest, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(RedrawOrMove, FieldDateAndCellAgree) {
    const RedrawCase& c = GetParam();
    open(D(7, 9, 1993));
    typeDate(c.departed);
    script.click("Day19");
    script.run();
    ASSERT_EQ(val("txtMthYr"), "July 1993");
    if (c.typed)
        typeDate(c.typed);
    else
        script.key("A", kAlt);
    script.key("VK_RETURN");
    script.run();
    EXPECT_TRUE(showsMonthOf(c.shows));
    EXPECT_TRUE(script.messages.empty());
    script.key("O", kAlt);
    script.run();
    EXPECT_EQ(returned(), "returned " + strVal(c.shows));
}

INSTANTIATE_TEST_SUITE_P(AfterPointerDeparture, RedrawOrMove, ::testing::ValuesIn(kRedraws),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PickerTest, LettersAreTypedNotCommitted) {
    open(D(7, 9, 1993));
    typeDate("abcxyz");
    script.run();
    EXPECT_EQ(focus(), "fldDate");
    EXPECT_EQ(val("fldDate"), "abcxyz");
    EXPECT_EQ(val("txtMthYr"), "July 1993");
    EXPECT_TRUE(script.messages.empty());
}

// A field holding its 255 characters takes no more, wherever the caret is in field view: a
// key typed in the middle neither goes in nor pushes the last character out.
TEST_F(PickerTest, AFullFieldRefusesTypingInTheMiddle) {
    open(D(7, 9, 1993));
    const std::string full = std::string(127, 'a') + std::string(127, 'b') + "z";
    ASSERT_EQ(full.size(), 255u);
    typeDate(full);
    script.key("VK_F2");
    for (int i = 0; i < 128; ++i) script.key("VK_LEFT");
    script.run();
    ASSERT_TRUE(form().fieldView());
    ASSERT_EQ(host.fieldState(obj("fldDate")).caret, 127u);
    script.type("7x");
    script.run();
    EXPECT_EQ(val("fldDate"), full);
    EXPECT_EQ(host.fieldState(obj("fldDate")).caret, 127u);
    EXPECT_EQ(focus(), "fldDate");
}

TEST_F(PickerTest, AltOInFldDatePushesOkWithoutCommitting) {
    open(D(7, 9, 1993));
    typeDate("12/25/1994");
    script.key("O", kAlt);
    script.run();
    EXPECT_EQ(returned(), "returned 12/25/1994");
    EXPECT_EQ(focus(), "fldDate");
    EXPECT_EQ(val("txtMthYr"), "July 1993");
    EXPECT_TRUE(script.messages.empty());
}

// What the user is told when fldDate holds no date, and that the focus and the grid stay.
struct RefusalCase {
    const char* name;
    const char* typed;  // nullptr: the field is cleared
    std::function<void(ScriptBackend&)> leave;
    const char* box;
};

const RefusalCase kRefusals[] = {
    {"EnterOnFeb30", "2/30/93", [](ScriptBackend& s) { s.key("VK_RETURN"); }, kProblem},
    {"TabOnLetters", "a1/1/90", [](ScriptBackend& s) { s.key("VK_TAB"); }, kProblem},
    {"EnterOnFeb29In1900", "2/29/1900", [](ScriptBackend& s) { s.key("VK_RETURN"); }, kProblem},
    {"EnterOnFeb29In2100", "2/29/2100", [](ScriptBackend& s) { s.key("VK_RETURN"); }, kProblem},
    {"EnterOnEmpty", nullptr, [](ScriptBackend& s) { s.key("VK_RETURN"); }, kProblem},
    {"RightOnEmpty", nullptr, [](ScriptBackend& s) { s.key("VK_RIGHT"); }, kProblem},
    {"ClickOnFeb30", "2/30/93", [](ScriptBackend& s) { s.click("Day19"); }, kBadDate},
    {"ClickOnLetters", "a1/1/90", [](ScriptBackend& s) { s.click("Day19"); }, kBadDate},
    {"ClickOnEmpty", nullptr, [](ScriptBackend& s) { s.click("Day19"); }, kBlankDate},
};

class Refusal : public PickerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, ReportsAndKeepsTheFocus) {
    const RefusalCase& c = GetParam();
    open(D(7, 9, 1993));
    const std::string before = grid();
    if (c.typed)
        typeDate(c.typed);
    else
        clearDate();
    c.leave(script);
    script.run();
    ASSERT_EQ(boxes(), (std::vector<std::string>{c.box}));
    EXPECT_EQ(focus(), "fldDate");
    EXPECT_EQ(val("fldDate"), c.typed ? c.typed : "");
    EXPECT_EQ(val("txtMthYr"), "July 1993");
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(returned(), "");
    // The current date is still 7/9/1993: a VCR step starts from it.
    script.click("bmpMthFwd");
    script.run();
    EXPECT_TRUE(showsMonthOf(D(8, 9, 1993)));
}

INSTANTIATE_TEST_SUITE_P(NoDate, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& i) { return std::string(i.param.name); });

// Leaving fldDate by the pointer takes the typed month and year without a redraw: the clicked
// cell's number becomes the day, and later moves go on in the typed month.
TEST_F(PickerTest, PointerDepartureJoinsTypedMonthToClickedDay) {
    open(D(7, 9, 1993));
    const std::string before = grid();
    typeDate("12/25/1994");
    script.click("Day19");
    script.run();
    EXPECT_EQ(focus(), "Day19");
    EXPECT_EQ(val("Day19"), "15");
    EXPECT_EQ(val("fldDate"), "12/15/1994");
    EXPECT_EQ(val("txtMthYr"), "July 1993");
    EXPECT_EQ(grid(), before);
    EXPECT_TRUE(script.messages.empty());

    script.key("VK_RIGHT");
    script.run();
    EXPECT_EQ(val("fldDate"), "12/16/1994");
    script.key("VK_NEXT");  // a step redraws from the typed month
    script.run();
    EXPECT_TRUE(showsMonthOf(D(1, 16, 1995)));
}

// A clicked cell whose number the typed month lacks gives that month's last day.
struct ShortMonthCase {
    const char* name;
    const char* typed;
    const char* clicked;
    const char* date;
};

const ShortMonthCase kShortMonths[] = {
    {"Cell31InFebruary", "2/10/1993", "Day35", "2/28/1993"},
    {"Cell29InFebruary", "2/10/1993", "Day33", "2/28/1993"},
    {"Cell31InLeapFebruary", "2/10/1996", "Day35", "2/29/1996"},
    {"Cell31InApril", "4/2/1993", "Day35", "4/30/1993"},
    {"Cell28InFebruary", "2/10/1993", "Day32", "2/28/1993"},
};

class ShortMonth : public PickerTest, public ::testing::WithParamInterface<ShortMonthCase> {};

TEST_P(ShortMonth, GivesARealDate) {
    const ShortMonthCase& c = GetParam();
    open(D(7, 9, 1993));
    typeDate(c.typed);
    script.click(c.clicked);
    script.run();
    EXPECT_EQ(focus(), c.clicked);
    EXPECT_EQ(val("fldDate"), c.date);
    EXPECT_TRUE(script.messages.empty());
    script.key("O", kAlt);
    script.run();
    EXPECT_EQ(returned(), std::string("returned ") + c.date);
}

INSTANTIATE_TEST_SUITE_P(July1993Drawn, ShortMonth, ::testing::ValuesIn(kShortMonths),
                         [](const auto& i) { return std::string(i.param.name); });

// OK while fldDate holds typed text that no commit or move has taken.
struct OkCase {
    const char* name;
    const char* typed;  // nullptr: the field is cleared
    bool byClick;
    const char* result;
    std::vector<std::string> boxes;
};

const OkCase kOks[] = {
    {"ClickWithTypedDate", "12/25/1994", true, "returned 12/25/1994", {}},
    {"AltOWithTypedDate", "7/20/1993", false, "returned 7/20/1993", {}},
    {"ClickWithFeb30", "2/30/93", true, "", {kProblem}},
    {"AltOWithLetters", "a1/1/90", false, "", {kProblem}},
    {"ClickWithEmptyField", nullptr, true, "", {kProblem}},
};

class OkUncommitted : public PickerTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(OkUncommitted, ReturnsTheTypedDateOrStaysOpen) {
    const OkCase& c = GetParam();
    open(D(7, 9, 1993));
    if (c.typed)
        typeDate(c.typed);
    else
        clearDate();
    if (c.byClick)
        script.click("btnOk");
    else
        script.key("O", kAlt);
    script.run();
    EXPECT_EQ(returned(), c.result);
    EXPECT_EQ(boxes(), c.boxes);
    EXPECT_TRUE(picker.isOpen());
    EXPECT_EQ(focus(), "fldDate");
}

INSTANTIATE_TEST_SUITE_P(Table, OkUncommitted, ::testing::ValuesIn(kOks),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace daypick::testing
