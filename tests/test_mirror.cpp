// Right-to-left forms: which languages mirror, the mirroring of a layout (places, alignments,
// pictures, nested containers), and the mirrored picker as the window, the terminal and the
// keys show it: its first weekday's column on the right, its picture the stored one's seen in
// a mirror but for its texts, its cells and clicks where they are drawn, Left going forwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/script/script.h"
#include "backends/terminal/cell_layout.h"
#include "embed/picker_call.h"
#include "host/host.h"
#include "host/mirror.h"
#include "locale_fixture.h"
#include "paint/offscreen.h"
#include "paint/painter.h"
#include "png_read.h"
#include "temp_folder.h"

namespace daypick::host {
namespace {

using daypick::testing::ThreadLocale;

// ---- the languages ----

TEST(RightToLeft, LanguagesWrittenFromTheRight) {
    const std::pair<const char*, bool> cases[] = {
        {"he", true},
        {"he_IL.UTF-8", true},
        {"iw_IL", true},
        {"ar", true},
        {"ar_EG.UTF-8@latn", true},
        {"fa_IR", true},
        {"ur_PK", true},
        {"yi_US.UTF-8", true},
        {"ckb_IQ", true},
        {"en_US.UTF-8", false},
        {"de_DE", false},
        {"hr_HR", false},
        {"arn_CL", false},
        {"ja_JP.UTF-8", false},
        {"C", false},
        {"", false},
    };
    for (const auto& [language, rtl] : cases)
        EXPECT_EQ(languageIsRightToLeft(language), rtl) << language;
}

// The messages' language decides, LANGUAGE first as gettext reads it (outside the C locale);
// a setting decides over both.
TEST(RightToLeft, ChosenAsTheCatalogsAre) {
    struct Case {
        const char* locale;
        const char* language;  // LANGUAGE, null: unset
        std::optional<bool> forced;
        bool rtl;
    };
    const Case cases[] = {
        {"C", nullptr, std::nullopt, false},
        {"C", "he", std::nullopt, false},  // the C locale reads no catalog, nor LANGUAGE
        {"he_IL.UTF-8", nullptr, std::nullopt, true},
        {"ar_EG.UTF-8", nullptr, std::nullopt, true},
        {"de_DE.UTF-8", nullptr, std::nullopt, false},
        {"de_DE.UTF-8", "he:de", std::nullopt, true},
        {"he_IL.UTF-8", "de:he", std::nullopt, false},
        {"he_IL.UTF-8", nullptr, false, false},
        {"C", nullptr, true, true},
    };
    for (const Case& c : cases) {
        ThreadLocale loc(c.locale);
        ASSERT_TRUE(loc.ok()) << c.locale;
        if (c.language) setenv("LANGUAGE", c.language, 1);
        EXPECT_EQ(rightToLeft(c.forced), c.rtl)
            << c.locale << " LANGUAGE=" << (c.language ? c.language : "(unset)");
        unsetenv("LANGUAGE");
    }
}

// ---- the transformation ----

Object& addTo(Object& box, ObjClass cls, const std::string& name, Rect r,
              Align align = Align::Left) {
    Object& o = box.add(std::make_unique<Object>(cls, name));
    o.setRect(r);
    Look look;
    look.align = align;
    o.setLook(look);
    return o;
}

// A form of 1000 x 800 twips: texts of each alignment, a group holding a label and a field,
// a two-pixel picture, a rich text.
std::unique_ptr<Object> sampleTree() {
    auto root = std::make_unique<Object>(ObjClass::Form, "frm");
    root->setRect({0, 0, 1000, 800});
    Object& page = addTo(*root, ObjClass::Page, "pg", {0, 0, 1000, 800});
    addTo(page, ObjClass::Text, "txtLeft", {100, 50, 200, 100}, Align::Left);
    addTo(page, ObjClass::Text, "txtCentre", {0, 200, 1000, 100}, Align::Center);
    addTo(page, ObjClass::Text, "txtRight", {600, 300, 300, 100}, Align::Right);
    Object& group = addTo(page, ObjClass::Group, "grp", {100, 400, 400, 300});
    addTo(group, ObjClass::Text, "txtInner", {50, 10, 100, 20}, Align::Right);
    Object& field = addTo(group, ObjClass::Field, "fld", {0, 100, 400, 50}, Align::Right);
    addTo(field, ObjClass::EditRegion, "", {10, 5, 380, 40});
    Object& pic = addTo(page, ObjClass::Bitmap, "bmp", {900, 700, 100, 100});
    auto bmp = std::make_shared<Bitmap>();
    bmp->width = 2, bmp->height = 1, bmp->bitsPerPixel = 24;
    bmp->pixels = {{255, 0, 0}, {0, 0, 255}};
    pic.setBitmap("bmp.bmp", bmp);
    Object& rich = addTo(page, ObjClass::Text, "txtRich", {0, 0, 500, 40});
    rich.setRich({{Align::Left, {}}, {Align::Center, {}}, {Align::Right, {}}});
    return root;
}

Object& named(Object& o, const std::string& name) {
    if (o.name() == name) return o;
    for (const auto& ch : o.children())
        if (Object* found = &named(*ch, name); found->name() == name) return *found;
    return o;
}

TEST(MirrorTree, PlacesAndAlignmentsAsInAMirror) {
    struct Case {
        const char* name;
        Rect after;
        Align align;  // afterwards
    };
    const Case cases[] = {
        {"frm", {0, 0, 1000, 800}, Align::Left},  // the origin stays
        {"pg", {0, 0, 1000, 800}, Align::Left},
        {"txtLeft", {700, 50, 200, 100}, Align::Right},
        {"txtCentre", {0, 200, 1000, 100}, Align::Center},
        {"txtRight", {100, 300, 300, 100}, Align::Left},
        {"grp", {500, 400, 400, 300}, Align::Left},
        {"txtInner", {250, 10, 100, 20}, Align::Left},  // within its group
        {"fld", {0, 100, 400, 50}, Align::Right},       // a field's value keeps its side
        {"bmp", {0, 700, 100, 100}, Align::Left},
        {"txtRich", {500, 0, 500, 40}, Align::Right},
    };
    auto root = sampleTree();
    mirrorTree(*root);
    for (const Case& c : cases) {
        Object& o = named(*root, c.name);
        ASSERT_EQ(o.name(), c.name);
        EXPECT_EQ(o.rect(), c.after) << c.name << " at " << o.rect().x;
        EXPECT_EQ(o.look().align, c.align) << c.name;
    }
    EXPECT_EQ(named(*root, "grp").children()[0]->pageRect(), (Rect{750, 410, 100, 20}));
    Object& field = named(*root, "fld");
    EXPECT_EQ(field.childOfClass(ObjClass::EditRegion)->rect(), (Rect{10, 5, 380, 40}));
    const auto& lines = named(*root, "txtRich").rich();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].align, Align::Right);
    EXPECT_EQ(lines[1].align, Align::Center);
    EXPECT_EQ(lines[2].align, Align::Left);
    const Bitmap& pic = *named(*root, "bmp").bitmap();
    EXPECT_EQ(pic.at(0, 0), (Color{0, 0, 255}));
    EXPECT_EQ(pic.at(1, 0), (Color{255, 0, 0}));
}

// Twice is the stored tree again, every place, alignment and picture.
TEST(MirrorTree, TwiceIsTheStoredTree) {
    auto stored = sampleTree(), twice = sampleTree();
    mirrorTree(*twice);
    mirrorTree(*twice);
    std::function<void(const Object&, const Object&)> same = [&](const Object& a, const Object& b) {
        EXPECT_EQ(a.rect(), b.rect()) << a.name();
        EXPECT_EQ(a.look().align, b.look().align) << a.name();
        if (a.bitmap()) {
            EXPECT_EQ(a.bitmap()->pixels, b.bitmap()->pixels) << a.name();
        }
        ASSERT_EQ(a.children().size(), b.children().size());
        for (std::size_t i = 0; i < a.children().size(); ++i)
            same(*a.children()[i], *b.children()[i]);
    };
    same(*stored, *twice);
}

// ---- the picker mirrored ----

// The picker on the script backend, mirrored or not, in a language of the test build.
struct Opened {
    ScriptBackend script;
    Host host{script};
    FormVar form{host};
    Opened(std::optional<bool> rtl, Date date, bool weeks = false,
           std::vector<std::pair<Date, std::string>> marks = {}) {
        host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
        host.settings().rightToLeft = rtl;
        PickerDefaults defaults;
        defaults.date = date;
        defaults.firstWeekday = 0;  // Sunday
        PickerRules rules;
        rules.showWeeks = weeks;
        rules.marks = std::move(marks);
        if (!daypick::openPicker(form, defaults, rules)) throw HostError(host.errorMessage());
    }
    Form& f() { return *form.form(); }
    Object& obj(const std::string& n) { return f().attach(n); }
};

const Date kDec1994 = Date::fromYMD(1994, 12, 25);  // the 1st a Thursday: Day5

TEST(MirroredPicker, OpensMirroredInHebrew) {
    ThreadLocale he("he_IL.UTF-8");
    ASSERT_TRUE(he.ok());
    Opened rtl(std::nullopt, kDec1994);
    EXPECT_TRUE(rtl.f().mirrored());
    EXPECT_TRUE(rtl.host.desktopTexts().rightToLeft);
    // The first column (Sunday) is the rightmost; the days run leftwards.
    const Rect sun = rtl.obj("txtSun").pageRect(), sat = rtl.obj("txtSat").pageRect();
    EXPECT_GT(sun.x, sat.x);
    EXPECT_GT(rtl.obj("Day8").pageRect().x, rtl.obj("Day9").pageRect().x);
    EXPECT_EQ(rtl.obj("Day8").pageRect().x, rtl.obj("Day1").pageRect().x);
    // The steps back stand on the right.
    EXPECT_GT(rtl.obj("bmpYrBack").pageRect().x, rtl.obj("bmpYrFwd").pageRect().x);
    EXPECT_GT(rtl.obj("bmpMthBack").pageRect().x, rtl.obj("bmpMthFwd").pageRect().x);
    Opened ltr(false, kDec1994);
    EXPECT_FALSE(ltr.f().mirrored());
    EXPECT_LT(ltr.obj("txtSun").pageRect().x, ltr.obj("txtSat").pageRect().x);
}

// The week column opens at the calendar box's right, beyond the days, which keep their
// places in the box.
TEST(MirroredPicker, WeekColumnOnTheRight) {
    Opened plain(true, kDec1994), weeks(true, kDec1994, true);
    const Rect week = weeks.obj("txtWeek1").pageRect();
    for (int n = 1; n <= 37; ++n) {
        const std::string day = "Day" + std::to_string(n);
        const Rect r = weeks.obj(day).rect();
        EXPECT_LE(r.x + r.w, weeks.obj("txtWeek1").rect().x) << day;
        EXPECT_EQ(r, plain.obj(day).rect()) << day;
    }
    const Rect box = weeks.obj("boxCal").pageRect();
    EXPECT_LE(week.x + week.w, box.x + box.w);
    EXPECT_TRUE(weeks.obj("txtWeek1").shown());
}

// Left and Right go across the calendar the way they look: mirrored, Left is the next day.
TEST(MirroredPicker, ArrowsMoveAsTheyLook) {
    struct Case {
        bool rtl;
        const char* key;
        int day;  // of December 1994, from the 14th
    };
    const Case cases[] = {
        {true, "VK_LEFT", 15},   {true, "VK_RIGHT", 13}, {false, "VK_LEFT", 13},
        {false, "VK_RIGHT", 15}, {true, "VK_NEXT", 14},  // a page is a month either way
    };
    for (const Case& c : cases) {
        Opened o(c.rtl, Date::fromYMD(1994, 12, 14));
        o.script.key(c.key);
        o.script.run();
        const int month = std::string(c.key) == "VK_NEXT" ? 1 : 12;
        const int year = month == 1 ? 1995 : 1994;
        EXPECT_EQ(o.obj("fldDate").value(),
                  std::to_string(month) + "/" + std::to_string(c.day) + "/" + std::to_string(year))
            << (c.rtl ? "mirrored " : "") << c.key;
    }
}

// ---- the picture ----

int classOf(std::uint32_t argb) {
    // The 3D edges' light and shade trade sides in a mirror (the light stays at the top left).
    const std::uint32_t white = packColor(colors::kWhite), shade = packColor(colors::kShadow);
    return argb == white || argb == shade ? -1 : static_cast<int>(argb & 0xFFFFFF);
}

// Where texts are drawn: a text object's whole rectangle (a caption's button face), a field's
// inside its frame.
std::vector<PixRect> textAreas(const Painter& p, const Object& o, const Object& page,
                               std::vector<PixRect> out = {}) {
    if (!o.shown()) return out;
    const bool text = o.cls() == ObjClass::Text,
               value = o.cls() == ObjClass::EditRegion ||
                       (o.cls() == ObjClass::Field && !o.childOfClass(ObjClass::EditRegion));
    if (text || value) {
        // A button's caption may stand out of its text object, over the face.
        const bool caption = text && o.parent() && o.parent()->cls() == ObjClass::Button;
        Rect r = caption ? o.parent()->pageRect() : o.pageRect();
        // The mirrored tree's own place, as the painter reflects it.
        r.x = page.rect().w - r.x - r.w;
        PixRect px = p.px(r);
        px.x = p.px(page.rect().w) - px.x - px.w;
        const int frame = value ? p.scaled(o.look().frameWidth) + 1 : caption ? p.scaled(3) : 0;
        out.push_back(px.inset(frame));
    }
    for (const auto& ch : o.children()) out = textAreas(p, *ch, page, std::move(out));
    return out;
}

// The mirrored picker's picture (Hebrew) is the unmirrored one's (Hebrew too, a setting
// keeping it from the mirror) seen in a mirror, pixel for pixel, but for its texts: the
// calendar's cells, frames and steps at mirrored places. Through the PNG files it is written to.
TEST(MirroredPicker, PictureIsTheMirroredOne) {
    ThreadLocale he("he_IL.UTF-8");
    ASSERT_TRUE(he.ok());
    daypick::testing::TempFolder dir;
    for (int scale : {1, 2}) {
        // A marked day's corner mark as well.
        const std::vector<std::pair<Date, std::string>> marks{{Date::fromYMD(1994, 12, 14), "x"}};
        Opened rtl(std::nullopt, kDec1994, false, marks), ltr(false, kDec1994, false, marks);
        Painter p(96 * scale);
        const std::string a = dir / ("rtl.png"), b = dir / ("ltr.png");
        renderFormPng(p, rtl.f().root(), nullptr, a);
        renderFormPng(p, ltr.f().root(), nullptr, b);
        const Canvas m = loadPng(a), l = loadPng(b);
        ASSERT_EQ(m.width, l.width);
        ASSERT_EQ(m.height, l.height);
        const Object& page = *Painter::pageOf(rtl.f().root());
        const auto texts = textAreas(p, page, page);
        int compared = 0, differ = 0;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                if (std::any_of(texts.begin(), texts.end(),
                                [&](const PixRect& r) { return r.contains(x, y); }))
                    continue;
                ++compared;
                if (classOf(m.pixel(x, y)) != classOf(l.pixel(m.width - 1 - x, y)) && ++differ < 5)
                    ADD_FAILURE() << "at " << x << ", " << y << " scale " << scale;
            }
        EXPECT_EQ(differ, 0) << "scale " << scale << ", of " << compared;
        EXPECT_GT(compared, m.width * m.height / 3) << "scale " << scale;
        // The first weekday's cell of a full row (Day8, Sunday the 4th) is drawn at the right.
        const PixRect cell = p.px(rtl.obj("Day8").pageRect());
        EXPECT_GT(cell.x, m.width / 2);
    }
}

// ---- where the cells are, and the clicks ----

// The terminal's cells of the mirrored picker are the stored picker's mirrored within the
// page, item for item; the steps show their arrows the other way.
TEST(MirroredPicker, TerminalCellsMirrored) {
    for (bool weeks : {false, true}) {
        Opened rtl(true, kDec1994, weeks), ltr(false, kDec1994, weeks);
        const terminal::CellMap m = terminal::mapToCells(rtl.f().root());
        const terminal::CellMap l = terminal::mapToCells(ltr.f().root());
        ASSERT_EQ(m.cols, l.cols);
        ASSERT_EQ(m.items.size(), l.items.size());
        EXPECT_TRUE(m.mirrored);
        for (std::size_t i = 0; i < m.items.size(); ++i) {
            const terminal::CellItem &r = m.items[i], &s = l.items[i];
            const Object* named = s.object;
            while (named && named->name().empty()) named = named->parent();
            const std::string what = (named ? named->name() : "?") + (weeks ? " with weeks" : "") +
                                     " #" + std::to_string(i);
            EXPECT_EQ(r.object->name(), s.object->name());
            EXPECT_EQ(r.cells.col, l.cols - s.cells.col - s.cells.w) << what;
            EXPECT_EQ(r.cells.w, s.cells.w) << what;
            EXPECT_EQ(r.cells.row, s.cells.row) << what;
            EXPECT_EQ(r.occluded, s.occluded) << what;
            if (r.kind != terminal::CellKind::Picture) {
                EXPECT_EQ(r.text, s.text) << what;
            }
        }
    }
    Opened rtl(true, kDec1994);
    EXPECT_EQ(terminal::pictureText(rtl.obj("bmpYrBack")), ">>");
    EXPECT_EQ(terminal::pictureText(rtl.obj("bmpMthBack")), ">");
    EXPECT_EQ(terminal::pictureText(rtl.obj("bmpMthFwd")), "<");
    EXPECT_EQ(terminal::pictureText(rtl.obj("bmpYrFwd")), "<<");
}

// A click on the rightmost cell of a row picks the row's first weekday: on the terminal (its
// cell back to a page point) and in the window (its pixel through the painter's hit test).
TEST(MirroredPicker, RightmostCellIsTheFirstWeekday) {
    {
        Opened o(true, kDec1994);
        const terminal::CellMap map = terminal::mapToCells(o.f().root());
        const terminal::CellItem* rightmost = nullptr;
        const int row = map.items.empty() ? 0 : [&] {
            for (const auto& it : map.items)
                if (it.object->name() == "Day8") return it.cells.row;
            return -1;
        }();
        for (const auto& it : map.items)
            if (it.kind == terminal::CellKind::Value && it.cells.row == row && it.field &&
                it.field->name().rfind("Day", 0) == 0 &&
                (!rightmost || it.cells.col > rightmost->cells.col))
                rightmost = &it;
        ASSERT_NE(rightmost, nullptr);
        EXPECT_EQ(rightmost->field->name(), "Day8");
        const auto [x, y] =
            terminal::pagePoint(map, rightmost->cells.col + rightmost->cells.w - 1, row);
        o.script.clickAt(x, y);
        o.script.run();
        EXPECT_EQ(o.obj("fldDate").value(), "12/4/1994") << "terminal";
    }
    for (int scale : {1, 2}) {
        Opened o(true, kDec1994);
        Painter p(96 * scale);
        const DesktopView view = desktopView(o.host, cascadeWindows(p, o.host));
        const DesktopGeometry g = p.layout(view);
        ASSERT_EQ(g.windows.size(), 1u);
        const PixRect page = g.windows[0].page;
        // Each pixel across the row of Day8 to Day14 hits the cell drawn there: the stored
        // picker's pixels of it, mirrored.
        const Object& pg = *Painter::pageOf(o.f().root());
        auto drawnAt = [&](int x) -> std::string {
            for (int n = 8; n <= 14; ++n) {
                const Rect r = o.obj("Day" + std::to_string(n)).pageRect();
                PixRect d = p.px(Rect{pg.rect().w - r.x - r.w, r.y, r.w, r.h});
                d.x = page.w - d.x - d.w;
                if (x >= d.x && x < d.x + d.w) return "Day" + std::to_string(n);
            }
            return "";
        };
        const Rect day8 = o.obj("Day8").pageRect();
        const int y = p.px(day8.y + day8.h / 2);
        int cells = 0;
        for (int x = 0; x < page.w; ++x) {
            const DesktopHit h = p.hitTest(g, view, page.x + x, page.y + y);
            ASSERT_EQ(h.part, DesktopHit::Part::Page);
            std::string hit;
            for (int n = 8; n <= 14; ++n)
                if (o.obj("Day" + std::to_string(n)).pageRect().contains(h.x, h.y))
                    hit = "Day" + std::to_string(n);
            EXPECT_EQ(hit, drawnAt(x)) << "scale " << scale << " pixel " << x;
            cells += !hit.empty();
        }
        EXPECT_GT(cells, page.w / 2);
        std::string rightmost;
        for (int x = 0; x < page.w; ++x)
            if (!drawnAt(x).empty()) rightmost = drawnAt(x);
        EXPECT_EQ(rightmost, "Day8") << "scale " << scale;
    }
}

// ---- the desktop ----

// The menu bar's titles run from the right, each drop-down under its title; the message box's
// sign and text trade sides.
TEST(MirroredDesktop, MenusAndBoxMirrored) {
    Opened o(true, kDec1994);
    Painter p(96);
    DesktopView view = desktopView(o.host, cascadeWindows(p, o.host),
                                   MessageBoxView{MsgKind::Stop, "Error", "Bad date"});
    ASSERT_TRUE(view.rightToLeft);
    DesktopView ltrView = view;
    ltrView.rightToLeft = false;
    const DesktopGeometry m = p.layout(view, 640, 480), l = p.layout(ltrView, 640, 480);
    ASSERT_EQ(m.menus.size(), l.menus.size());
    ASSERT_FALSE(m.menus.empty());
    for (std::size_t i = 0; i < m.menus.size(); ++i) {
        const PixRect &mt = m.menus[i].title, &lt = l.menus[i].title;
        EXPECT_EQ(mt.x, 640 - lt.x - lt.w) << i;
        EXPECT_EQ(m.menus[i].drop.x, 640 - l.menus[i].drop.x - l.menus[i].drop.w) << i;
        EXPECT_EQ(m.menus[i].drop.x + m.menus[i].drop.w, mt.x + mt.w) << i;
        EXPECT_EQ(m.menus[i].items.front().rect.x, m.menus[i].drop.x + 1) << i;
    }
    ASSERT_TRUE(m.box && l.box);
    const PixRect& c = m.box->client;
    EXPECT_EQ(m.box->icon.x, 2 * c.x + c.w - l.box->icon.x - l.box->icon.w);
    EXPECT_EQ(m.box->text.x, 2 * c.x + c.w - l.box->text.x - l.box->text.w);
    EXPECT_GT(m.box->icon.x, m.box->text.x);
    EXPECT_EQ(m.box->ok, l.box->ok);
}

}  // namespace
}  // namespace daypick::host
