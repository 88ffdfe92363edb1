// The picker's key and menu filters: Right and Left as Tab and Shift+Tab in the day cells,
// the focus order over the shown cells, the keys a day cell refuses, field view and commits
// kept to fldDate, the refused Edit menu commands, and the Alt hot keys.
#include <functional>
#include <vector>

#include "picker_fixture.h"

namespace daypick::testing {
namespace {

// July 1993 is drawn (the 1st in Day5, the 31st in Day35) with the focus on `from`.
struct WalkCase {
    const char* name;
    int from;
    const char* key;
    Mods mods;
    const char* to;
    const char* date;  // fldDate afterwards
};

const WalkCase kWalks[] = {
    {"RightAtRowEnd", 7, "VK_RIGHT", {}, "Day8", "7/4/1993"},
    {"LeftAtRowStart", 8, "VK_LEFT", {}, "Day7", "7/3/1993"},
    {"ShiftRightStillForward", 8, "VK_RIGHT", kShift, "Day9", "7/5/1993"},
    {"TabInRow", 15, "VK_TAB", {}, "Day16", "7/12/1993"},
    {"ShiftTabInRow", 19, "VK_TAB", kShift, "Day18", "7/14/1993"},
    {"TabAtRowEnd", 7, "VK_TAB", {}, "Day8", "7/4/1993"},
    {"ShiftTabAtRowStart", 8, "VK_TAB", kShift, "Day7", "7/3/1993"},
    {"ShiftTabFromFirstDayLeavesGrid", 5, "VK_TAB", kShift, "fldDate", "7/1/1993"},
    {"TabFromLastDayLeavesGrid", 35, "VK_TAB", {}, "fldDate", "7/31/1993"},
    {"LeftFromFirstDayLeavesGrid", 5, "VK_LEFT", {}, "fldDate", "7/1/1993"},
    {"RightFromLastDayLeavesGrid", 35, "VK_RIGHT", {}, "fldDate", "7/31/1993"},
    {"EnterMovesOn", 13, "VK_RETURN", {}, "Day14", "7/10/1993"},
    {"UpToRowAbove", 13, "VK_UP", {}, "Day6", "7/2/1993"},
    {"UpIntoPartlyHiddenRow", 8, "VK_UP", {}, "Day5", "7/1/1993"},
    {"DownToRowBelow", 13, "VK_DOWN", {}, "Day20", "7/16/1993"},
};

class KeyWalk : public PickerTest, public ::testing::WithParamInterface<WalkCase> {
  protected:
    // Runs the row on `month` of 1993, which the week starting on `first` lays out as July
    // 1993 is laid out with Sunday first (the 1st in Day5, the 31st in Day35).
    void walk(int first, int month, const char* caption) {
        const WalkCase& c = GetParam();
        firstWeekday = first;
        open(Date::fromYMD(1993, month, c.from - 4));
        ASSERT_EQ(focus(), cell(c.from));
        script.key(c.key, c.mods);
        script.run();
        EXPECT_EQ(focus(), c.to);
        EXPECT_EQ(val("fldDate"), strVal(Date::fromYMD(1993, month, dateVal(c.date).day())));
        EXPECT_EQ(val("txtMthYr"), caption);
        EXPECT_TRUE(script.messages.empty());
    }
};

TEST_P(KeyWalk, MovesTheFocusAndTheDay) {
    walk(0, 7, "July 1993");
}

// Monday first, October 1993 (the 1st a Friday) lies in the same cells.
TEST_P(KeyWalk, MovesTheFocusAndTheDayMondayFirst) {
    walk(1, 10, "October 1993");
}

INSTANTIATE_TEST_SUITE_P(July1993, KeyWalk, ::testing::ValuesIn(kWalks),
                         [](const auto& i) { return std::string(i.param.name); });

// Right in fldDate commits its date (7/1/1993, in Day5); from there Right walks the shown
// cells in number order, never a hidden one, and leaves the grid after Day35.
TEST_F(PickerTest, RightWalksTheShownCellsRound) {
    open(D(7, 1, 1993));
    script.key("A", kAlt);
    script.run();
    std::vector<std::string> seen;
    for (int i = 0; i < 32; ++i) {
        script.key("VK_RIGHT");
        script.run();
        seen.push_back(focus());
        if (focus() == "fldDate") break;
        ASSERT_TRUE(obj(focus()).shown());
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "Day5");
    EXPECT_EQ(seen.back(), "fldDate");
    EXPECT_EQ(seen.size(), 32u);  // Day5 .. Day35, then fldDate
    EXPECT_EQ(seen[30], "Day35");
}

// What the key filter does to a key in a day cell, seen by the cell's own key method (which
// runs after the filter) and by what the key leaves behind.
struct FilterCase {
    const char* name;
    const char* key;
    Mods mods;
    int ch;  // -1: the key's own character
    bool refused;
};

const FilterCase kFilters[] = {
    {"Digit", "5", {}, -1, true},
    {"Letter", "Q", {}, -1, true},
    {"ShiftedLetter", "Q", kShift, -1, true},
    {"Blank", "VK_SPACE", {}, -1, true},
    {"Slash", "VK_OEM_2", {}, '/', true},
    {"Tilde", "VK_OEM_3", kShift, '~', true},
    {"Delete", "VK_DELETE", {}, -1, true},
    {"Backspace", "VK_BACK", {}, -1, true},
    {"Enter", "VK_RETURN", {}, -1, false},
    {"Up", "VK_UP", {}, -1, false},
    {"Down", "VK_DOWN", {}, -1, false},
    {"Right", "VK_RIGHT", {}, -1, false},
    {"Left", "VK_LEFT", {}, -1, false},
    {"Home", "VK_HOME", {}, -1, false},
    {"Del127", "VK_PACKET", {}, 127, false},
};

class DayCellKey : public PickerTest, public ::testing::WithParamInterface<FilterCase> {
  protected:
    // July 9, 1993 in `dayCell` (Day13 with Sunday first).
    void check(int first, const char* dayCell);
};

TEST_P(DayCellKey, RefusedOrLeftToTheHost) {
    check(0, "Day13");
}
TEST_P(DayCellKey, RefusedOrLeftToTheHostMondayFirst) {
    check(1, "Day12");
}

void DayCellKey::check(int first, const char* dayCell) {
    const FilterCase& c = GetParam();
    firstWeekday = first;
    open(D(7, 9, 1993));
    bool ran = false, disabled = false;
    form().on(dayCell, EventKind::KeyPhysical, [&](Event& ev) {
        ran = true;
        disabled = ev.defaultDisabled();
    });
    script.key(c.key, c.mods, c.ch);
    script.run();
    ASSERT_TRUE(ran);
    EXPECT_EQ(disabled, c.refused);
    if (c.refused) {
        EXPECT_EQ(focus(), dayCell);
        EXPECT_EQ(val(dayCell), "9");
        EXPECT_EQ(val("fldDate"), "7/9/1993");
    }
    EXPECT_TRUE(showsMonthOf(dateVal(val("fldDate"))));
    EXPECT_EQ(script.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(July1993, DayCellKey, ::testing::ValuesIn(kFilters),
                         [](const auto& i) { return std::string(i.param.name); });

// Escape passes the filter and closes the picker with no date, from a day cell and from
// fldDate, whatever it holds; in field view it first leaves field view. Nothing is checked
// or reported on the way out.
struct EscapeCase {
    const char* name;
    std::function<void(ScriptBackend&)> before;
    int escapes;  // the Escape that closes the picker
};

const EscapeCase kEscapes[] = {
    {"DayCell", [](ScriptBackend&) {}, 1},
    {"DayCellAfterPgDn", [](ScriptBackend& s) { s.key("VK_NEXT"); }, 1},
    {"DateField", [](ScriptBackend& s) { s.key("A", kAlt); }, 1},
    {"DateFieldWithABadDate",
     [](ScriptBackend& s) {
         s.key("A", kAlt);
         s.type("2/30/93");
     },
     1},
    {"DateFieldEmpty",
     [](ScriptBackend& s) {
         s.key("A", kAlt);
         s.key("VK_DELETE");
     },
     1},
    {"DateFieldInFieldView",
     [](ScriptBackend& s) {
         s.key("A", kAlt);
         s.key("VK_F2");
     },
     2},
    {"DateFieldInFieldViewWithABadDate",
     [](ScriptBackend& s) {
         s.key("A", kAlt);
         s.type("13/1/1990");
         s.key("VK_F2");
     },
     2},
};

class EscapeKey : public PickerTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeKey, ClosesThePickerWithNoDate) {
    const EscapeCase& c = GetParam();
    open(D(7, 9, 1993));
    bool dayCellSaw = false, refused = false;
    form().on("Day13", EventKind::KeyPhysical, [&](Event& ev) {
        dayCellSaw = ev.vChar() == "VK_ESCAPE";
        refused = ev.defaultDisabled();
    });
    c.before(script);
    script.run();
    for (int i = 1; i < c.escapes; ++i) {
        script.key("VK_ESCAPE");
        script.run();
        ASSERT_TRUE(picker.isOpen()) << "Escape " << i;
        EXPECT_EQ(focus(), "fldDate");
        EXPECT_FALSE(form().fieldView());
    }
    script.key("VK_ESCAPE");
    script.run();
    EXPECT_FALSE(picker.isOpen());
    EXPECT_TRUE(host.forms().empty());
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(script.beeps, 0);
    if (std::string(c.name) == "DayCell") {
        EXPECT_TRUE(dayCellSaw);
        EXPECT_FALSE(refused);
    }
}

INSTANTIATE_TEST_SUITE_P(July1993, EscapeKey, ::testing::ValuesIn(kEscapes),
                         [](const auto& i) { return std::string(i.param.name); });

// The filter rewrites Right and Left before the built-in behaviour sees them.
TEST_F(PickerTest, RightAndLeftReachTheBuiltinAsTab) {
    open(D(7, 9, 1993));
    std::vector<std::string> seen;
    auto spy = [&](Event& ev) {
        seen.push_back(ev.vChar() + (ev.isShiftKeyDown() ? "+shift" : ""));
    };
    form().on("Day13", EventKind::KeyPhysical, spy);
    form().on("Day14", EventKind::KeyPhysical, spy);
    script.key("VK_RIGHT", kShift);
    script.key("VK_LEFT");
    script.run();
    EXPECT_EQ(seen, (std::vector<std::string>{"VK_TAB", "VK_TAB+shift"}));
    EXPECT_EQ(focus(), "Day13");
}

// F2 and a double click ask for field view; only fldDate gets it.
struct ViewCase {
    const char* name;
    const char* target;
    bool doubleClick;
    bool view;
};

const ViewCase kViews[] = {
    {"F2OnDayCell", "Day13", false, false},
    {"DoubleClickOnDayCell", "Day19", true, false},
    {"F2OnFldDate", "fldDate", false, true},
    {"DoubleClickOnFldDate", "fldDate", true, true},
};

class FieldView : public PickerTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(FieldView, OnlyFldDateEntersIt) {
    const ViewCase& c = GetParam();
    open(D(7, 9, 1993));
    if (c.doubleClick) {
        script.doubleClick(c.target);
    } else {
        if (std::string(c.target) == "fldDate") script.key("A", kAlt);
        script.key("VK_F2");
    }
    script.run();
    EXPECT_EQ(focus(), c.target);
    EXPECT_EQ(host.fieldState(obj(c.target)).view, c.view);
    EXPECT_EQ(form().fieldView(), c.view);
}

INSTANTIATE_TEST_SUITE_P(July1993, FieldView, ::testing::ValuesIn(kViews),
                         [](const auto& i) { return std::string(i.param.name); });

// A commit asked of a day cell is refused; fldDate's own commit goes through (its key
// method relies on it).
TEST_F(PickerTest, CommitIsRefusedInDayCells) {
    open(D(7, 9, 1993));
    std::vector<bool> refused;
    auto spy = [&](Event& ev) {
        if (ev.id() == EditCommitField) refused.push_back(ev.defaultDisabled());
    };
    form().on("Day13", EventKind::Action, spy);
    form().on("fldDate", EventKind::Action, spy);
    script.call([&] { form().action(EditCommitField); });
    script.key("A", kAlt);
    script.call([&] { form().action(EditCommitField); });
    script.run();
    EXPECT_EQ(refused, (std::vector<bool>{true, false}));
}

// Edit|Cut, Edit|Paste and Edit|Delete, from the menu or their keys, change nothing anywhere;
// Edit|Copy is left alone.
struct MenuCase {
    const char* name;
    bool inFldDate;
    std::function<void(ScriptBackend&)> command;
    bool copies;
};

const MenuCase kMenus[] = {
    {"CutInDayCell", false, [](ScriptBackend& s) { s.menu(MenuEditCut); }, false},
    {"PasteInDayCell", false, [](ScriptBackend& s) { s.menu(MenuEditPaste); }, false},
    {"DeleteInDayCell", false, [](ScriptBackend& s) { s.menu(MenuEditDelete); }, false},
    {"CutInFldDate", true, [](ScriptBackend& s) { s.menu(MenuEditCut); }, false},
    {"PasteInFldDate", true, [](ScriptBackend& s) { s.menu(MenuEditPaste); }, false},
    {"DeleteInFldDate", true, [](ScriptBackend& s) { s.menu(MenuEditDelete); }, false},
    {"CtrlXInFldDate", true, [](ScriptBackend& s) { s.key("X", kCtrl); }, false},
    {"CtrlVInFldDate", true, [](ScriptBackend& s) { s.key("V", kCtrl); }, false},
    {"ShiftDeleteInDayCell", false, [](ScriptBackend& s) { s.key("VK_DELETE", kShift); }, false},
    {"CopyInFldDate", true, [](ScriptBackend& s) { s.menu(MenuEditCopy); }, true},
};

class EditMenu : public PickerTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(EditMenu, ChangesNothing) {
    const MenuCase& c = GetParam();
    open(D(7, 9, 1993));
    script.setClipboard("12/25/1994");
    if (c.inFldDate) script.key("A", kAlt);
    c.command(script);
    script.run();
    EXPECT_EQ(focus(), c.inFldDate ? "fldDate" : "Day13");
    EXPECT_EQ(val("fldDate"), "7/9/1993");
    EXPECT_EQ(val("Day13"), "9");
    EXPECT_EQ(script.clipboard(), c.copies ? "7/9/1993" : "12/25/1994");
    EXPECT_EQ(script.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(July1993, EditMenu, ::testing::ValuesIn(kMenus),
                         [](const auto& i) { return std::string(i.param.name); });

// The hot keys, from a day cell and from fldDate; none beeps or opens a host menu.
struct HotKeyCase {
    const char* name;
    bool fromFldDate;
    const char* key;
    Mods mods;
    const char* focusAfter;
    const char* result;  // what returned() gives, "" when nothing was returned
};

const HotKeyCase kHotKeys[] = {
    {"AltAFromDayCell", false, "A", kAlt, "fldDate", ""},
    {"AltOFromDayCell", false, "O", kAlt, "Day13", "returned 7/9/1993"},
    {"AltCFromDayCell", false, "C", kAlt, "Day13", "returned "},
    {"ShiftAltO", false, "O", Mods{true, true, false}, "Day13", "returned 7/9/1993"},
    {"AltOFromFldDate", true, "O", kAlt, "fldDate", "returned 7/9/1993"},
    {"AltCFromFldDate", true, "C", kAlt, "fldDate", "returned "},
};

class HotKey : public PickerTest, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKey, ActsSilently) {
    const HotKeyCase& c = GetParam();
    open(D(7, 9, 1993));
    if (c.fromFldDate) script.key("A", kAlt);
    script.key(c.key, c.mods);
    script.run();
    EXPECT_EQ(focus(), c.focusAfter);
    EXPECT_EQ(returned(), c.result);
    EXPECT_EQ(script.beeps, 0);
    EXPECT_TRUE(script.menusOpened.empty());
    EXPECT_TRUE(script.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, HotKey, ::testing::ValuesIn(kHotKeys),
                         [](const auto& i) { return std::string(i.param.name); });

// An Alt key the table lacks goes on to the host: its menus answer F and E, others beep.
TEST_F(PickerTest, OtherAltKeysAreLeftToTheHost) {
    open(D(7, 9, 1993));
    script.key("X", kAlt);
    script.run();
    EXPECT_EQ(script.beeps, 1);
    EXPECT_TRUE(script.menusOpened.empty());
    script.key("F", kAlt);
    script.run();
    EXPECT_EQ(script.beeps, 1);
    EXPECT_EQ(script.menusOpened, std::vector<std::string>{"F"});
    EXPECT_EQ(focus(), "Day13");
    EXPECT_EQ(returned(), "");
}

TEST_F(PickerTest, PageKeysInFldDateDoNotStep) {
    open(D(7, 9, 1993));
    script.key("A", kAlt);
    for (Mods m : {Mods{}, kShift, kCtrl}) {
        script.key("VK_NEXT", m);
        script.key("VK_PRIOR", m);
    }
    script.run();
    EXPECT_EQ(focus(), "fldDate");
    EXPECT_EQ(val("fldDate"), "7/9/1993");
    EXPECT_EQ(val("txtMthYr"), "July 1993");
    EXPECT_EQ(val("Day5"), "1");
}

// The Edit menu shows what the picker refuses (Cut, Paste, Delete, whichever object has the
// focus) dimmed: it cannot be chosen, and the menu stays open; Copy is there.
TEST_F(PickerTest, TheEditMenuDimsWhatThePickerRefuses) {
    const std::vector<bool> onlyCopy{false, true, false, false};
    for (bool inField : {false, true}) {
        SCOPED_TRACE(inField ? "in fldDate" : "in a day cell");
        open(D(7, 9, 1993));
        if (inField) script.key("A", kAlt);
        script.key("E", kAlt);
        script.run();
        ASSERT_EQ(host.menuState().menu, 1);
        EXPECT_EQ(host.menuState().enabled, onlyCopy);
        script.setClipboard("12/25/1994");
        for (const char* letter : {"P", "T", "D"}) {  // Paste, Cut, Delete by their letters
            script.key(letter);
            script.run();
            EXPECT_EQ(host.menuState().menu, 1) << letter;
        }
        script.key("VK_RETURN");  // the highlighted Delete: dimmed too
        script.run();
        EXPECT_TRUE(host.menuState().open());
        EXPECT_EQ(val("fldDate"), "7/9/1993");
        script.key("C");  // Copy
        script.run();
        EXPECT_FALSE(host.menuState().open());
        EXPECT_EQ(script.clipboard(), inField ? "7/9/1993" : "9");  // the focused object's
        EXPECT_EQ(returned(), "");
        EXPECT_EQ(script.beeps, 0);
        picker.close();
    }
}

}  // namespace
}  // namespace daypick::testing
