// Marked days set through SetMark: drawn bold with a corner mark in the month that holds them,
// their notes on the status line by the pointer and by the focus (and as the cell's help
// text), as plain text on one line.
#include <functional>
#include <string>
#include <vector>

#include "paint/painter.h"
#include "picker_fixture.h"

namespace daypick::testing {
namespace {

class MarksTest : public PickerTest {
  protected:
    struct Mark {
        Date day;
        std::string note;
    };
    // Opens DAYPICK, marks the days, then the defaults: the order every caller keeps.
    Form& openMarked(const std::vector<Mark>& marks, Date d) {
        picker.declare(picker::kSetMark, picker::setMarkSignature());
        EXPECT_TRUE(picker.open("DAYPICK")) << host.errorMessage();
        for (const Mark& m : marks) picker.call(picker::kSetMark, {m.day, m.note});
        picker.call(picker::kSetDefaults, {d, std::string("Select a date")});
        return form();
    }
    // The days of the shown month drawn as marked, "18,20".
    std::string markedDays() {
        std::string out;
        for (int n = 1; n <= 37; ++n) {
            const Object& c = obj(cell(n));
            if (c.value().empty()) {
                EXPECT_FALSE(c.look().cornerMark) << "the empty " << cell(n);
                continue;
            }
            EXPECT_EQ(c.look().cornerMark, c.look().font.bold) << cell(n);
            if (c.look().cornerMark) out += (out.empty() ? "" : ",") + c.value();
        }
        return out;
    }
    std::string cellOfDay(int m, int d, int y) { return cell(cellOf(D(m, d, y))); }

    const std::vector<Mark> kHolidays = {
        {D(1, 18, 2027), "Martin Luther King Jr. Day"},
        {D(1, 20, 2027), "Inauguration"},
        {D(2, 15, 2027), "Presidents' Day"},
        {D(3, 15, 2027), "Ides of March"},
        {D(1, 6, 2027), ""},
    };
};

TEST_F(MarksTest, MarkedDaysStandOutInTheirMonthOnly) {
    openMarked(kHolidays, D(1, 5, 2027));
    EXPECT_EQ(markedDays(), "6,18,20");
    script.key("VK_NEXT");
    script.run();
    EXPECT_EQ(markedDays(), "15");
    script.key("VK_NEXT", kShift);
    script.run();
    EXPECT_EQ(markedDays(), "") << "February 2028";
}

TEST_F(MarksTest, NoMarksChangeNothing) {
    open(D(1, 18, 2027));
    EXPECT_EQ(markedDays(), "");
    EXPECT_EQ(form().helpText(obj(cellOfDay(1, 18, 2027))), form().helpText(obj("grpDays")));
}

// The note while the pointer is over the day; the banner when it leaves, as for any object.
TEST_F(MarksTest, PointerOverAMarkedDayShowsItsNote) {
    openMarked(kHolidays, D(1, 5, 2027));
    struct Case {
        std::string object;
        std::string status;
    };
    const std::vector<Case> cases = {
        {cellOfDay(1, 18, 2027), "Martin Luther King Jr. Day"},
        {"btnOk", "Select the current date"},
        {cellOfDay(1, 20, 2027), "Inauguration"},
        {"fldDate", "Enter a new date.  Use F2 or double click to mouse to edit date."},
    };
    for (const Case& c : cases) {
        script.pointTo(c.object);
        script.run();
        EXPECT_EQ(host.status(), c.status) << c.object;
    }
    script.pointAt(50, 50);
    script.run();
    EXPECT_EQ(host.status(), picker::kBanner);
}

// The note while the day holds the focus, however it got there; the grid's help text on an
// unmarked day after one.
TEST_F(MarksTest, FocusOnAMarkedDayShowsItsNote) {
    openMarked(kHolidays, D(1, 17, 2027));
    const std::string grid = "Use the mouse or cursor keys to change the day";
    struct Step {
        const char* what;
        std::function<void()> input;
        std::string status;
    };
    const std::vector<Step> steps = {
        {"Tab onto the 18th", [&] { script.key("VK_TAB"); }, "Martin Luther King Jr. Day"},
        {"Right onto the 19th", [&] { script.key("VK_RIGHT"); }, grid},
        {"a click on the 20th", [&] { script.click(cellOfDay(1, 20, 2027)); }, "Inauguration"},
        {"PgDn to the 20th of February", [&] { script.key("VK_NEXT"); }, grid},
        {"a typed date",
         [&] {
             typeDate("2/15/2027");
             script.key("VK_RETURN");
         },
         "Presidents' Day"},
        // February and March 2027 are laid out alike: the same cell, no arrive.
        {"PgDn to the same cell in March", [&] { script.key("VK_NEXT"); }, "Ides of March"},
        {"PgUp back", [&] { script.key("VK_PRIOR"); }, "Presidents' Day"},
    };
    for (const Step& s : steps) {
        s.input();
        script.run();
        EXPECT_EQ(host.status(), s.status) << s.what;
    }
}

// The note is the cell's own help text, where a reader finds it; other cells keep the grid's.
TEST_F(MarksTest, TheNoteIsTheCellsHelpText) {
    openMarked(kHolidays, D(1, 5, 2027));
    const std::string* note = form().helpText(obj(cellOfDay(1, 20, 2027)));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(*note, "Inauguration");
    EXPECT_EQ(form().helpText(obj(cellOfDay(1, 21, 2027))), form().helpText(obj("grpDays")));
    EXPECT_EQ(form().helpText(obj(cellOfDay(1, 6, 2027))), form().helpText(obj("grpDays")))
        << "a mark without a note";
}

TEST_F(MarksTest, NotesArePlainTextOnOneLine) {
    struct Case {
        std::string note;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"Tab\there", "Tab\\there"},
        {"two\nlines\r", "two\\nlines\\r"},
        {"\x1b[31mred", "\\e[31mred"},
        {"bell\a and \x7f", "bell\\x07 and \\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"bad \xff byte", "bad \\xff byte"},
        // C1 controls (U+0080..U+009F) escaped byte by byte, U+00A0 the first letter kept.
        {"csi \xc2\x9b"
         "2J",
         "csi \\xc2\\x9b2J"},
        {"\xc2\x80 and \xc2\x9f", "\\xc2\\x80 and \\xc2\\x9f"},
        {"no\xc2\xa0"
         "break",
         "no\xc2\xa0"
         "break"},
        {std::string(60, 'a') + " " + std::string(150, 'b') + " end",
         std::string(60, 'a') + "\u2026"},
    };
    std::vector<Mark> marks;
    for (std::size_t i = 0; i < cases.size(); ++i)
        marks.push_back({D(1, static_cast<int>(i) + 1, 2027), cases[i].note});
    openMarked(marks, D(1, 20, 2027));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string* note = form().helpText(obj(cellOfDay(1, static_cast<int>(i) + 1, 2027)));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(*note, cases[i].shown);
    }
}

TEST_F(MarksTest, TwoNotesForOneDayAreBothKept) {
    openMarked({{D(1, 18, 2027), "first"}, {D(1, 18, 2027), "second"}}, D(1, 18, 2027));
    EXPECT_EQ(host.status(), "first; second");
}

// In the window a marked day has a corner mark: its cell's top right corner is inked.
TEST_F(MarksTest, AMarkedDayIsPaintedWithACornerMark) {
    openMarked(kHolidays, D(1, 5, 2027));
    static Painter painter(96);
    Canvas c;
    painter.paintPage(form().root(), form().focus(), c);
    auto cornerInk = [&](int day) {
        const Rect r = obj(cellOfDay(1, day, 2027)).pageRect();
        const int right = (r.x + r.w + 7) / 15 - 2, top = (r.y + 7) / 15 + 1;
        int n = 0;
        for (int y = top; y < top + 3; ++y)
            for (int x = right - 2; x <= right; ++x) n += c.at(x, y) == Color{0, 0, 0};
        return n;
    };
    for (int day : {18, 20, 6}) EXPECT_EQ(cornerInk(day), 9) << day;
    for (int day : {17, 19, 21}) EXPECT_EQ(cornerInk(day), 0) << day;
}

}  // namespace
}  // namespace daypick::testing
