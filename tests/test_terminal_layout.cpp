// The terminal backend's pure parts: forms' layouts in character cells, and terminal bytes
// into the host's keys and pointer reports.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>

#include "backends/terminal/cell_layout.h"
#include "backends/terminal/term_input.h"
#include "host/layout.h"
#include "key_print.h"
#include "locale_fixture.h"
#include "picker_fixture.h"

namespace daypick::testing {

using terminal::CellItem;
using terminal::CellKind;
using terminal::CellMap;

namespace {

// Hands wellPlaced the form's page as a const object, the point from which it collects what is
// shown.
struct Painterless {
    static const Object* page(Form& f) { return f.page(); }
};

// True when one object is an ancestor of the other, at whatever depth and in either order. An
// object is not related to itself, and siblings are not related. Parts that hold one another are
// expected to share cells, so the overlap check passes over them.
bool related(const Object* a, const Object* b) {
    for (const Object* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    for (const Object* p = a->parent(); p; p = p->parent())
        if (p == b) return true;
    return false;
}

// The objects a terminal shows a part for.
bool drawn(const Object& o) {
    switch (o.cls()) {
        case ObjClass::Text:
        case ObjClass::Button:
        case ObjClass::Bitmap:
        case ObjClass::EditRegion:
            return true;
        case ObjClass::Field:
            // A field with an edit region is shown through that region, which is counted by
            // itself; counting the field as well would ask for a second part.
            return !o.childOfClass(ObjClass::EditRegion);
        default:
            return false;
    }
}

void collect(const Object& o, std::vector<const Object*>& out) {
    // A hidden object takes its whole subtree with it, even children whose own visible flag is
    // set.
    if (!o.visible()) return;
    if (drawn(o)) out.push_back(&o);
    for (const auto& c : o.children()) collect(*c, out);
}

// Every shown object has cells of its own; no two shown parts overlap unless one holds the
// other; no text is cut; rich lines are all placed, away from the panel's own objects; the
// page and its window frame fit 80 x 24 with the menu bar and the status line.
::testing::AssertionResult wellPlaced(Form& f, const std::set<std::string>& mayBeCovered = {}) {
    CellMap map = terminal::mapToCells(f.root());
    // The frame takes two columns and two rows, the menu bar and the status line one row each, so
    // a page may be at most 78 by 20 cells. A page of 79 columns needs 81 and fails.
    if (map.cols + 2 > 80 || map.rows + 2 + 2 > 24)
        return ::testing::AssertionFailure()
               << "page of " << map.cols << "x" << map.rows << " cells";
    std::vector<const Object*> shown;
    collect(*Painterless::page(f), shown);
    for (const Object* o : shown) {
        const CellItem* it = nullptr;
        for (const CellItem& i : map.items)
            if (i.object == o) it = &i;
        if (!it)
            return ::testing::AssertionFailure()
                   << "no cells for " << o->name() << " '" << o->value() << "'";
        if (it->cells.w < 1 || it->cells.h < 1)
            return ::testing::AssertionFailure() << o->name() << " has no cell";
        // An unnamed part is reported under its nearest named ancestor. The cast is for a lookup
        // that is not const; nothing is changed through it.
        const Object* named = const_cast<Object*>(o)->namedSelfOrAncestor();
        std::string owner = named ? named->name() : "";
        bool covered = false;
        // Naming a container in mayBeCovered covers everything inside it, because the search goes
        // from the object itself up through its parents.
        for (const Object* p = o; p; p = p->parent())
            if (mayBeCovered.count(p->name())) covered = true;
        // Checked both ways: a part that should be covered but can still be seen fails just like
        // one covered by surprise.
        if (it->occluded != covered)
            return ::testing::AssertionFailure()
                   << owner << (it->occluded ? " covered" : " not covered");
        // These kinds are measured as one piece of text, in cells and not bytes. Rich text is
        // measured line by line further down.
        if ((it->kind == CellKind::Text || it->kind == CellKind::Value ||
             it->kind == CellKind::Picture) &&
            terminal::textCells(it->text) > it->cells.w)
            return ::testing::AssertionFailure()
                   << "'" << it->text << "' of " << owner << " cut to " << it->cells.w << " cells";
    }
    for (std::size_t i = 0; i < map.items.size(); ++i)
        for (std::size_t j = i + 1; j < map.items.size(); ++j) {
            const CellItem &a = map.items[i], &b = map.items[j];
            // Covered parts share cells with what covers them, and a container shares cells with
            // its contents, so both kinds of pair are passed over. Other pairs may not have a
            // single cell in common.
            if (a.occluded || b.occluded || related(a.object, b.object)) continue;
            if (a.cells.intersects(b.cells))
                return ::testing::AssertionFailure()
                       << "'" << a.text << "' (" << a.object->name() << ") overlaps '" << b.text
                       << "' (" << b.object->name() << ")";
        }
    for (const CellItem& it : map.items) {
        if (it.kind != CellKind::Rich || it.occluded) continue;
        // Blank lines of rich text get no placed line, so only lines with something other than
        // spaces are counted against the placed ones.
        std::size_t nonEmpty = 0;
        for (const TextLine& l : it.object->rich()) {
            std::string t;
            // The runs are joined first because a line is blank only when all its runs are;
            // counting run by run would count a line of two runs twice.
            for (const TextRun& r : l.runs) t += r.text;
            if (t.find_first_not_of(' ') != std::string::npos) ++nonEmpty;
        }
        if (it.lines.size() != nonEmpty)
            return ::testing::AssertionFailure()
                   << it.lines.size() << " of " << nonEmpty << " rich lines placed";
        for (const terminal::CellLine& l : it.lines) {
            // A placed line has to hold its text and also lie wholly inside the item's own cells.
            if (terminal::textCells(l.text) > l.cells.w || !it.cells.covers(l.cells))
                return ::testing::AssertionFailure() << "rich line '" << l.text << "' cut";
            // The pair check above leaves out a panel and its children, so this one looks for a
            // child sitting on a line of the panel's text. Sharing the panel's empty cells is
            // allowed.
            for (const CellItem& o : map.items)
                if (o.object != it.object && related(it.object, o.object) &&
                    o.cells.intersects(l.cells))
                    return ::testing::AssertionFailure()
                           << "rich line '" << l.text << "' under " << o.object->name();
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// Adds nothing to the picker's fixture; it gives these tests a suite name of their own.
class TerminalLayout : public PickerTest {};

// Months of every shape: four, five and six weeks, the longest month name, the first and the
// last supported months.
TEST_F(TerminalLayout, PickerMonthsAreWellPlaced) {
    // The weeks start on Sunday. February 2015 starts on one and fills four rows; December 1994
    // starts on a Thursday, so 4 + 31 = 35 cells fill five; August 2026 starts on a Saturday, so 6
    // + 31 = 37 cells need six. September has the longest name.
    const Date dates[] = {D(12, 25, 1994), D(2, 1, 2015), D(8, 31, 2026), D(9, 30, 2026),
                          D(5, 31, 2026),  D(1, 1, 100),  D(12, 31, 9999)};
    for (Date d : dates) {
        // The fixture has one picker for all the dates, so the one from the round before is closed
        // first.
        if (picker.isOpen()) picker.close();
        Form& f = open(d, "Select a date");
        EXPECT_TRUE(wellPlaced(f)) << strVal(d);
    }
}

TEST_F(TerminalLayout, CreditsPanelCoversTheCalendarWhole) {
    Form& f = open(D(12, 25, 1994));
    obj("txtCredits").setVisible(true);
    // Every shown part inside boxCal must be covered and no part outside it, so a panel that is a
    // little too small or too large fails.
    EXPECT_TRUE(wellPlaced(f, {"boxCal"}));
}

// The day cells keep the window's order: seven columns, Day1 to Day7 left to right in the
// first row, each week one row below the last.
TEST_F(TerminalLayout, DayCellsFormSevenColumns) {
    Form& f = open(D(12, 25, 1994));
    // No month shows all 37 cells at once, the most being 31, so they are made visible here to
    // check the whole grid. 37 is the last cell a month can reach: six places before the first day
    // and 31 days.
    for (int n = 1; n <= 37; ++n) obj(cell(n)).setVisible(true);
    CellMap map = terminal::mapToCells(f.root());
    auto at = [&](int n) {
        for (const CellItem& it : map.items)
            if (it.object == &obj(cell(n))) return it.cells;
        // The failure is not fatal, and the empty rectangle lets the loop go on to the other
        // cells.
        ADD_FAILURE() << cell(n) << " has no cells";
        return terminal::CellRect{};
    };
    for (int n = 1; n <= 37; ++n) {
        // Leaves out Day1, Day8, Day15 and so on, which start a row and have no neighbour to the
        // left. The others must begin past their neighbour's last column; a gap is allowed.
        if (n % 7 != 1) {
            EXPECT_GT(at(n).col, at(n - 1).col + at(n - 1).w - 1) << cell(n);
            EXPECT_EQ(at(n).row, at(n - 1).row) << cell(n);
        }
        // From Day8 on there is a cell seven days earlier: the same column, and a row no higher
        // than the first one below that cell.
        if (n > 7) {
            EXPECT_EQ(at(n).col, at(n - 7).col) << cell(n);
            EXPECT_GE(at(n).row, at(n - 7).row + at(n - 7).h) << cell(n);
        }
    }
    // The headers sit over the columns.
    const char* heads[] = {"txtSun", "txtMon", "txtTue", "txtWed", "txtThu", "txtFri", "txtSat"};
    for (int k = 0; k < 7; ++k)
        for (const CellItem& it : map.items)
            if (it.object == &obj(heads[k])) {
                // Heading k stands over Day k + 1: txtSun over Day1, txtSat over Day7.
                EXPECT_EQ(it.cells.col, at(k + 1).col) << heads[k];
                EXPECT_LT(it.cells.row, at(k + 1).row) << heads[k];
            }
}

// With the week numbers the page still fits 80 x 24 with nothing cut or overlapping, and each
// number stands in its row of days, left of the first column.
TEST_F(TerminalLayout, WeekNumbersStandBeforeTheirRows) {
    showWeeks = true;
    for (int first : {0, 1}) {
        firstWeekday = first;
        for (Date d : {D(12, 28, 2026), D(1, 3, 2027), D(2, 1, 2015), D(12, 30, 2024)}) {
            if (picker.isOpen()) picker.close();
            Form& f = open(d);
            EXPECT_TRUE(wellPlaced(f)) << strVal(d) << " from " << first;
            CellMap map = terminal::mapToCells(f.root());
            auto at = [&](const std::string& n) -> const CellItem* {
                for (const CellItem& it : map.items)
                    if (it.object == &obj(n)) return &it;
                return nullptr;
            };
            for (int r = 0; r < 6; ++r) {
                const std::string week = "txtWeek" + std::to_string(r + 1);
                const CellItem* w = at(week);
                ASSERT_EQ(w != nullptr, obj(week).shown()) << week;
                if (!w) continue;
                const CellItem* day = at(cell(r * 7 + 1));  // column 0, or its row's neighbour
                if (!day) day = at(cell(r * 7 + 7));
                ASSERT_NE(day, nullptr) << week;
                EXPECT_EQ(w->text, val(week));
                EXPECT_EQ(w->cells.row, day->cells.row) << week;
                EXPECT_LT(w->cells.col + w->cells.w, at(cell(8))->cells.col + 1) << week;
            }
        }
    }
}

// Hidden day cells get no cells; shown ones do.
TEST_F(TerminalLayout, HiddenDayCellsAreLeftOut) {
    Form& f = open(D(2, 1, 2015));  // 28 days from a Sunday: Day29 to Day37 hidden
    CellMap map = terminal::mapToCells(f.root());
    for (int n = 1; n <= 37; ++n) {
        bool has = false;
        for (const CellItem& it : map.items) has = has || it.object == &obj(cell(n));
        // Compared with the object's own shown(), so the check works both ways: a hidden cell with
        // a place fails, and so does a shown one without.
        EXPECT_EQ(has, obj(cell(n)).shown()) << cell(n);
    }
}

// A click on any cell of a part reaches that part's object in the host's hit test.
TEST_F(TerminalLayout, EveryCellPointsAtItsObject) {
    Form& f = open(D(12, 25, 1994));
    CellMap map = terminal::mapToCells(f.root());
    for (const CellItem& it : map.items) {
        // The hit test is expected to answer with a named object, so a part without a name counts
        // as its nearest named ancestor.
        Object* want = const_cast<Object*>(it.object)->namedSelfOrAncestor();
        // Named texts lying directly on the page are not part of this check.
        if (it.kind == CellKind::Text && !it.object->name().empty() &&
            it.object->parent() == f.page())
            continue;
        for (int r = it.cells.row; r < it.cells.row + it.cells.h; ++r)
            for (int c = it.cells.col; c < it.cells.col + it.cells.w; ++c) {
                // Where parts lie over one another, a cell belongs to the one itemAt finds there.
                // Only cells that come back to this very item are tried, compared by address
                // within the same map.
                if (terminal::itemAt(map, c, r) != &it) continue;
                // The host's hit test knows page coordinates only, so the cell is turned back into
                // a point the way a click on it would be.
                auto [x, y] = terminal::pagePoint(map, c, r);
                Object* got = host.hitTest(f, x, y);
                EXPECT_EQ(got, want)
                    << "cell " << c << "," << r << " of " << (want ? want->name() : "?") << " hits "
                    << (got ? got->name() : "nothing");
            }
    }
}

TEST_F(TerminalLayout, DemonstrationFormIsWellPlaced) {
    FormVar demo(host);
    // Fatal, because the next line uses the form that a failed open would not provide.
    ASSERT_TRUE(demo.open("DaypickDemo")) << host.errorMessage();
    EXPECT_TRUE(wellPlaced(*demo.form()));
}

// A picture's symbol is the step its layout declares, whatever its name or file: the picker's
// own year-back picture declared as a month forward shows ">", and pictures that declare no
// step show "#", the picker's names and files notwithstanding.
TEST(TerminalPictures, StepSymbolsComeFromTheDeclaredDirection) {
    auto picture = [](const std::string& name, const std::string& file, const std::string& more) {
        return R"({"class": "Bitmap", "name": ")" + name +
               R"(", "x": 0, "y": 0, "width": 255, "height": 195, "bitmap": ")" + file + R"(")" +
               more + "}";
    };
    const std::string text =
        R"({"form": "PLUG", "name": "frmPlug", "title": "p", "page": {"class": "Page",
        "width": 3000, "height": 3000, "children": [)" +
        picture("bmpYrBack", "bmpYrBack.bmp", R"(, "role": "step", "step": "monthForward")") +
        ", " +
        picture("bmpMthBack", "bmpMthBack.bmp", R"(, "role": "step", "step": "yearForward")") +
        ", " + picture("bmpMthFwd", "bmpMthFwd.bmp", R"(, "role": "step", "step": "yearBack")") +
        ", " + picture("bmpYrFwd", "bmpYrFwd.bmp", R"(, "role": "step", "step": "monthBack")") +
        ", " + picture("bmpPlain", "bmpYrBack.bmp", "") + "]}}";
    const host::Layout l = host::parseLayout(text, "PLUG.json", DAYPICK_SOURCE_DIR "/picker");
    const char* const expected[] = {">", ">>", "<<", "<", "#"};
    const auto& pictures = l.root->children().at(0)->children();
    ASSERT_EQ(pictures.size(), std::size(expected));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i]->name());
        EXPECT_EQ(terminal::pictureText(*pictures[i]), expected[i]);
    }
    const CellMap map = terminal::mapToCells(*l.root);
    std::vector<std::string> shown;
    for (const CellItem& it : map.items)
        if (it.kind == CellKind::Picture) shown.push_back(it.text);
    EXPECT_EQ(shown, (std::vector<std::string>{">", ">>", "<<", "<", "#"}));
}

// In each language of the catalogs the picker (with the language's default prompt, and with
// its credits over the calendar) and the demonstration form keep every text whole and apart
// on the terminal; a Japanese character takes two cells.
class TerminalLanguage : public PickerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TerminalLanguage, TextsStayWholeAndApart) {
    ThreadLocale loc(GetParam());
    ASSERT_TRUE(loc.ok());
    Form& f = open(D(12, 25, 1994), "");
    EXPECT_TRUE(wellPlaced(f));
    obj("txtCredits").setVisible(true);
    EXPECT_TRUE(wellPlaced(f, {"boxCal"}));
    picker.close();
    FormVar demo(host);
    ASSERT_TRUE(demo.open("DaypickDemo")) << host.errorMessage();
    EXPECT_TRUE(wellPlaced(*demo.form()));
}

INSTANTIATE_TEST_SUITE_P(Languages, TerminalLanguage,
                         ::testing::Values("de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8",
                                           "ja_JP.UTF-8", "he_IL.UTF-8"),
                         [](const auto& i) { return localeTestName(i.param); });

// ---- terminal bytes ----

struct KeyCase {
    // Fed up to its terminating zero, so a row cannot hold a zero byte. The character is a code
    // point, or 0 for a key that types nothing.
    const char* bytes;
    Key key;
    int ch;
    bool alt, shift, ctrl;
};

TEST(TerminalInput, KeysOfTheContract) {
    const KeyCase cases[] = {
        {"\x1b[A", Key::Up, 0, false, false, false},
        {"\x1bOB", Key::Down, 0, false, false, false},
        {"\x1b[C", Key::Right, 0, false, false, false},
        {"\x1b[D", Key::Left, 0, false, false, false},
        {"\t", Key::Tab, 0, false, false, false},
        {"\x1b[Z", Key::Tab, 0, false, true, false},
        {"\x1b[5~", Key::PageUp, 0, false, false, false},
        {"\x1b[6~", Key::PageDown, 0, false, false, false},
        {"\x1b[6;2~", Key::PageDown, 0, false, true, false},
        {"\x1b[5;5~", Key::PageUp, 0, false, false, true},
        {"\x1b[1;5C", Key::Right, 0, false, false, true},
        {"\x1bOQ", Key::F2, 0, false, false, false},
        {"\x1b[12~", Key::F2, 0, false, false, false},
        {"\x1b[21~", Key::F10, 0, false, false, false},
        {"\x1b[H", Key::Home, 0, false, false, false},
        {"\x1b[4~", Key::End, 0, false, false, false},
        {"\x1bOF", Key::End, 0, false, false, false},
        {"\x1b[3~", Key::Delete, 0, false, false, false},
        {"\x1b[2~", Key::Insert, 0, false, false, false},
        {"\x1b[1~", Key::Home, 0, false, false, false},
        {"\x1b[7~", Key::Home, 0, false, false, false},
        {"\x1b[8~", Key::End, 0, false, false, false},
        {"\x1b[F", Key::End, 0, false, false, false},
        {"\x1bOH", Key::Home, 0, false, false, false},
        {"\x1bOP", Key::F1, 0, false, false, false},
        {"\x1bOR", Key::F3, 0, false, false, false},
        {"\x1bOS", Key::F4, 0, false, false, false},
        {"\x1b[1;2P", Key::F1, 0, false, true, false},
        {"\x1bO2P", Key::F1, 0, false, true, false},
        {"\x1b[11~", Key::F1, 0, false, false, false},
        {"\x1b[13~", Key::F3, 0, false, false, false},
        {"\x1b[14~", Key::F4, 0, false, false, false},
        {"\x1b[15~", Key::F5, 0, false, false, false},
        {"\x1b[17~", Key::F6, 0, false, false, false},
        {"\x1b[18~", Key::F7, 0, false, false, false},
        {"\x1b[19~", Key::F8, 0, false, false, false},
        {"\x1b[20~", Key::F9, 0, false, false, false},
        {"\x1b[23~", Key::F11, 0, false, false, false},
        {"\x1b[24~", Key::F12, 0, false, false, false},
        {"\x1b[24;3~", Key::F12, 0, true, false, false},
        {"\x1b[1;7D", Key::Left, 0, true, false, true},
        // Meta (modifier bit 8, as terminals with a Meta key send it) is Alt, alone and with
        // the others.
        {"\x1b[1;9C", Key::Right, 0, true, false, false},
        {"\x1b[1;10D", Key::Left, 0, true, true, false},
        {"\x1b[6;13~", Key::PageDown, 0, true, false, true},
        {"\x1b[1;16A", Key::Up, 0, true, true, true},
        {"\x1b[1;11P", Key::F1, 0, true, false, false},
        {"\x7f", Key::Back, 0, false, false, false},
        {"\x08", Key::Back, 0, false, false, false},  // ^H, what some terminals send for it
        {"\r", Key::Return, 0, false, false, false},
        {"\x1bo", Key::O, 'o', true, false, false},
        {"\x1bO", Key::O, 'o', true, true, false},
        {"\x1b\x1b[6~", Key::PageDown, 0, true, false, false},
        {"\x18", Key::X, 0, false, false, true},
        {"\x01", Key::A, 0, false, false, true},
        {"\x1a", Key::Z, 0, false, false, true},
        {"\n", Key::Return, 0, false, false, false},
        {"\x1b\x1b", Key::Escape, 0, true, false, false},
        {"\x1b[", Key::Oem4, '[', true, false, false},
        {";", Key::Oem1, ';', false, false, false},
        {"\"", Key::Oem7, '"', false, true, false},
        {"\\", Key::Oem5, '\\', false, false, false},
        {"a", Key::A, 'a', false, false, false},
        {"A", Key::A, 'A', false, true, false},
        {"/", Key::Oem2, '/', false, false, false},
        {"?", Key::Oem2, '?', false, true, false},
        {"7", Key::D7, '7', false, false, false},
        {" ", Key::Space, ' ', false, false, false},
        {"\xc3\xa9", Key::Packet, 0xE9, false, false, false},
    };
    for (const KeyCase& k : cases) {
        terminal::InputDecoder d;
        d.feed(k.bytes);
        terminal::TermInput in;
        // "ESC O" alone waits for more; once nothing follows it is Alt+Shift+O.
        bool got = d.next(in, false) || d.next(in, true);
        ASSERT_TRUE(got) << keyName(k.key);
        ASSERT_EQ(in.type, terminal::TermInput::Type::Key) << keyName(k.key);
        EXPECT_EQ(in.key.key, k.key) << "bytes for " << keyName(k.key);
        EXPECT_EQ(in.key.ch, k.ch) << keyName(k.key);
        EXPECT_EQ(in.key.alt, k.alt) << keyName(k.key);
        EXPECT_EQ(in.key.shift, k.shift) << keyName(k.key);
        EXPECT_EQ(in.key.ctrl, k.ctrl) << keyName(k.key);
        EXPECT_FALSE(d.pending()) << keyName(k.key);
    }
}

// ESC and a UTF-8 letter is Alt and that letter, as the character it types: the hot key of a
// caption that underlines it ("_\u00dcbernehmen"), past ANSI too.
TEST(TerminalInput, EscapeAndALetterPastAsciiIsAltAndThatLetter) {
    const struct {
        const char* bytes;
        int ch;
        char32_t cp;
    } cases[] = {
        {"\x1b\xc3\x9c", 0xDC, U'\u00dc'},  // Ü
        {"\x1b\xc3\xbc", 0xFC, U'\u00fc'},  // ü
        {"\x1b\xc3\x89", 0xC9, U'\u00c9'},  // É
        {"\x1b\xc5\x81", 0, U'\u0141'},     // Ł: no ANSI code
        {"\x1bo", 'o', U'o'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        terminal::InputDecoder d;
        d.feed(c.bytes);
        terminal::TermInput in;
        ASSERT_TRUE(d.next(in, false));
        ASSERT_EQ(in.type, terminal::TermInput::Type::Key);
        EXPECT_EQ(in.key.key, c.cp < 0x80 ? Key::O : Key::Packet);
        EXPECT_TRUE(in.key.alt);
        EXPECT_EQ(in.key.ch, c.ch);
        EXPECT_EQ(in.key.cp, c.cp);
        EXPECT_FALSE(d.pending());
    }
}

TEST(TerminalInput, LoneEscapeWaitsThenIsEscape) {
    terminal::InputDecoder d;
    terminal::TermInput in;
    d.feed("\x1b");
    EXPECT_FALSE(d.next(in, false));  // more may follow
    // The second argument says that no more input is coming, which settles the waiting ESC as a
    // key of its own.
    ASSERT_TRUE(d.next(in, true));
    EXPECT_EQ(in.key.key, Key::Escape);
    EXPECT_FALSE(in.key.alt);
    // A sequence split between two reads is one key.
    d.feed("\x1b[6");
    // The incomplete bytes are kept, not dropped or given out as separate keys; with the next feed
    // they read as ESC [6;5~, Ctrl+PageDown.
    EXPECT_FALSE(d.next(in, false));
    d.feed(";5~");
    ASSERT_TRUE(d.next(in, false));
    EXPECT_EQ(in.key.key, Key::PageDown);
    EXPECT_TRUE(in.key.ctrl);
}

// UTF-8 from the terminal: each whole character is one key; a malformed sequence (a lead byte
// without its continuation bytes, a stray continuation byte, a byte no UTF-8 has, a character
// written long, a surrogate, a code point past U+10FFFF) gives no key, and the key after it
// still comes. Keys are written as their characters, "<hex>" for an ANSI code past ASCII and
// "<P>" for a character without one.
TEST(TerminalInput, Utf8CharactersAndMalformedSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string keys;
    } const cases[] = {
        {"two bytes", "\xc3\xa9!", "<e9>!"},
        {"three bytes", "\xe2\x82\xac!", "<80>!"},  // the euro sign, ANSI 0x80
        {"four bytes", "\xf0\x9f\x98\x80!", "<P>!"},
        {"the last two-byte character", "\xdf\xbf!", "<P>!"},
        {"the first three-byte character", "\xe0\xa0\x80!", "<P>!"},
        {"the first four-byte character", "\xf0\x90\x80\x80!", "<P>!"},
        {"the last character", "\xf4\x8f\xbf\xbf!", "<P>!"},
        {"a lead of two without its continuation", "\xc3(", "("},
        {"a lead of three with one continuation", "\xe2\x82(", "("},
        {"a lead of three, a letter, a continuation", "\xe2(\xac", "("},
        {"a lead of four with two continuations", "\xf0\x9f\x98(", "("},
        {"a lead of four, then a two-byte character", "\xf0\xc3\xa9", "<e9>"},
        {"stray continuations", "\x80\xbf(", "("},
        {"bytes no UTF-8 has", "\xf8\xfe\xff(", "("},
        {"a slash written long in two", "\xc0\xaf(", "("},
        {"the last two-byte written long", "\xc1\xbf(", "("},
        {"a slash written long in three", "\xe0\x80\xaf(", "("},
        {"a character written long in four", "\xf0\x8f\xbf\xbf(", "("},
        {"a surrogate", "\xed\xa0\x80(", "("},
        {"past U+10FFFF", "\xf4\x90\x80\x80(", "("},
        {"a lead past U+10FFFF", "\xf5\x80\x80\x80(", "("},
        {"cut short at the end", "(\xe2\x82", "("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        terminal::InputDecoder d;
        d.feed(c.bytes);
        std::string keys;
        terminal::TermInput in;
        while (d.next(in, true)) {
            ASSERT_EQ(in.type, terminal::TermInput::Type::Key);
            const int ch = in.key.ch;
            if (ch >= 0x20 && ch < 0x7F) {
                keys += static_cast<char>(ch);
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "<%x>", ch);
                keys += ch ? std::string(hex) : std::string("<P>");
            }
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_FALSE(d.pending());
    }
    // A character split between two reads waits for its last byte, and is one key.
    terminal::InputDecoder d;
    terminal::TermInput in;
    d.feed("\xf0\x9f\x98");
    EXPECT_FALSE(d.next(in, false));
    EXPECT_TRUE(d.pending());
    d.feed("\x80");
    ASSERT_TRUE(d.next(in, false));
    EXPECT_EQ(in.key.key, Key::Packet);
    EXPECT_FALSE(d.pending());
}

// A terminal of an 8-bit character set: a byte past ASCII is the character its set gives it,
// alone or after ESC (Alt); a byte the set lacks gives no key; a UTF-8 pair is two bytes of
// the set, not one character.
TEST(TerminalInput, EightBitCharacterSet) {
    std::array<char32_t, 128> high{};
    high[0xFC - 0x80] = U'\u00fc';  // ü
    high[0xA4 - 0x80] = U'\u20ac';  // the euro sign, as ISO-8859-15 has it
    high[0xC3 - 0x80] = U'\u00c3';
    high[0xA9 - 0x80] = U'\u00a9';
    const struct {
        const char* bytes;
        std::vector<char32_t> cps;
        bool alt;
    } cases[] = {
        {"\xfc", {U'\u00fc'}, false},
        {"\x1b\xfc", {U'\u00fc'}, true},
        {"\xa4", {U'\u20ac'}, false},
        {"\x80"
         "a",
         {U'a'},
         false},  // no character in the set
        {"\xc3\xa9", {U'\u00c3', U'\u00a9'}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        terminal::InputDecoder d;
        d.useEightBitSet(high);
        d.feed(c.bytes);
        std::vector<char32_t> cps;
        terminal::TermInput in;
        while (d.next(in, true)) {
            ASSERT_EQ(in.type, terminal::TermInput::Type::Key);
            EXPECT_EQ(in.key.alt, c.alt);
            cps.push_back(in.key.cp);
        }
        EXPECT_EQ(cps, c.cps);
    }
}

TEST(TerminalInput, SgrMouseReports) {
    using K = terminal::TermMouse::Kind;
    // A report gives button, column and row, the last two counted from 1, so 10;5 becomes column
    // 9, row 4. A final M is a press and m a release. Adding 32 to the button marks a motion: 35
    // is motion with button value 3, none held, and 32 motion with button 0 down.
    struct Case {
        const char* bytes;
        K kind;
        int button, col, row;
    } cases[] = {
        {"\x1b[<0;10;5M", K::Press, 0, 9, 4},      {"\x1b[<0;10;5m", K::Release, 0, 9, 4},
        {"\x1b[<2;1;1M", K::Press, 2, 0, 0},       {"\x1b[<2;1;1m", K::Release, 2, 0, 0},
        {"\x1b[<35;80;24M", K::Motion, 3, 79, 23}, {"\x1b[<32;3;4M", K::Motion, 0, 2, 3},
    };
    for (const Case& c : cases) {
        terminal::InputDecoder d;
        d.feed(c.bytes);
        terminal::TermInput in;
        // The message starts after the ESC byte, so that printing it does not send a live sequence
        // to the terminal.
        ASSERT_TRUE(d.next(in, false)) << c.bytes + 1;
        ASSERT_EQ(in.type, terminal::TermInput::Type::Mouse) << c.bytes + 1;
        EXPECT_EQ(in.mouse.kind, c.kind) << c.bytes + 1;
        EXPECT_EQ(in.mouse.button, c.button) << c.bytes + 1;
        EXPECT_EQ(in.mouse.col, c.col) << c.bytes + 1;
        EXPECT_EQ(in.mouse.row, c.row) << c.bytes + 1;
    }
    // An Escape right before a report stays an Escape.
    {
        terminal::InputDecoder d;
        // Before a key's sequence a second ESC means Alt, as in the Alt+PageDown row above. A
        // pointer report takes no such prefix, so the first ESC has to come out by itself.
        d.feed("\x1b\x1b[<0;10;5M");
        terminal::TermInput in;
        ASSERT_TRUE(d.next(in, false));
        EXPECT_EQ(in.key.key, Key::Escape);
        ASSERT_TRUE(d.next(in, false));
        EXPECT_EQ(in.type, terminal::TermInput::Type::Mouse);
    }
    // The wheel and a malformed report give nothing, and what follows them still comes.
    terminal::InputDecoder d;
    d.feed(
        "\x1b[<64;1;1M\x1b[<1;2M"
        "a");
    terminal::TermInput in;
    // A single call gives the letter, so the decoder passes over both unusable reports itself. If
    // it returned false for them, the caller would wait with input still at hand.
    ASSERT_TRUE(d.next(in, false));
    EXPECT_EQ(in.key.key, Key::A);
}

// What no terminal sends decodes without overflow, deep calls or a cost past its length:
// coordinates past what an int holds, runs of ESC, a sequence with endless parameters.
TEST(TerminalInput, HostileBytes) {
    using K = terminal::TermMouse::Kind;
    // The highest cell a report can give, counted from 0; larger coordinates are held to it.
    constexpr int far = terminal::kMaxMouseCell - 1;
    struct Case {
        std::string bytes;
        K kind;
        int col, row;
    } const mice[] = {
        {"\x1b[<0;99999999999999999999;5M", K::Press, far, 4},
        {"\x1b[<32;2147483648;2147483647M", K::Motion, far, far},
        {"\x1b[<0;0;0m", K::Release, 0, 0},
    };
    for (const Case& c : mice) {
        terminal::InputDecoder d;
        d.feed(c.bytes);
        terminal::TermInput in;
        ASSERT_TRUE(d.next(in, false)) << c.bytes.substr(1);
        ASSERT_EQ(in.type, terminal::TermInput::Type::Mouse) << c.bytes.substr(1);
        EXPECT_EQ(in.mouse.kind, c.kind) << c.bytes.substr(1);
        EXPECT_EQ(in.mouse.col, c.col) << c.bytes.substr(1);
        EXPECT_EQ(in.mouse.row, c.row) << c.bytes.substr(1);
    }
    // A drag that far off still gives a page point inside an int.
    auto [x, y] = terminal::pagePoint(terminal::CellMap{}, far, far);
    // A product too large for an int could come out negative, which these two checks would catch.
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);

    // 100,000 ESC bytes: each an Escape, the last two Alt+Escape.
    {
        terminal::InputDecoder d;
        d.feed(std::string(100000, '\x1b'));
        terminal::TermInput in;
        int escapes = 0, altEscapes = 0, other = 0;
        // With true the decoder never waits for more, so the loop drains it to the end.
        while (d.next(in, true)) {
            if (in.key.key != Key::Escape) ++other;
            (in.key.alt ? altEscapes : escapes)++;
        }
        EXPECT_EQ(other, 0);
        // 99,998 single ones and the two bytes of the one Alt+Escape make up the 100,000 bytes.
        EXPECT_EQ(escapes, 99998);
        EXPECT_EQ(altEscapes, 1);
        EXPECT_FALSE(d.pending());
    }
    // Endless parameters are dropped, and the key after them still comes.
    {
        terminal::InputDecoder d;
        std::string p = "\x1b[";
        for (int i = 0; i < 50000; ++i) p += "1;";
        d.feed(p + "A" + "b");
        terminal::TermInput in;
        ASSERT_TRUE(d.next(in, false));
        // The A that ends the sequence goes with it. Had the parameters merely been ignored, the
        // first key would be Up.
        EXPECT_EQ(in.key.key, Key::B);
        EXPECT_FALSE(d.pending());
    }
}

// Cells of text: wide characters take two, combining marks none.
TEST(TerminalText, CellsOfText) {
    // Bytes and cells differ: "Wählen" is 7 bytes in 6 cells, the accented e 3 bytes in one, the
    // two CJK characters 6 bytes in 4.
    struct Case {
        const char* text;
        int cells;
    } const cases[] = {
        {"", 0},
        {"Date:", 5},
        {"W\xc3\xa4hlen", 6},             // ä
        {"e\xcc\x81", 1},                 // e and a combining acute
        {"\xe6\x97\xa5\xe4\xbb\x98", 4},  // two CJK characters
        {"\xe2\x80\xa6", 1},              // …
    };
    for (const Case& c : cases) EXPECT_EQ(terminal::textCells(c.text), c.cells) << c.text;
}

// A message box's text in cells: its own lines kept, long ones broken at blanks, a word wider
// than a line broken inside; nothing of the text lost but the blanks at a break.
TEST(TerminalText, WrapsAtBlanks) {
    // "one two" is exactly 7 cells and stays whole at width 7, but not at 6. Blanks at the start
    // of a line are kept. The path is wider than 12, so it starts a new line and is cut after 12
    // cells; its rest, "g/path)", still leaves room for " here". At width 4 two wide characters
    // fill a line.
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } const cases[] = {
        {"short", 10, {"short"}},
        {"", 10, {""}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 6, {"one", "two", "three"}},
        {"a\n\nb", 5, {"a", "", "b"}},
        {"  indented text", 10, {"  indented", "text"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"the path (/a/very/long/path) here", 12, {"the path", "(/a/very/lon", "g/path) here"}},
        {"\xc3\xa4\xc3\xa4\xc3\xa4 \xc3\xb6", 3, {"\xc3\xa4\xc3\xa4\xc3\xa4", "\xc3\xb6"}},
        {"\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5", 4, {"\xe6\x97\xa5\xe6\x97\xa5", "\xe6\x97\xa5"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminal::wrapCells(c.text, c.width), c.lines) << c.text << " in " << c.width;
        // Measures the result separately from the expected lines, so a row whose expected text is
        // itself too wide does not pass.
        for (const std::string& l : terminal::wrapCells(c.text, c.width))
            EXPECT_LE(terminal::textCells(l), c.width) << l;
    }
}

// The status line in cells: a row for each line of the wrapped text while the rows last; past
// them, the last row holds the rest cut at a word with the ellipsis, never wider than a row.
TEST(TerminalText, StatusRowsWrapThenCutTheLast) {
    const std::string help = "Enter a new date.  Use F2 or double click to mouse to edit date.";
    struct Case {
        std::string text;
        int width, maxRows;
        std::vector<std::string> rows;
    } const cases[] = {
        {"Ready", 78, 6, {"Ready"}},
        {"", 78, 6, {""}},
        {help, 78, 6, {help}},
        {help, 38, 6, {"Enter a new date.  Use F2 or double", "click to mouse to edit date."}},
        {help, 38, 2, {"Enter a new date.  Use F2 or double", "click to mouse to edit date."}},
        {help, 20, 2, {"Enter a new date.", "Use F2 or double..."}},
        {help, 20, 1, {"Enter a new date...."}},
        {help, 20, 0, {"Enter a new date...."}},
    };
    for (const Case& c : cases) {
        const auto rows = terminal::statusRows(c.text, c.width, c.maxRows, "...");
        EXPECT_EQ(rows, c.rows) << c.text << " in " << c.width << " x " << c.maxRows;
        for (const std::string& r : rows) EXPECT_LE(terminal::textCells(r), c.width) << r;
    }
}

// The weekday letters and the day cells share seven columns of one width at one pitch, each
// letter over its days.
TEST_F(TerminalLayout, CalendarColumnsShareOneWidthAndPitch) {
    Form& f = open(D(12, 25, 1994));
    for (int n = 1; n <= 37; ++n) obj(cell(n)).setVisible(true);
    CellMap map = terminal::mapToCells(f.root());
    auto at = [&](const Object& o) {
        for (const CellItem& it : map.items)
            if (it.object == &o) return it.cells;
        ADD_FAILURE() << o.name() << " has no cells";
        return terminal::CellRect{};
    };
    const char* letters[] = {"txtSun", "txtMon", "txtTue", "txtWed", "txtThu", "txtFri", "txtSat"};
    const terminal::CellRect first = at(obj(letters[0]));
    // Taken from the first two letters; the other columns are then held to it.
    const int pitch = at(obj(letters[1])).col - first.col;
    // The pitch is at least the width, so neighbouring columns do not overlap.
    EXPECT_GT(pitch, first.w - 1);
    for (int k = 0; k < 7; ++k) {
        const terminal::CellRect l = at(obj(letters[k]));
        EXPECT_EQ(l.w, first.w) << letters[k];
        // Measured from the first column, not from the neighbour, so a drift of one cell anywhere
        // in the row shows.
        EXPECT_EQ(l.col, first.col + k * pitch) << letters[k];
        // Goes down one weekday's column: 1, 8, 15, 22, 29, 36 for Sunday and 2 to 37 for Monday,
        // while the other five end in the fifth row.
        for (int n = k + 1; n <= 37; n += 7) {
            EXPECT_EQ(at(obj(cell(n))).col, l.col) << cell(n);
            EXPECT_EQ(at(obj(cell(n))).w, l.w) << cell(n);
        }
    }
}

}  // namespace daypick::testing
