// The forms in the user's language: the stored texts and the methods' texts through each
// module's catalog, the hot keys that the translated captions bring, and the rules for which
// texts are translated. In the C locale everything is the stored text.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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
};

const LanguageCase kLanguages[] = {
    {"C", "December 1994", "Ok", "Cancel", "Date:", "A", "C", "Select a date",
     "stop: Problem With Date Field / You must enter a valid date.",
     "Daypick 1.03 - pick a day with the mouse or the keys"},
    {"de_DE.UTF-8", "Dezember 1994", "OK", "Abbrechen", "Datum:", "D", "A", "Datum wählen",
     "stop: Problem im Datumsfeld / Bitte geben Sie ein gültiges Datum ein.",
     "Daypick 1.03 - Tag mit der Maus oder den Tasten wählen"},
    {"fr_FR.UTF-8", "décembre 1994", "OK", "Annuler", "Date\u00a0:", "D", "A",
     "Choisissez une date",
     "stop: Problème dans le champ Date / Vous devez saisir une date valide.",
     "Daypick 1.03 - choisissez un jour avec la souris ou le clavier"},
    {"es_ES.UTF-8", "diciembre 1994", "Aceptar", "Cancelar", "Fecha:", "F", "C",
     "Seleccione una fecha", "stop: Problema en el campo Fecha / Debe introducir una fecha válida.",
     "Daypick 1.03 - elija un día con el ratón o el teclado"},
};

std::string testName(const char* locale) {
    std::string n;
    for (char ch : std::string(locale))
        if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
    return n;
}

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
    EXPECT_EQ(val("fldDate"), "12/25/1994");  // dates are read and shown as ever

    // The date field's letter, a text that is no date, Enter: the box in the language.
    script.key(c.dateKey, kAlt);
    script.type("2/30/93");
    script.key("VK_RETURN");
    script.run();
    EXPECT_EQ(focus(), "fldDate");
    EXPECT_EQ(boxes(), std::vector<std::string>{c.problem});
    // Cancel's letter ends the pick with no date.
    script.key(c.cancelKey, kAlt);
    script.run();
    EXPECT_EQ(returned(), "returned ");
}

INSTANTIATE_TEST_SUITE_P(Languages, Language, ::testing::ValuesIn(kLanguages),
                         [](const auto& i) { return testName(i.param.locale); });

// In every language each form's Alt letters are distinct ASCII letters, and every caption
// that has a letter in English has one in the translation.
struct HotKeyCase {
    const char* locale;
    const char* form;
};

class HotKeys : public PickerTest, public ::testing::WithParamInterface<HotKeyCase> {};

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
    std::set<char> letters;
    for (const Object* o : shown) {
        shownNames.push_back(o->parent()->name());
        const char letter = static_cast<char>(
            std::toupper(static_cast<unsigned char>(o->value()[o->look().underline])));
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(letter)))
            << o->value() << " of " << o->parent()->name();
        EXPECT_TRUE(letters.insert(letter).second)
            << "Alt+" << letter << " twice, again in " << o->value();
    }
    EXPECT_EQ(shownNames, storedNames);
    translated.close();
}

const HotKeyCase kHotKeys[] = {
    {"de_DE.UTF-8", "DAYPICK"},     {"fr_FR.UTF-8", "DAYPICK"},     {"es_ES.UTF-8", "DAYPICK"},
    {"de_DE.UTF-8", "DaypickDemo"}, {"fr_FR.UTF-8", "DaypickDemo"}, {"es_ES.UTF-8", "DaypickDemo"},
};

INSTANTIATE_TEST_SUITE_P(Forms, HotKeys, ::testing::ValuesIn(kHotKeys),
                         [](const auto& i) { return testName(i.param.locale) + i.param.form; });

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
