// The forms painted in the user's language: the painter draws every translated caption, the
// locale's month and weekday headers whole, at 96 DPI and scaled; nothing on the picker's
// page, its credits or the demonstration form is cut to an ellipsis, on a terminal either.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "backends/script/script.h"
#include "backends/terminal/cell_layout.h"
#include "backends/terminal/term_text.h"
#include "embed/picker_call.h"
#include "host/host.h"
#include "locale_fixture.h"
#include "paint/offscreen.h"
#include "paint/painter.h"

namespace daypick::host {
namespace {

using daypick::testing::ThreadLocale;

// What a form shows: the picker's calendar, the picker with its credits panel over it, the
// demonstration form.
enum class Shown { Calendar, Credits, Demo };
const std::pair<Shown, const char*> kShown[] = {
    {Shown::Calendar, "the picker's calendar"},
    {Shown::Credits, "the picker's credits"},
    {Shown::Demo, "the demonstration form"},
};

// Opens what is shown, on 12/25/1994 unless told, and hands its form to `look`.
void withShown(Shown shown, const std::function<void(Form&)>& look,
               Date date = Date::fromYMD(1994, 12, 25)) {
    ScriptBackend script;
    Host host(script);
    host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
    FormVar form(host);
    if (shown == Shown::Demo) {
        if (!form.open("DaypickDemo")) throw HostError(host.errorMessage());
    } else {
        PickerDefaults defaults;
        defaults.date = date;
        defaults.firstWeekday = kLocaleWeekday;
        if (!daypick::openPicker(form, defaults)) throw HostError(host.errorMessage());
        if (shown == Shown::Credits) form.form()->attach("txtCredits").setVisible(true);
    }
    look(*form.form());
    form.close();
}

std::vector<std::string> pageTexts(Form& f, int scale) {
    Painter p(96 * scale);
    std::vector<DrawnText> drawn;
    p.recordTexts(&drawn);
    Canvas c;
    p.paintPage(f.root(), nullptr, c);
    std::vector<std::string> texts;
    for (const DrawnText& d : drawn) texts.push_back(d.text);
    return texts;
}

bool related(const Object* a, const Object* b) {
    for (const Object* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    for (const Object* p = a->parent(); p; p = p->parent())
        if (p == b) return true;
    return false;
}

std::string nameOf(const Object& o) {
    const Object* named = const_cast<Object&>(o).namedSelfOrAncestor();
    return named ? named->name() : "?";
}

// On a terminal: every text, value and picture in its cells whole; a caption at least one
// blank cell away from the fields and buttons beside it.
std::vector<std::string> terminalFaults(Form& f) {
    using terminal::CellKind;
    const terminal::CellMap map = terminal::mapToCells(f.root());
    std::vector<std::string> faults;
    for (const terminal::CellItem& it : map.items) {
        if (it.occluded) continue;
        const int need = terminal::textCells(it.text);
        if ((it.kind == CellKind::Text || it.kind == CellKind::Value ||
             it.kind == CellKind::Picture) &&
            need > it.cells.w)
            faults.push_back("'" + it.text + "' cut to " + std::to_string(it.cells.w) + " cells");
        for (const terminal::CellLine& l : it.lines)
            if (terminal::textCells(l.text) > l.cells.w) faults.push_back("'" + l.text + "' cut");
        if (it.kind != CellKind::Text || it.text.empty()) continue;
        // The cells the caption's text takes as its alignment places it, one more each side.
        const host::Align a = it.object->look().align;
        const int w = std::min(need, it.cells.w);
        const int col = a == host::Align::Left    ? it.cells.col
                        : a == host::Align::Right ? it.cells.col + it.cells.w - w
                                                  : it.cells.col + (it.cells.w - w) / 2;
        const terminal::CellRect around{col - 1, it.cells.row, w + 2, it.cells.h};
        for (const terminal::CellItem& o : map.items)
            if (!o.occluded && (o.kind == CellKind::Value || o.kind == CellKind::Button) &&
                !related(it.object, o.object) && o.cells.intersects(around))
                faults.push_back("'" + it.text + "' touches " + nameOf(*o.object));
    }
    return faults;
}

struct PageCase {
    const char* locale;
    std::vector<std::string> whole;  // on the picker's calendar
};

const PageCase kPages[] = {
    {"C", {"Ok", "Cancel", "Date:", "Select a date", "December 1994", "S", "W"}},
    {"de_DE.UTF-8", {"OK", "Abbrechen", "Datum:", "Datum wählen", "Dezember 1994", "Mo", "Mi"}},
    {"fr_FR.UTF-8",
     {"OK", "Annuler", "Date\u00a0:", "Choisissez une date", "décembre 1994", "Lu", "Me"}},
    {"es_ES.UTF-8",
     {"Aceptar", "Cancelar", "Fecha:", "Seleccione una fecha", "diciembre de 1994", "L", "X"}},
    // Drawn with a fallback font that has the kana and kanji.
    {"ja_JP.UTF-8",
     {"OK", "取消(C)", "日付(A)", "日付を選択してください", "1994年12月", "日", "水"}},
    // Mirrored, and its texts put in order from the right.
    {"he_IL.UTF-8", {"אישור", "ביטול", "תאריך:", "נא לבחור תאריך", "דצמבר 1994", "א", "ד"}},
};

class LanguagePage : public ::testing::TestWithParam<PageCase> {};

// Both forms, the credits too, at every scale and on a terminal: no caption cut, none
// against its field.
TEST_P(LanguagePage, CaptionsDrawnWhole) {
    const PageCase& c = GetParam();
    ThreadLocale loc(c.locale);
    ASSERT_TRUE(loc.ok());
    for (const auto& [shown, what] : kShown) {
        SCOPED_TRACE(what);
        withShown(shown, [&](Form& f) {
            for (int scale : {1, 2, 3}) {
                SCOPED_TRACE("scale " + std::to_string(scale));
                const std::vector<std::string> texts = pageTexts(f, scale);
                EXPECT_FALSE(texts.empty());
                if (shown == Shown::Calendar) {
                    for (const std::string& t : c.whole)
                        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
                }
                for (const std::string& t : texts)
                    EXPECT_EQ(t.find("\u2026"), std::string::npos) << "cut: " << t;
            }
            for (const std::string& fault : terminalFaults(f))
                ADD_FAILURE() << "terminal: " << fault;
        });
    }
}

// Every month's caption, the longest of the language too ("septiembre de 2027"), whole at
// every scale and on a terminal.
TEST_P(LanguagePage, MonthCaptionsDrawnWhole) {
    ThreadLocale loc(GetParam().locale);
    ASSERT_TRUE(loc.ok());
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE("month " + std::to_string(month));
        withShown(
            Shown::Calendar,
            [&](Form& f) {
                const std::string caption = f.attach("txtMthYr").value();
                EXPECT_NE(caption.find("2027"), std::string::npos) << caption;
                for (int scale : {1, 2, 3}) {
                    const std::vector<std::string> texts = pageTexts(f, scale);
                    EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end())
                        << caption << " at scale " << scale;
                }
                for (const std::string& fault : terminalFaults(f))
                    ADD_FAILURE() << "terminal: " << fault;
            },
            Date::fromYMD(2027, month, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguagePage, ::testing::ValuesIn(kPages),
                         [](const auto& i) { return testing::localeTestName(i.param.locale); });

// The desktop's menus in the language, the Edit menu dropped down: every title, item and
// shortcut drawn whole (the status line may end in an ellipsis), each item's text left of its
// shortcut.
struct DesktopCase {
    const char* locale;
    std::vector<std::string> titles;
    std::vector<std::pair<std::string, std::string>> items;  // of the Edit menu
    std::string ok;                                          // a message box's button
};

const DesktopCase kDesktops[] = {
    {"C",
     {"File", "Edit"},
     {{"Cut", "Ctrl+X"}, {"Copy", "Ctrl+C"}, {"Paste", "Ctrl+V"}, {"Delete", "Del"}},
     "OK"},
    {"de_DE.UTF-8",
     {"Datei", "Bearbeiten"},
     {{"Ausschneiden", "Strg+X"},
      {"Kopieren", "Strg+C"},
      {"Einfügen", "Strg+V"},
      {"Löschen", "Entf"}},
     "OK"},
    {"fr_FR.UTF-8",
     {"Fichier", "Édition"},
     {{"Couper", "Ctrl+X"}, {"Copier", "Ctrl+C"}, {"Coller", "Ctrl+V"}, {"Supprimer", "Suppr"}},
     "OK"},
    {"es_ES.UTF-8",
     {"Archivo", "Edición"},
     {{"Cortar", "Ctrl+X"}, {"Copiar", "Ctrl+C"}, {"Pegar", "Ctrl+V"}, {"Eliminar", "Supr"}},
     "Aceptar"},
    {"ja_JP.UTF-8",
     {"ファイル(F)", "編集(E)"},
     {{"切り取り(T)", "Ctrl+X"},
      {"コピー(C)", "Ctrl+C"},
      {"貼り付け(P)", "Ctrl+V"},
      {"削除(D)", "Del"}},
     "OK"},
    {"he_IL.UTF-8",
     {"קובץ", "עריכה"},
     {{"גזירה", "Ctrl+X"}, {"העתקה", "Ctrl+C"}, {"הדבקה", "Ctrl+V"}, {"מחיקה", "Del"}},
     "אישור"},
};

class LanguageDesktop : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(LanguageDesktop, MenusDrawnWhole) {
    const DesktopCase& c = GetParam();
    ThreadLocale loc(c.locale);
    ASSERT_TRUE(loc.ok());
    ScriptBackend script;
    Host host(script);
    host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
    FormVar picker(host);
    ASSERT_TRUE(daypick::openPicker(picker, PickerDefaults{})) << host.errorMessage();
    Painter p(96);
    DesktopView view = desktopView(host, cascadeWindows(p, host));
    view.openMenu = 1;
    view.menuEnabled.assign(c.items.size(), true);
    std::vector<DrawnText> drawn;
    p.recordTexts(&drawn);
    Canvas canvas;
    p.paintDesktop(view, canvas);
    // The last text drawn as `t`: the desktop's parts are drawn over the forms.
    auto at = [&](const std::string& t) -> const DrawnText* {
        for (auto d = drawn.rbegin(); d != drawn.rend(); ++d)
            if (d->text == t) return &*d;
        return nullptr;
    };
    for (const std::string& t : c.titles) EXPECT_NE(at(t), nullptr) << t;
    for (const auto& [item, shortcut] : c.items) {
        const DrawnText* i = at(item);
        const DrawnText* s = at(shortcut);
        ASSERT_NE(i, nullptr) << item;
        ASSERT_NE(s, nullptr) << shortcut;
        // The shortcut stands after its item: to its right, or in a mirrored desktop to its left.
        if (host.desktopTexts().rightToLeft)
            EXPECT_LT(s->at.x + s->at.w, i->at.x) << item << " runs into " << shortcut;
        else
            EXPECT_LT(i->at.x + i->at.w, s->at.x) << item << " runs into " << shortcut;
    }

    // A message box: its button's word drawn whole inside the button.
    view.openMenu = -1;
    view.box = MessageBoxView{MsgKind::Info, "Daypick", "Hello", host.desktopTexts().boxOk};
    drawn.clear();
    p.paintDesktop(view, canvas);
    const DesktopGeometry g = p.layout(view, canvas.width, canvas.height);
    ASSERT_TRUE(g.box.has_value());
    const DrawnText* ok = at(c.ok);
    ASSERT_NE(ok, nullptr) << c.ok;
    EXPECT_GE(ok->at.x, g.box->ok.x) << c.ok;
    EXPECT_LE(ok->at.x + ok->at.w, g.box->ok.x + g.box->ok.w) << c.ok;
    picker.close();
}

// Blanks squeezed to one: a wrapped line drops the blanks where it breaks.
std::string squeezed(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The date field's help on the status line, the longest the picker shows (with the language's
// date pattern told after it): every word drawn, none cut to an ellipsis or past the desktop's
// edge, the status line below the picker's window, at every scale.
TEST_P(LanguageDesktop, FieldHelpOnTheStatusLineWhole) {
    ThreadLocale loc(GetParam().locale);
    ASSERT_TRUE(loc.ok());
    ScriptBackend script;
    Host host(script);
    host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
    FormVar picker(host);
    ASSERT_TRUE(daypick::openPicker(picker, PickerDefaults{})) << host.errorMessage();
    Form& f = *picker.form();
    const std::string* help = f.helpText(f.attach("fldDate"));
    ASSERT_NE(help, nullptr);
    host.message(*help);
    for (int scale : {1, 2, 3}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Painter p(96 * scale);
        p.fitForm(f.root());
        const DesktopView view = desktopView(host, cascadeWindows(p, host));
        std::vector<DrawnText> drawn;
        p.recordTexts(&drawn);
        Canvas canvas;
        p.paintDesktop(view, canvas);
        const DesktopGeometry g = p.layout(view, canvas.width, canvas.height);
        ASSERT_EQ(g.windows.size(), 1u);
        const PixRect& w = g.windows[0].frame;
        EXPECT_GE(g.statusLine.y, w.y + w.h);
        std::string joined;
        for (const DrawnText& d : drawn) {
            if (d.at.y < g.statusLine.y) continue;
            EXPECT_EQ(d.text.find("\u2026"), std::string::npos) << d.text;
            EXPECT_LE(d.at.x + d.at.w, canvas.width) << d.text;
            joined += (joined.empty() ? "" : " ") + d.text;
        }
        EXPECT_EQ(squeezed(joined), squeezed(*help));
    }
    picker.close();
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageDesktop, ::testing::ValuesIn(kDesktops),
                         [](const auto& i) { return testing::localeTestName(i.param.locale); });

}  // namespace
}  // namespace daypick::host
