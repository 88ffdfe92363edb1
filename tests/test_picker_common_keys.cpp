// The common keyboard (SetKeys "common") in the day cells: Enter and Space choose, the arrows
// cross into the months around, Home and End go to the week's ends, all inside a range; and
// the picker's own keys where it is not asked for.
#include <string>

#include "picker_fixture.h"

namespace daypick::testing {
namespace {

struct KeyCase {
    const char* name;
    bool common;
    Date min, max;  // blank: no bound
    Date from;
    const char* key;
    Mods mods;
    Date to;      // the current date afterwards
    bool chosen;  // formReturn got `to`
    int beeps;
};

Date D(int m, int d, int y) {
    return Date::fromYMD(y, m, d);
}
const Date kNone{};

// January 2027 begins on a Friday and ends on a Sunday.
const KeyCase kKeys[] = {
    {"EnterChooses", true, kNone, kNone, D(1, 15, 2027), "VK_RETURN", {}, D(1, 15, 2027), true, 0},
    {"SpaceChooses", true, kNone, kNone, D(1, 15, 2027), "VK_SPACE", {}, D(1, 15, 2027), true, 0},
    {"RightInTheMonth",
     true,
     kNone,
     kNone,
     D(1, 15, 2027),
     "VK_RIGHT",
     {},
     D(1, 16, 2027),
     false,
     0},
    {"RightFromTheLastDay",
     true,
     kNone,
     kNone,
     D(1, 31, 2027),
     "VK_RIGHT",
     {},
     D(2, 1, 2027),
     false,
     0},
    {"LeftFromTheFirstDay",
     true,
     kNone,
     kNone,
     D(1, 1, 2027),
     "VK_LEFT",
     {},
     D(12, 31, 2026),
     false,
     0},
    {"UpInTheMonth", true, kNone, kNone, D(1, 15, 2027), "VK_UP", {}, D(1, 8, 2027), false, 0},
    {"UpFromTheFirstWeek",
     true,
     kNone,
     kNone,
     D(1, 3, 2027),
     "VK_UP",
     {},
     D(12, 27, 2026),
     false,
     0},
    {"DownFromTheLastWeek",
     true,
     kNone,
     kNone,
     D(1, 29, 2027),
     "VK_DOWN",
     {},
     D(2, 5, 2027),
     false,
     0},
    {"HomeGoesToSunday",
     true,
     kNone,
     kNone,
     D(1, 15, 2027),
     "VK_HOME",
     {},
     D(1, 10, 2027),
     false,
     0},
    {"EndGoesToSaturday",
     true,
     kNone,
     kNone,
     D(1, 15, 2027),
     "VK_END",
     {},
     D(1, 16, 2027),
     false,
     0},
    {"HomeIntoTheMonthBefore",
     true,
     kNone,
     kNone,
     D(1, 1, 2027),
     "VK_HOME",
     {},
     D(12, 27, 2026),
     false,
     0},
    {"EndIntoTheMonthAfter",
     true,
     kNone,
     kNone,
     D(1, 31, 2027),
     "VK_END",
     {},
     D(2, 6, 2027),
     false,
     0},
    {"PgDnAsEver", true, kNone, kNone, D(3, 31, 2027), "VK_NEXT", {}, D(4, 30, 2027), false, 0},
    {"ShiftPgUpAsEver", true, kNone, kNone, D(2, 29, 2028), "VK_PRIOR", kShift, D(2, 28, 2027),
     false, 0},
    {"LeftPastTheFirstYear",
     true,
     kNone,
     kNone,
     D(1, 1, 100),
     "VK_LEFT",
     {},
     D(1, 1, 100),
     false,
     1},
    // Inside a range: a step out is refused; Home and End stop at its ends.
    {"LeftAtTheFirstDay",
     true,
     D(1, 13, 2027),
     D(1, 20, 2027),
     D(1, 13, 2027),
     "VK_LEFT",
     {},
     D(1, 13, 2027),
     false,
     1},
    {"RightAtTheLastDay",
     true,
     D(1, 13, 2027),
     D(1, 20, 2027),
     D(1, 20, 2027),
     "VK_RIGHT",
     {},
     D(1, 20, 2027),
     false,
     1},
    {"UpOutOfTheRange",
     true,
     D(1, 13, 2027),
     D(1, 20, 2027),
     D(1, 15, 2027),
     "VK_UP",
     {},
     D(1, 15, 2027),
     false,
     1},
    {"DownInsideTheRange",
     true,
     D(1, 13, 2027),
     D(1, 20, 2027),
     D(1, 13, 2027),
     "VK_DOWN",
     {},
     D(1, 20, 2027),
     false,
     0},
    {"HomeStopsAtTheFirstDay",
     true,
     D(1, 13, 2027),
     D(1, 20, 2027),
     D(1, 15, 2027),
     "VK_HOME",
     {},
     D(1, 13, 2027),
     false,
     0},
    {"EndStopsAtTheLastDay",
     true,
     D(1, 13, 2027),
     D(1, 20, 2027),
     D(1, 18, 2027),
     "VK_END",
     {},
     D(1, 20, 2027),
     false,
     0},
    {"RightAcrossTheMonthInTheRange",
     true,
     D(1, 13, 2027),
     D(2, 20, 2027),
     D(1, 31, 2027),
     "VK_RIGHT",
     {},
     D(2, 1, 2027),
     false,
     0},
    // The picker's own keys: Enter moves on as Tab does and chooses nothing.
    {"DefaultEnterMovesOn",
     false,
     kNone,
     kNone,
     D(1, 15, 2027),
     "VK_RETURN",
     {},
     D(1, 16, 2027),
     false,
     0},
};

class CommonKeys : public PickerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CommonKeys, InTheDayCells) {
    const KeyCase& c = GetParam();
    picker.declare(picker::kSetKeys, picker::setKeysSignature());
    picker.declare(picker::kSetRange, picker::setRangeSignature());
    ASSERT_TRUE(picker.open("DAYPICK")) << host.errorMessage();
    if (c.common) picker.call(picker::kSetKeys, {std::string("common")});
    if (!c.min.isBlank() || !c.max.isBlank()) picker.call(picker::kSetRange, {c.min, c.max});
    picker.call(picker::kSetDefaults, {c.from, std::string("Select a date")});
    ASSERT_TRUE(showsMonthOf(c.from));
    script.key(c.key, c.mods);
    script.run();
    EXPECT_EQ(returned(), c.chosen ? "returned " + strVal(c.to) : "");
    if (!c.chosen) {
        EXPECT_TRUE(showsMonthOf(c.to));
    }
    EXPECT_EQ(script.beeps, c.beeps);
    EXPECT_TRUE(boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, CommonKeys, ::testing::ValuesIn(kKeys),
                         [](const auto& i) { return std::string(i.param.name); });

class CommonKeysTest : public PickerTest {};

// A date typed into fldDate and carried out by a click on a day cell is joined to that cell:
// the grid may then show another month than the current date's. A key's day is shown in its
// own month all the same, the grid drawn again for it.
TEST_F(CommonKeysTest, AKeyRedrawsAGridThatShowsAnotherMonth) {
    struct Case {
        const char* typed;
        int clicked;  // the day of January 2027 whose cell is clicked
        Date joined;  // the current date afterwards, the grid still on January 2027
        const char* key;
        Date to;
    };
    const Case cases[] = {
        {"1/5/2028", 20, D(1, 20, 2028), "VK_RIGHT", D(1, 21, 2028)},  // the next year's January
        {"1/5/2028", 20, D(1, 20, 2028), "VK_HOME", D(1, 16, 2028)},
        {"2/3/2027", 20, D(2, 20, 2027), "VK_RIGHT", D(2, 21, 2027)},
        {"2/3/2027", 3, D(2, 3, 2027), "VK_UP", D(1, 27, 2027)},  // back into the shown month
        {"2/3/2027", 3, D(2, 3, 2027), "VK_HOME", D(1, 31, 2027)},
    };
    picker.declare(picker::kSetKeys, picker::setKeysSignature());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.clicked) + " " + c.key);
        ASSERT_TRUE(picker.open("DAYPICK"));
        picker.call(picker::kSetKeys, {std::string("common")});
        picker.call(picker::kSetDefaults, {D(1, 15, 2027), std::string("Select a date")});
        typeDate(c.typed);
        script.click(cell(cellOf(D(1, c.clicked, 2027))));
        script.run();
        ASSERT_EQ(val("fldDate"), strVal(c.joined));
        ASSERT_EQ(val("txtMthYr"), "January 2027");
        script.key(c.key);
        script.run();
        EXPECT_TRUE(showsMonthOf(c.to));
        EXPECT_EQ(script.beeps, 0);
        picker.close();
    }
}

// Outside the day cells nothing changes: fldDate's keys, Escape, the hot keys.
TEST_F(CommonKeysTest, TheDateFieldAndEscapeAreUnchanged) {
    picker.declare(picker::kSetKeys, picker::setKeysSignature());
    ASSERT_TRUE(picker.open("DAYPICK"));
    picker.call(picker::kSetKeys, {std::string("common")});
    picker.call(picker::kSetDefaults, {D(1, 15, 2027), std::string("Select a date")});
    typeDate("2/3/2027");
    script.key("VK_RETURN");  // a commit in fldDate, not a choice
    script.run();
    EXPECT_EQ(returned(), "");
    EXPECT_TRUE(showsMonthOf(D(2, 3, 2027)));
    script.key("VK_ESCAPE");
    script.run();
    EXPECT_FALSE(picker.isOpen()) << "Escape cancels";
}

// The common keyboard's Enter and Space choose in the day cells only: on OK and Cancel they do
// what they do without it, and choose nothing.
TEST_F(CommonKeysTest, EnterAndSpaceOnTheButtonsAreTheirOwn) {
    picker.declare(picker::kSetKeys, picker::setKeysSignature());
    // The focus afterwards and formReturn's value, "" for none.
    auto press = [&](const char* button, const char* key, const char* keyboard) {
        EXPECT_TRUE(picker.open("DAYPICK"));
        picker.call(picker::kSetKeys, {std::string(keyboard)});
        picker.call(picker::kSetDefaults, {D(1, 15, 2027), std::string("Select a date")});
        EXPECT_TRUE(form().moveTo(obj(button)));
        script.key(key);
        script.run();
        const std::string seen = focus() + " " + returned();
        picker.close();
        return seen;
    };
    for (const char* button : {"btnCancel", "btnOk"})
        for (const char* key : {"VK_RETURN", "VK_SPACE"}) {
            SCOPED_TRACE(std::string(button) + " " + key);
            const std::string own = press(button, key, "default");
            EXPECT_EQ(own.substr(own.find(' ')), " ") << "the picker's own keys choose nothing";
            EXPECT_EQ(press(button, key, "common"), own);
        }
}

TEST_F(CommonKeysTest, AnUnknownKeyboardIsAnError) {
    picker.declare(picker::kSetKeys, picker::setKeysSignature());
    ASSERT_TRUE(picker.open("DAYPICK"));
    EXPECT_THROW(picker.call(picker::kSetKeys, {std::string("emacs")}), HostError);
}

}  // namespace
}  // namespace daypick::testing
