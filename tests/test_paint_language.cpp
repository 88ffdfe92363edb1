// The picker's page painted in the user's language: the painter draws every translated
// caption, the locale's month and weekday headers whole, at 96 DPI and scaled; nothing on the
// page is cut to an ellipsis.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/script/script.h"
#include "embed/picker_call.h"
#include "host/host.h"
#include "locale_fixture.h"
#include "paint/offscreen.h"
#include "paint/painter.h"

namespace daypick::host {
namespace {

using daypick::testing::ThreadLocale;

std::vector<std::string> pageTexts(int scale) {
    ScriptBackend script;
    Host host(script);
    host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
    FormVar picker(host);
    PickerDefaults defaults;
    defaults.date = Date::fromYMD(1994, 12, 25);
    defaults.firstWeekday = kLocaleWeekday;
    if (!daypick::openPicker(picker, defaults)) throw HostError(host.errorMessage());
    Painter p(96 * scale);
    std::vector<DrawnText> drawn;
    p.recordTexts(&drawn);
    Canvas c;
    p.paintPage(picker.form()->root(), nullptr, c);
    std::vector<std::string> texts;
    for (const DrawnText& d : drawn) texts.push_back(d.text);
    picker.close();
    return texts;
}

struct PageCase {
    const char* locale;
    std::vector<std::string> whole;
};

const PageCase kPages[] = {
    {"C", {"Ok", "Cancel", "Date:", "Select a date", "December 1994", "S", "W"}},
    {"de_DE.UTF-8", {"OK", "Abbrechen", "Datum:", "Datum wählen", "Dezember 1994", "Mo", "Mi"}},
    {"fr_FR.UTF-8",
     {"OK", "Annuler", "Date\u00a0:", "Choisissez une date", "décembre 1994", "Lu", "Me"}},
    {"es_ES.UTF-8",
     {"Aceptar", "Cancelar", "Fecha:", "Seleccione una fecha", "diciembre 1994", "L", "X"}},
};

class LanguagePage : public ::testing::TestWithParam<PageCase> {};

TEST_P(LanguagePage, CaptionsDrawnWhole) {
    const PageCase& c = GetParam();
    ThreadLocale loc(c.locale);
    ASSERT_TRUE(loc.ok());
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const std::vector<std::string> texts = pageTexts(scale);
        for (const std::string& t : c.whole)
            EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
        for (const std::string& t : texts)
            EXPECT_EQ(t.find("\u2026"), std::string::npos) << "cut: " << t;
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

INSTANTIATE_TEST_SUITE_P(Languages, LanguageDesktop, ::testing::ValuesIn(kDesktops),
                         [](const auto& i) { return testing::localeTestName(i.param.locale); });

}  // namespace
}  // namespace daypick::host
