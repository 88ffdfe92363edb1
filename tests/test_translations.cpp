// The forms in the user's language: the stored texts and the methods' texts through each
// module's catalog, the hot keys that the translated captions bring, and the rules for which
// texts are translated. In the C locale everything is the stored text.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/desktop_texts.h"
#include "host/error.h"
#include "host/host_text.h"
#include "host/hotkeys.h"
#include "host/mirror.h"
#include "host/text_keys.h"
#include "host/translate.h"
#include "locale_fixture.h"
#include "picker_fixture.h"

namespace daypick::testing {
namespace {

struct LanguageCase {
    const char* locale;
    const char* caption;  // December 1994
    const char* ok;
    const char* cancel;
    const char* dateLabel;
    const char* dateKey;    // the date field's Alt letter
    const char* cancelKey;  // Cancel's Alt letter
    const char* prompt;     // for a blank prompt
    const char* problem;    // the box for a committed text that is no date
    const char* banner;
    const char* shown;  // December 25, 1994 in the date field
};

const LanguageCase kLanguages[] = {
    {"C", "December 1994", "Ok", "Cancel", "Date:", "A", "C", "Select a date",
     "stop: Problem With Date Field / You must enter a valid date.",
     "Daypick 1.03 - pick a day with the mouse or the keys", "12/25/1994"},
    {"de_DE.UTF-8", "Dezember 1994", "OK", "Abbrechen", "Datum:", "D", "A", "Datum wählen",
     "stop: Problem im Datumsfeld / Bitte geben Sie ein gültiges Datum ein. Das Datum wird als "
     "Tag.Monat.Jahr geschrieben, zum Beispiel 25.12.1994.",
     "Daypick 1.03 - Tag mit der Maus oder den Tasten wählen", "25.12.1994"},
    {"fr_FR.UTF-8", "décembre 1994", "OK", "Annuler", "Date\u00a0:", "D", "A",
     "Choisissez une date",
     "stop: Problème dans le champ Date / Vous devez saisir une date valide. La date s'écrit "
     "jour/mois/année, par exemple 25/12/1994.",
     "Daypick 1.03 - choisissez un jour avec la souris ou le clavier", "25/12/1994"},
    {"es_ES.UTF-8", "diciembre de 1994", "Aceptar", "Cancelar", "Fecha:", "F", "C",
     "Seleccione una fecha",
     "stop: Problema en el campo Fecha / Debe introducir una fecha válida. La fecha se escribe "
     "día/mes/año, por ejemplo 25/12/1994.",
     "Daypick 1.03 - elija un día con el ratón o el teclado", "25/12/1994"},
    // Japanese keeps the English letters, in parentheses after the word.
    {"ja_JP.UTF-8", "1994年12月", "OK", "取消(C)", "日付(A)", "A", "C", "日付を選択してください",
     "stop: 日付の入力エラー / 有効な日付を入力してください。 "
     "日付は 年/月/日 の順に入力します（例: 1994/12/25）。",
     "Daypick 1.03 - マウスまたはキーボードで日付を選択", "1994/12/25"},
    // Hebrew letters as hot keys, typed as a Hebrew keyboard types them.
    {"he_IL.UTF-8", "דצמבר 1994", "אישור", "ביטול", "תאריך:", "ת", "ב", "נא לבחור תאריך",
     "stop: בעיה בשדה התאריך / יש להזין תאריך תקין. התאריך נכתב בסדר יום/חודש/שנה, למשל "
     "25/12/1994.",
     "Daypick 1.03 - בחירת יום בעכבר או במקלדת", "25/12/1994"},
};

class Language : public PickerTest, public ::testing::WithParamInterface<LanguageCase> {
  protected:
    std::string caption(const std::string& button) {
        return obj(button).childOfClass(ObjClass::Text)->value();
    }
};

TEST_P(Language, PickerTextsAndHotKeys) {
    const LanguageCase& c = GetParam();
    ThreadLocale loc(c.locale);
    ASSERT_TRUE(loc.ok());
    open(D(12, 25, 1994), "");
    EXPECT_EQ(val("txtMthYr"), c.caption);
    EXPECT_EQ(caption("btnOk"), c.ok);
    EXPECT_EQ(caption("btnCancel"), c.cancel);
    EXPECT_EQ(caption("fldDate"), c.dateLabel);
    EXPECT_EQ(val("txtPrompt"), c.prompt);
    EXPECT_EQ(host.status(), c.banner);
    EXPECT_EQ(val("fldDate"), c.shown);  // in the locale's short date pattern

    // The date field's letter, a text that is no date, Enter: the box in the language.
    script.altKey(c.dateKey);
    script.type("2/30/93");
    script.key("VK_RETURN");
    script.run();
    EXPECT_EQ(focus(), "fldDate");
    EXPECT_EQ(boxes(), std::vector<std::string>{c.problem});
    // Cancel's letter ends the pick with no date.
    script.altKey(c.cancelKey);
    script.run();
    EXPECT_EQ(returned(), "returned ");
}

// OK and Cancel stay where the layout has them in every language: a translation that widens
// them widens them about their centres, both inside the date field's span above them, each
// caption across its button's face. In English nothing widens. A language written from the
// right (Hebrew) has them where the mirrored layout has them: OK at the right of Cancel.
TEST_P(Language, ButtonsKeepTheirCentres) {
    const LanguageCase& c = GetParam();
    const char* const names[] = {"btnOk", "btnCancel", "fldDate"};
    std::map<std::string, Rect> stored;
    int formWidth = 0;
    {
        FormVar english(host);
        ASSERT_TRUE(english.open("DAYPICK")) << host.errorMessage();
        for (const char* n : names) stored[n] = english.form()->attach(n).rect();
        formWidth = english.form()->root().rect().w;
        english.close();
    }
    ThreadLocale loc(c.locale);
    ASSERT_TRUE(loc.ok());
    const bool mirrored = rightToLeft();
    EXPECT_EQ(mirrored, std::string(c.locale).rfind("he_", 0) == 0);
    if (mirrored)
        for (auto& [name, r] : stored) r.x = formWidth - r.x - r.w;
    open(D(12, 25, 1994), "");
    const Rect field = obj("fldDate").rect();
    EXPECT_EQ(field, stored["fldDate"]);
    const bool english = std::string(c.locale) == "C";
    for (const char* n : {"btnOk", "btnCancel"}) {
        const Rect was = stored[n];
        const Rect is = obj(n).rect();
        EXPECT_EQ(is.x + is.w / 2, was.x + was.w / 2) << n << ": its centre";
        EXPECT_EQ(is.w == was.w, english) << n << " is " << is.w << " wide, stored " << was.w;
        EXPECT_GE(is.w, was.w) << n;
        EXPECT_EQ(is.y, was.y) << n;
        EXPECT_EQ(is.h, was.h) << n;
        EXPECT_GE(is.x, field.x) << n << " reaches left of the date field";
        EXPECT_LE(is.x + is.w, field.x + field.w) << n << " reaches right of the date field";
        const Rect face = obj(n).childOfClass(ObjClass::Text)->rect();
        EXPECT_GE(face.x, 0) << n;
        EXPECT_LE(face.x + face.w, is.w) << n << ": its caption reaches past its edge";
    }
    const Rect& left = obj(mirrored ? "btnCancel" : "btnOk").rect();
    EXPECT_LT(left.x + left.w, obj(mirrored ? "btnOk" : "btnCancel").rect().x);
}

INSTANTIATE_TEST_SUITE_P(Languages, Language, ::testing::ValuesIn(kLanguages),
                         [](const auto& i) { return localeTestName(i.param.locale); });

// Hebrew marks Hebrew letters: the captions bring them as the hot keys of their fields and
// buttons (Alt and the key that types the letter on the Hebrew layout; the script backend
// types no letter past ANSI, so the terminal's end-to-end test presses them). The field is
// entered with the pointer here; its box tells the language's day/month/year order.
TEST_F(PickerTest, HebrewTextsAndHotKeyLetters) {
    ThreadLocale loc("he_IL.UTF-8");
    ASSERT_TRUE(loc.ok());
    open(D(12, 25, 1994), "");
    EXPECT_EQ(val("txtMthYr"), "דצמבר 1994");
    EXPECT_EQ(val("txtPrompt"), "נא לבחור תאריך");
    EXPECT_EQ(host.status(), "Daypick 1.03 - בחירת יום בעכבר או במקלדת");
    EXPECT_EQ(val("fldDate"), "25/12/1994");
    const struct {
        const char* name;
        const char* caption;
        const char* letter;
    } captions[] = {
        {"fldDate", "תאריך:", "ת"}, {"btnCancel", "ביטול", "ב"}, {"btnOk", "אישור", "א"}};
    for (const auto& c : captions) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(obj(c.name).childOfClass(ObjClass::Text)->value(), c.caption);
        EXPECT_EQ(captionHotKey(obj(c.name), "?"), c.letter);
    }
    script.click("fldDate");
    script.type("2/30/93");
    script.key("VK_RETURN");
    script.run();
    EXPECT_EQ(boxes(), std::vector<std::string>{
                           "stop: בעיה בשדה התאריך / יש להזין תאריך תקין. התאריך נכתב בסדר "
                           "יום/חודש/שנה, למשל 25/12/1994."});
}

// In every language each form's Alt letters are distinct letters or digits (whole characters:
// Hebrew marks Hebrew letters), and every caption that has a letter in English has one in the
// translation.
struct HotKeyCase {
    const char* locale;
    const char* form;
};

class HotKeys : public PickerTest, public ::testing::WithParamInterface<HotKeyCase> {};

// The hot-key name of the character at byte `underline` of `text`; empty when it is none.
std::string letterAt(const std::string& text, int underline) {
    if (underline < 0 || static_cast<std::size_t>(underline) >= text.size()) return {};
    const auto at = static_cast<std::size_t>(underline);
    const std::vector<char32_t> c =
        codePoints(std::string_view(text).substr(at, utf8Length(text, at)));
    return c.empty() ? std::string() : hotKeyLetter(c[0]);
}

void captionsOf(const Object& o, std::vector<const Object*>& out) {
    if (o.cls() == ObjClass::Text && o.look().underline >= 0) out.push_back(&o);
    for (const auto& ch : o.children()) captionsOf(*ch, out);
}

TEST_P(HotKeys, DistinctAndEveryCaptionHasOne) {
    const HotKeyCase& c = GetParam();
    FormVar english(host);
    ASSERT_TRUE(english.open(c.form)) << host.errorMessage();
    std::vector<const Object*> stored;
    captionsOf(english.form()->root(), stored);
    std::vector<std::string> storedNames;
    for (const Object* o : stored) storedNames.push_back(o->parent()->name());
    english.close();

    ThreadLocale loc(c.locale);
    ASSERT_TRUE(loc.ok());
    FormVar translated(host);
    ASSERT_TRUE(translated.open(c.form)) << host.errorMessage();
    std::vector<const Object*> shown;
    captionsOf(translated.form()->root(), shown);
    std::vector<std::string> shownNames;
    std::set<std::string> letters;
    for (const Object* o : shown) {
        shownNames.push_back(o->parent()->name());
        const std::string letter = letterAt(o->value(), o->look().underline);
        EXPECT_FALSE(letter.empty()) << o->value() << " of " << o->parent()->name();
        EXPECT_TRUE(letters.insert(letter).second)
            << "Alt+" << letter << " twice, again in " << o->value();
    }
    EXPECT_EQ(shownNames, storedNames);

    // The desktop's menus in the same language: each title's letter is free in the form (its
    // Alt keys would win over the menu's), the titles' letters differ, and so do the items'
    // within a menu; every title and item has a letter, as in English.
    const auto& menus = host.desktopTexts().menus;
    ASSERT_EQ(menus.size(), hostMenus().size());
    std::set<std::string> titleLetters;
    for (const MenuDef& m : menus) {
        const std::string letter = letterAt(m.title, m.underline);
        EXPECT_FALSE(letter.empty()) << m.title;
        EXPECT_FALSE(letters.count(letter))
            << "Alt+" << letter << " of the menu " << m.title << " is the form's";
        EXPECT_TRUE(titleLetters.insert(letter).second) << "Alt+" << letter << " twice";
        std::set<std::string> itemLetters;
        for (const MenuItemDef& it : m.items) {
            const std::string l = letterAt(it.text, it.underline);
            EXPECT_FALSE(l.empty()) << it.text;
            EXPECT_TRUE(itemLetters.insert(l).second) << l << " twice in " << m.title;
        }
    }
    translated.close();
}

const HotKeyCase kHotKeys[] = {
    {"de_DE.UTF-8", "DAYPICK"},     {"fr_FR.UTF-8", "DAYPICK"},     {"es_ES.UTF-8", "DAYPICK"},
    {"de_DE.UTF-8", "DaypickDemo"}, {"fr_FR.UTF-8", "DaypickDemo"}, {"es_ES.UTF-8", "DaypickDemo"},
    {"ja_JP.UTF-8", "DAYPICK"},     {"he_IL.UTF-8", "DAYPICK"},     {"ja_JP.UTF-8", "DaypickDemo"},
    {"he_IL.UTF-8", "DaypickDemo"},
};

INSTANTIATE_TEST_SUITE_P(Forms, HotKeys, ::testing::ValuesIn(kHotKeys), [](const auto& i) {
    return localeTestName(i.param.locale) + i.param.form;
});

// The desktop's own texts follow the forms' language: the menus with their letters and
// shortcuts, the box that tells a method's failure, "Busy" and the terminal's too-small
// notice; in the C locale they are the stored English ones.
struct DesktopCase {
    const char* locale;
    const char* menus;      // titles and items as the catalogs mark them, '|' between
    const char* shortcuts;  // of the items, '|' between
    const char* fileKey;    // the letter that opens the first menu, as its title has it
    const char* editKey;    // and the second
    const char* busy;
    const char* boxOk;
    const char* error;
    const char* tooSmall;   // a 30 x 10 terminal that needs 38 x 17
    const char* christmas;  // a reader's name of 12/25/1994, and of the 1st of May 2000
    const char* mayDay;
    const char* steps;  // the four steps' names, '|' between
};

const DesktopCase kDesktop[] = {
    {"C", "&File|E&xit|&Edit|Cu&t|&Copy|&Paste|&Delete", "|Ctrl+X|Ctrl+C|Ctrl+V|Del", "F", "E",
     "Busy", "OK", "Error", "The terminal is 30x10; it needs at least 38x17.", "December 25, 1994",
     "May 1, 2000", "Previous year|Previous month|Next month|Next year"},
    {"en_US.UTF-8", "&File|E&xit|&Edit|Cu&t|&Copy|&Paste|&Delete", "|Ctrl+X|Ctrl+C|Ctrl+V|Del", "F",
     "E", "Busy", "OK", "Error", "The terminal is 30x10; it needs at least 38x17.",
     "December 25, 1994", "May 1, 2000", "Previous year|Previous month|Next month|Next year"},
    {"de_DE.UTF-8", "Da&tei|&Beenden|B&earbeiten|&Ausschneiden|&Kopieren|E&infügen|&Löschen",
     "|Strg+X|Strg+C|Strg+V|Entf", "t", "e", "Beschäftigt", "OK", "Fehler",
     "Das Terminal hat 30x10 Zeichen; es braucht mindestens 38x17.", "25. Dezember 1994",
     "1. Mai 2000", "Vorheriges Jahr|Vorheriger Monat|Nächster Monat|Nächstes Jahr"},
    {"fr_FR.UTF-8", "&Fichier|&Quitter|Édi&tion|Co&uper|&Copier|C&oller|&Supprimer",
     "|Ctrl+X|Ctrl+C|Ctrl+V|Suppr", "F", "t", "Occupé", "OK", "Erreur",
     "Le terminal fait 30x10\u00a0; il lui faut au moins 38x17.", "25 décembre 1994", "1 mai 2000",
     "Année précédente|Mois précédent|Mois suivant|Année suivante"},
    {"es_ES.UTF-8", "A&rchivo|&Salir|&Edición|Cor&tar|&Copiar|&Pegar|&Eliminar",
     "|Ctrl+X|Ctrl+C|Ctrl+V|Supr", "r", "E", "Ocupado", "Aceptar", "Error",
     "El terminal mide 30x10; necesita al menos 38x17.", "25 de diciembre de 1994",
     "1 de mayo de 2000", "Año anterior|Mes anterior|Mes siguiente|Año siguiente"},
    {"ja_JP.UTF-8", "ファイル(&F)|終了(&X)|編集(&E)|切り取り(&T)|コピー(&C)|貼り付け(&P)|削除(&D)",
     "|Ctrl+X|Ctrl+C|Ctrl+V|Del", "F", "E", "処理中", "OK", "エラー",
     "端末のサイズは 30x10 です。38x17 以上必要です。", "1994年12月25日", "2000年5月1日",
     "前年|前月|翌月|翌年"},
    // Hebrew letters open the menus by the character typed.
    {"he_IL.UTF-8", "&קובץ|&יציאה|&עריכה|&גזירה|&העתקה|ה&דבקה|&מחיקה", "|Ctrl+X|Ctrl+C|Ctrl+V|Del",
     "ק", "ע", "עסוק", "אישור", "שגיאה", "גודל המסוף הוא 30x10; נדרש לפחות 38x17.",
     "25 בדצמבר 1994", "1 במאי 2000", "השנה הקודמת|החודש הקודם|החודש הבא|השנה הבאה"},
};

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (&p == &parts.front() ? "" : "|") + p;
    return out;
}

class DesktopLanguage : public PickerTest, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(DesktopLanguage, MenusBoxesAndNotices) {
    const DesktopCase& c = GetParam();
    ThreadLocale loc(c.locale);
    ASSERT_TRUE(loc.ok());
    open(D(12, 25, 1994), "");
    const DesktopTexts& t = host.desktopTexts();
    std::vector<std::string> menus, shortcuts;
    for (const MenuDef& m : t.menus) {
        menus.push_back(markedCaption(m.title, m.underline));
        for (const MenuItemDef& it : m.items) {
            menus.push_back(markedCaption(it.text, it.underline));
            shortcuts.push_back(it.shortcut);
        }
    }
    EXPECT_EQ(joined(menus), c.menus);
    EXPECT_EQ(joined(shortcuts), c.shortcuts);
    EXPECT_EQ(t.busy, c.busy);
    EXPECT_EQ(t.boxOk, c.boxOk);
    EXPECT_EQ(tooSmallNotice(t.tooSmall, 30, 10, 38, 17), c.tooSmall);
    EXPECT_EQ(longDateName(t.longDate, 1994, 12, 25), c.christmas);
    EXPECT_EQ(longDateName(t.longDate, 2000, 5, 1), c.mayDay);
    EXPECT_EQ(joined(std::vector<std::string>(t.steps.begin(), t.steps.end())), c.steps);

    // The first menu's letter opens it, in the language (typed as the user's keyboard types
    // it); the second's switches to the second menu; Escape closes it; the second's letter
    // opens it from the closed bar too.
    script.typeWith(c.fileKey, kAlt);
    script.run();
    EXPECT_EQ(script.menusOpened, std::vector<std::string>{c.fileKey});
    EXPECT_EQ(host.menuState().menu, 0);
    script.typeWith(c.editKey, kAlt);
    script.run();
    EXPECT_EQ(host.menuState().menu, 1);
    script.key("VK_ESCAPE");
    script.run();
    EXPECT_FALSE(host.menuState().open());
    script.typeWith(c.editKey, kAlt);
    script.run();
    EXPECT_EQ(host.menuState().menu, 1);
    EXPECT_EQ(script.menusOpened, (std::vector<std::string>{c.fileKey, c.editKey, c.editKey}));
    script.key("VK_ESCAPE");
    script.run();
    EXPECT_FALSE(host.menuState().open());
    EXPECT_EQ(script.beeps, 0);

    // A method's failure is told under the language's title.
    script.call([] { throw HostError("it failed"); });
    script.run();
    EXPECT_EQ(boxes(), std::vector<std::string>{std::string("stop: ") + c.error + " / it failed"});
    EXPECT_EQ(returned(), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, DesktopLanguage, ::testing::ValuesIn(kDesktop),
                         [](const auto& i) { return localeTestName(i.param.locale); });

TEST(Captions, TooSmallNoticeFillsItsSizes) {
    EXPECT_EQ(tooSmallNotice("{size} < {needed}", 1, 2, 30, 40), "1x2 < 30x40");
    EXPECT_EQ(tooSmallNotice("no sizes", 1, 2, 3, 4), "no sizes");  // a catalog that drops them
    EXPECT_EQ(tooSmallNotice("{needed}, {size}", 1, 2, 3, 4), "3x4, 1x2");
}

TEST(Captions, MarkedAndBack) {
    struct Case {
        std::string text;
        int underline;
        std::string marked;
    };
    const Case cases[] = {
        {"Date:", 1, "D&ate:"},
        {"Ok", 0, "&Ok"},
        {"Quit", -1, "Quit"},
        {"A&B", 2, "A&&&B"},
        {"Fish & Chips", -1, "Fish && Chips"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marked);
        EXPECT_EQ(markedCaption(c.text, c.underline), c.marked);
        int underline = 99;
        EXPECT_EQ(unmarkedCaption(c.marked, underline), c.text);
        EXPECT_EQ(underline, c.underline);
    }
    int underline = 99;
    EXPECT_EQ(unmarkedCaption("Ende&", underline), "Ende&");  // a mark at the end is itself
    EXPECT_EQ(underline, -1);
}

TEST(Captions, WhichTextsAreTranslated) {
    EXPECT_FALSE(isTranslatableText("S"));
    EXPECT_FALSE(isTranslatableText("25"));
    EXPECT_TRUE(isTranslatableText("Ok"));
    EXPECT_TRUE(isTranslatableText("Date:"));
    EXPECT_FALSE(isTranslatableRun("aypick"));
    EXPECT_FALSE(isTranslatableRun(" from"));
    EXPECT_FALSE(isTranslatableRun("         *"));
    EXPECT_TRUE(isTranslatableRun("Free software, no warranty"));
}

// No catalog, or a text it lacks: the text itself; the empty text is never the catalog's
// header.
// The host's own lines for the user come from its catalog, with their places filled; in the C
// locale they are the stored English ones.
TEST(HostLines, InTheLanguage) {
    struct Case {
        const char* locale;
        const char* noDisplay;
        const char* notFound;
    };
    const Case cases[] = {
        {"C", "no display to open a window on (x)",
         "The form F was not found on the form path (p)"},
        {"de_DE.UTF-8", "kein Bildschirm, auf dem sich ein Fenster öffnen ließe (x)",
         "Das Formular F wurde im Formularpfad nicht gefunden (p)"},
        {"fr_FR.UTF-8", "aucun écran où ouvrir une fenêtre (x)",
         "Le formulaire F est introuvable dans le chemin des formulaires (p)"},
        {"es_ES.UTF-8", "no hay pantalla en la que abrir una ventana (x)",
         "No se encontró el formulario F en la ruta de formularios (p)"},
        {"ja_JP.UTF-8", "ウィンドウを開くディスプレイがありません (x)",
         "フォーム F がフォーム パスに見つかりません (p)"},
        {"he_IL.UTF-8", "אין תצוגה שאפשר לפתוח בה חלון (x)", "הטופס F לא נמצא בנתיב הטפסים (p)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        ThreadLocale loc(c.locale);
        ASSERT_TRUE(loc.ok());
        EXPECT_EQ(hostText(N_("no display to open a window on ({why})"), {{"why", "x"}}),
                  c.noDisplay);
        EXPECT_EQ(hostText(N_("The form {name} was not found on the form path ({path})"),
                           {{"name", "F"}, {"path", "p"}}),
                  c.notFound);
    }
    // A value is never read for names again.
    EXPECT_EQ(hostText("cannot write {file}: {why}", {{"file", "{why}"}, {"why", "full"}}),
              "cannot write {why}: full");
}

TEST(Captions, CatalogFallsBackToTheText) {
    ThreadLocale loc("de_DE.UTF-8");
    ASSERT_TRUE(loc.ok());
    EXPECT_EQ(Catalog()("Ok"), "Ok");
    const Catalog picker = moduleCatalog("DAYPICK", DAYPICK_TEST_FORM_DIR);
    EXPECT_EQ(picker(""), "");
    EXPECT_EQ(picker("no such text"), "no such text");
    EXPECT_EQ(picker("Bad Date"), "Ungültiges Datum");
}

}  // namespace
}  // namespace daypick::testing
