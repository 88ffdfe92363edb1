// A part of a field's value selected in field view: Shift with Left, Right, Home and End grows
// or shrinks it from where the caret was, what is typed replaces it, Backspace and Delete take
// it away, a plain caret key ends it; as the host keeps it and as the script screen shows it.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "picker_fixture.h"

namespace daypick::testing {
namespace {

using Range = std::pair<std::size_t, std::size_t>;

// One step: a key with its modifiers, or text typed when `text` is set.
struct Step {
    const char* key;
    Mods mods = {};
    const char* text = nullptr;
};

Step shift(const char* key) {
    return {key, kShift};
}
Step plain(const char* key) {
    return {key};
}
Step typed(const char* text) {
    return {"", {}, text};
}

// From "12/25/1994" typed into fldDate and F2 (field view, the caret at the end).
struct SelectCase {
    const char* name;
    std::vector<Step> steps;
    const char* value;
    std::size_t caret;
    Range selection;  // equal ends: nothing selected
};

std::vector<Step> times(int n, Step s) {
    return std::vector<Step>(static_cast<std::size_t>(n), s);
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Step> kEnd = {plain("VK_END")}, kHome = {plain("VK_HOME")};

const SelectCase kCases[] = {
    {"ShiftLeftFourFromEnd", kEnd + times(4, shift("VK_LEFT")), "12/25/1994", 6, {6, 10}},
    {"TypingReplacesTheYear",
     kEnd + times(4, shift("VK_LEFT")) + std::vector{typed("2000")},
     "12/25/2000",
     10,
     {10, 10}},
    {"ShiftHomeToTheStart", {shift("VK_HOME")}, "12/25/1994", 0, {0, 10}},
    {"ShiftEndFromTheStart", kHome + std::vector{shift("VK_END")}, "12/25/1994", 10, {0, 10}},
    {"ShiftRightTwoFromHome", kHome + times(2, shift("VK_RIGHT")), "12/25/1994", 2, {0, 2}},
    {"ShrinksBackTowardsTheAnchor",
     times(3, shift("VK_LEFT")) + std::vector{shift("VK_RIGHT")},
     "12/25/1994",
     8,
     {8, 10}},
    {"BackToTheAnchorSelectsNothing",
     kHome + times(2, shift("VK_RIGHT")) + times(2, shift("VK_LEFT")),
     "12/25/1994",
     0,
     {0, 0}},
    {"CrossesTheAnchor",
     times(5, plain("VK_LEFT")) + times(2, shift("VK_RIGHT")) + times(4, shift("VK_LEFT")),
     "12/25/1994",
     3,
     {3, 5}},
    {"ShiftHomeKeepsTheAnchor",
     times(2, shift("VK_LEFT")) + std::vector{shift("VK_HOME")},
     "12/25/1994",
     0,
     {0, 10}},
    {"ShiftEndAfterShiftHome", {shift("VK_HOME"), shift("VK_END")}, "12/25/1994", 10, {10, 10}},
    {"BackspaceDeletesIt",
     times(4, shift("VK_LEFT")) + std::vector{plain("VK_BACK")},
     "12/25/",
     6,
     {6, 6}},
    {"DeleteDeletesIt",
     kHome + times(3, shift("VK_RIGHT")) + std::vector{plain("VK_DELETE")},
     "25/1994",
     0,
     {0, 0}},
    {"LeftEndsItAtItsStart",
     times(4, shift("VK_LEFT")) + std::vector{plain("VK_LEFT")},
     "12/25/1994",
     6,
     {6, 6}},
    {"RightEndsItAtItsEnd",
     times(4, shift("VK_LEFT")) + std::vector{plain("VK_RIGHT")},
     "12/25/1994",
     10,
     {10, 10}},
    {"LeftOfASelectionLeftOfTheCaret",
     kHome + times(2, shift("VK_RIGHT")) + std::vector{plain("VK_LEFT")},
     "12/25/1994",
     0,
     {0, 0}},
    {"HomeEndsIt",
     times(2, shift("VK_LEFT")) + std::vector{plain("VK_HOME")},
     "12/25/1994",
     0,
     {0, 0}},
    {"TypedInTheMiddle",
     kHome + std::vector{plain("VK_RIGHT"), plain("VK_RIGHT"), plain("VK_RIGHT")} +
         times(2, shift("VK_RIGHT")) + std::vector{typed("31")},
     "12/31/1994",
     5,
     {5, 5}},
    {"ShiftLeftAtTheStartSelectsNothing",
     kHome + std::vector{shift("VK_LEFT")},
     "12/25/1994",
     0,
     {0, 0}},
    {"EscapeLeavesFieldViewWithoutIt",
     times(4, shift("VK_LEFT")) + std::vector{plain("VK_ESCAPE")},
     "12/25/1994",
     10,
     {10, 10}},
};

class Select : public PickerTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(Select, KeysToTextCaretAndSelection) {
    const SelectCase& c = GetParam();
    open(D(7, 9, 1993));
    typeDate("12/25/1994");
    script.key("VK_F2");
    for (const Step& s : c.steps) {
        if (s.text)
            script.type(s.text);
        else if (*s.key)
            script.key(s.key, s.mods);
    }
    script.run();
    const FieldState st = host.fieldState(obj("fldDate"));
    EXPECT_EQ(val("fldDate"), c.value);
    EXPECT_EQ(st.caret, c.caret);
    EXPECT_FALSE(st.selectAll);
    EXPECT_EQ(st.selection(val("fldDate").size()), c.selection);
    EXPECT_EQ(focus(), "fldDate");
    // The script's screen shows a part selected, and nothing of it otherwise.
    const auto [from, to] = c.selection;
    const std::string shown = "|selection " + std::to_string(from) + "," + std::to_string(to);
    EXPECT_EQ(script.screenText().find(shown) != std::string::npos, from != to)
        << script.screenText();
    EXPECT_EQ(script.screenText().find("|selection") != std::string::npos, from != to);
}

INSTANTIATE_TEST_SUITE_P(FieldSelection, Select, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// The caret keys select whole characters: a two-byte "é" goes into or out of the selection at
// once.
TEST_F(PickerTest, FieldSelectionMovesByWholeCharacters) {
    open(D(7, 9, 1993));
    typeDate(
        "B\xe9"
        "12");  // é by its code
    script.key("VK_F2");
    for (int i = 0; i < 3; ++i) script.key("VK_LEFT", kShift);
    script.run();
    ASSERT_EQ(val("fldDate"), "Bé12");
    EXPECT_EQ(host.fieldState(obj("fldDate")).selection(5), Range(1, 5));
    script.key("VK_RIGHT", kShift);
    script.type("x");
    script.run();
    EXPECT_EQ(val("fldDate"), "Béx");
}

}  // namespace
}  // namespace daypick::testing
