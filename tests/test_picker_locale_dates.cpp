// The picker in the user's calendar: the date field shows and reads the locale's short date
// pattern (and ISO), a refused date names the order expected in the box and in the field's
// status help, the range message speaks the same form, and the week starts on the locale's
// first day unless the caller asks for another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embed/picker_call.h"
#include "locale_fixture.h"
#include "picker_fixture.h"

namespace daypick::testing {
namespace {

const char* const kGermanHint =
    "Das Datum wird als Tag.Monat.Jahr geschrieben, zum Beispiel 25.12.1994.";

class GermanDates : public PickerTest {
  protected:
    ThreadLocale loc{"de_DE.UTF-8"};
    // The date field's letter in German (Datum), then the text over the selected value.
    void typeGerman(const std::string& text) {
        script.key("D", kAlt);
        script.type(text);
    }
};

// What the field gives for each text: the month drawn and the field's text after Enter, or
// the refusal with the order named.
TEST_F(GermanDates, TypedTextsAndTheirOutcome) {
    ASSERT_TRUE(loc.ok());
    struct Case {
        const char* typed;
        const char* caption;  // "" when refused
        const char* field;
    };
    const Case cases[] = {
        {"25.12.1994", "Dezember 1994", "25.12.1994"},
        {"3.1.2027", "Januar 2027", "03.01.2027"},
        {"03.01.27", "Januar 2027", "03.01.2027"},
        {"2027-03-01", "März 2027", "01.03.2027"},
        // Month/day/year would open March where a German reads the 3rd of January: refused.
        {"3/1/2027", "", "3/1/2027"},
        {"12/25/1994", "", "12/25/1994"},
        {"30.2.2027", "", "30.2.2027"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        script.messages.clear();
        open(D(7, 9, 1993), "");
        EXPECT_EQ(val("fldDate"), "09.07.1993");
        typeGerman(c.typed);
        script.key("VK_RETURN");
        script.run();
        EXPECT_EQ(val("fldDate"), c.field);
        if (*c.caption) {
            EXPECT_EQ(val("txtMthYr"), c.caption);
            EXPECT_TRUE(boxes().empty());
            EXPECT_EQ(focus().rfind("Day", 0), 0u) << focus();
        } else {
            EXPECT_EQ(val("txtMthYr"), "Juli 1993");
            EXPECT_EQ(focus(), "fldDate");
            EXPECT_EQ(boxes(), (std::vector<std::string>{
                                   std::string("stop: Problem im Datumsfeld / Bitte geben Sie ein "
                                               "gültiges Datum ein. ") +
                                   kGermanHint}));
        }
        picker.close();
    }
}

// A click away from a refused text: the same words in the info box, and the move refused.
TEST_F(GermanDates, DepartureRefusedWithTheOrder) {
    ASSERT_TRUE(loc.ok());
    open(D(7, 9, 1993), "");
    typeGerman("3/1/2027");
    script.click("Day15");
    script.run();
    EXPECT_EQ(focus(), "fldDate");
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           std::string("info: Ungültiges Datum / Bitte geben Sie ein gültiges "
                                       "Datum ein. ") +
                           kGermanHint}));
}

// The status help of the field ends with the order too; in the stored pattern it stays as
// stored (no example date in it).
TEST_F(PickerTest, FieldHelpNamesTheLocalesOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"C", nullptr},
        {"en_US.UTF-8", nullptr},
        {"en_GB.UTF-8", "  The date is written day/month/year, for example 25/12/1994."},
        {"de_DE.UTF-8",
         "  Das Datum wird als Tag.Monat.Jahr geschrieben, zum Beispiel 25.12.1994."},
        {"fr_FR.UTF-8", "  La date s'écrit jour/mois/année, par exemple 25/12/1994."},
        {"es_ES.UTF-8", "  La fecha se escribe día/mes/año, por ejemplo 25/12/1994."},
        {"he_IL.UTF-8", "  התאריך נכתב בסדר יום/חודש/שנה, למשל 25/12/1994."},
        {"ja_JP.UTF-8", "  日付は 年/月/日 の順に入力します（例: 1994/12/25）。"},
    };
    for (auto [locale, hint] : cases) {
        SCOPED_TRACE(locale);
        ThreadLocale loc(locale);
        ASSERT_TRUE(loc.ok());
        open(D(7, 9, 1993), "");
        const std::string* text = form().helpText(obj("fldDate"));
        ASSERT_TRUE(text);
        if (!hint) {
            EXPECT_EQ(text->find("1994"), std::string::npos) << *text;
        } else {
            const std::string want(hint);
            ASSERT_GT(text->size(), want.size()) << *text;
            EXPECT_EQ(text->substr(text->size() - want.size()), want) << *text;
        }
        picker.close();
    }
}

// The range's message names its days as the field shows them.
TEST_F(GermanDates, RangeMessageInTheLocalesForm) {
    ASSERT_TRUE(loc.ok());
    picker.declare(daypick::picker::kSetRange, daypick::picker::setRangeSignature());
    ASSERT_TRUE(picker.open("DAYPICK")) << host.errorMessage();
    picker.call(daypick::picker::kSetRange, {D(12, 1, 2019), D(1, 5, 2020)});
    picker.call("SetDefaults", {D(12, 25, 2019), std::string()});
    typeGerman("6.1.2020");
    script.key("VK_RETURN");
    script.run();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("01.12.2019"), std::string::npos) << boxes()[0];
    EXPECT_NE(boxes()[0].find("05.01.2020"), std::string::npos) << boxes()[0];
}

// openPicker, the call every caller shares, starts the week on the locale's first day unless
// told another: 25 December 1994 (a Sunday) is in cell 29 from Sunday, 28 from Monday.
TEST_F(PickerTest, TheWeekStartsOnTheLocalesFirstDayByDefault) {
    struct Case {
        const char* locale;
        int firstWeekday;  // handed over; kLocaleWeekday is the default
        const char* focus;
        const char* firstHeader;  // the header in the first column
    };
    const Case cases[] = {
        {"C", kLocaleWeekday, "Day29", "txtSun"},
        {"en_US.UTF-8", kLocaleWeekday, "Day29", "txtSun"},
        {"en_GB.UTF-8", kLocaleWeekday, "Day28", "txtMon"},
        {"de_DE.UTF-8", kLocaleWeekday, "Day28", "txtMon"},
        {"fr_FR.UTF-8", kLocaleWeekday, "Day28", "txtMon"},
        {"es_ES.UTF-8", kLocaleWeekday, "Day28", "txtMon"},
        {"ja_JP.UTF-8", kLocaleWeekday, "Day29", "txtSun"},
        {"he_IL.UTF-8", kLocaleWeekday, "Day29", "txtSun"},
        // Sunday asked for: the stored grid in any locale.
        {"de_DE.UTF-8", 0, "Day29", "txtSun"},
    };
    EXPECT_EQ(PickerDefaults{}.firstWeekday, kLocaleWeekday);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.firstWeekday));
        ThreadLocale loc(c.locale);
        ASSERT_TRUE(loc.ok());
        FormVar f(host);
        PickerDefaults defaults;
        defaults.date = D(12, 25, 1994);
        defaults.firstWeekday = c.firstWeekday;
        ASSERT_TRUE(openPicker(f, defaults)) << host.errorMessage();
        script.run();
        EXPECT_EQ(f.form()->focus()->name(), c.focus);
        // The first column is where reading starts: the leftmost, or in a mirrored form (a
        // right-to-left language) the rightmost.
        const int sign = f.form()->mirrored() ? -1 : 1;
        int first = 1 << 30;
        std::string firstHeader;
        for (const char* h : {"txtSun", "txtMon", "txtTue", "txtWed", "txtThu", "txtFri", "txtSat"})
            if (int x = sign * f.form()->attach(h).rect().x; x < first) {
                first = x;
                firstHeader = h;
            }
        EXPECT_EQ(firstHeader, c.firstHeader);
        f.close();
    }
}

}  // namespace
}  // namespace daypick::testing
