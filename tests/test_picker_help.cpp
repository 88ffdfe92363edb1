// The status-line help for keyboard users: a key that moves the focus shows the help text of
// the object it reaches (a day cell shows its group's), as the pointer's entry does; a key
// that leaves the focus where it was leaves the status line alone.
#include <string>
#include <vector>

#include "picker_fixture.h"

namespace daypick::testing {
namespace {

using picker::kBanner;

constexpr const char* kDays = "Use the mouse or cursor keys to change the day";
constexpr const char* kField = "Enter a new date.  Use F2 or double click to mouse to edit date.";

struct KeyStep {
    const char* vk;
    Mods mods;
};

struct KeyHelpCase {
    const char* name;
    std::vector<KeyStep> keys;
    const char* focus;   // where the focus ends
    const char* status;  // what the status line shows then
};

const KeyHelpCase kKeyHelp[] = {
    {"Right", {{"VK_RIGHT", {}}}, "Day7", kDays},
    {"Tab", {{"VK_TAB", {}}}, "Day7", kDays},
    {"PgDn", {{"VK_NEXT", {}}}, "Day2", kDays},  // August 1993: the 1st a Sunday,
    {"AltA", {{"A", kAlt}}, "fldDate", kField},
    {"AltAThenTab", {{"A", kAlt}, {"VK_TAB", {}}}, "Day6", kDays},
    {"AltAThenShiftTab", {{"A", kAlt}, {"VK_TAB", kShift}}, "Day6", kDays},
    // No move: the banner the open left stays.
    {"F2OnADay", {{"VK_F2", {}}}, "Day6", kBanner},
    {"ALetterOnADay", {{"X", {}}}, "Day6", kBanner},
};

class KeyHelp : public PickerTest, public ::testing::WithParamInterface<KeyHelpCase> {};

TEST_P(KeyHelp, TheFocusedObjectsHelp) {
    const KeyHelpCase& c = GetParam();
    open(D(7, 1, 1993));  // the 1st is a Thursday: Day5
    script.key("VK_RIGHT");
    script.run();
    ASSERT_EQ(focus(), "Day6");
    host.message(kBanner);
    for (const KeyStep& k : c.keys) script.key(k.vk, k.mods);
    script.run();
    EXPECT_EQ(focus(), c.focus);
    EXPECT_EQ(host.status(), c.status);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyHelp, ::testing::ValuesIn(kKeyHelp),
                         [](const auto& i) { return std::string(i.param.name); });

// Moves within the days write the group's help once, not once per key.
TEST_F(PickerTest, MovesAmongTheDaysWriteTheHelpOnce) {
    open(D(7, 9, 1993));
    const std::size_t before = script.statusHistory.size();
    for (int i = 0; i < 3; ++i) script.key("VK_RIGHT");
    script.run();
    EXPECT_EQ(
        std::vector<std::string>(script.statusHistory.begin() + before, script.statusHistory.end()),
        std::vector<std::string>{kDays});
}

// The pointer's word still wins when it comes after the key.
TEST_F(PickerTest, ThePointerAfterAKeyShowsWhatItIsOver) {
    open(D(7, 9, 1993));
    script.key("A", kAlt);
    script.pointTo("btnOk");
    script.run();
    EXPECT_EQ(host.status(), "Select the current date");
}

}  // namespace
}  // namespace daypick::testing
