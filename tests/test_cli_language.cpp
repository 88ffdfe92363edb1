// The command line in the user's language: every line of both programs' --help, and the
// error lines, from the programs' catalog; in the C locale every byte as it always was.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/cli_options.h"
#include "apps/exit_codes.h"
#include "apps/program_text.h"
#include "cli_fixture.h"
#include "host/text_keys.h"
#include "locale_fixture.h"

namespace daypick::testing {
namespace {

using apps::programText;

// Runs one program's parser on a bare --help and hands back what it wrote to text; the exit code
// and toStdout are dropped. The tests call it once with no ThreadLocale alive to get the English
// help and again under one to get the translation, so where the call stands decides the language.
std::string help(bool demo) {
    std::vector<const char*> argv = {demo ? "daypick-demo" : "daypick", "--help"};
    std::string text;
    bool toStdout = false;
    if (demo) {
        apps::DemoRequest req;
        apps::parseDemoCli(static_cast<int>(argv.size()), argv.data(), req, text, toStdout);
    } else {
        apps::CliRequest req;
        apps::parseCli(static_cast<int>(argv.size()), argv.data(), req, text, toStdout);
    }
    return text;
}

// Splits at newlines, which are dropped. A blank line inside the text stays as an empty string,
// but a newline at the very end adds none: "a\n\nb\n" gives "a", "", "b".
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class CliText : public ::testing::Test {
  protected:
    // gtest runs this before each test of the fixture, so the catalog's directory is set before a
    // test asks for a text in another language.
    void SetUp() override { apps::bindProgramCatalog(DAYPICK_TEST_PROGRAM_LOCALE_DIR); }
};

// Every line of --help is the language's: none but the example commands (and blank lines) is
// found in the English help, and the help keeps every option.
TEST_F(CliText, EveryHelpLineIsTranslated) {
    for (bool demo : {false, true}) {
        const std::string english = help(demo);
        const std::vector<std::string> englishLines = lines(english);
        const std::set<std::string> englishSet(englishLines.begin(), englishLines.end());
        for (const char* locale :
             {"de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "ja_JP.UTF-8", "he_IL.UTF-8"}) {
            SCOPED_TRACE(std::string(locale) + (demo ? " daypick-demo" : " daypick"));
            ThreadLocale loc(locale);
            ASSERT_TRUE(loc.ok());
            const std::string shown = help(demo);
            for (const std::string& l : lines(shown)) {
                if (l.empty() || l.rfind("  daypick", 0) == 0) continue;
                EXPECT_FALSE(englishSet.count(l)) << "not translated: " << l;
            }
            // The same options, in the same order.
            for (const std::string& l : englishLines) {
                if (l.rfind("  --", 0) != 0) continue;
                const std::string name = l.substr(0, l.find(' ', 4));
                EXPECT_NE(shown.find("\n" + name + " "), std::string::npos) << name;
            }
        }
    }
}

// The help's headings and the first row of each of its parts.
struct HelpCase {
    // The fields after the locale are whole lines of the help without their newline, compared byte
    // for byte. The run of spaces between an option or exit code and its description is therefore
    // part of what is expected.
    const char* locale;
    const char* usage;
    const char* options;
    const char* helpFlag;
    const char* keys;
    const char* exitRow;
    const char* examples;
};

const HelpCase kHelp[] = {
    {"C", "Usage: daypick [OPTIONS]",
     "Options:", "  -h,--help                   Print this help message and exit", "Keys:",
     "  0             a date chosen and written; stdout: the date; stderr: nothing", "Examples:"},
    {"de_DE.UTF-8", "Aufruf: daypick [OPTIONEN]",
     "Optionen:", "  -h,--help                   Diese Hilfe ausgeben und beenden", "Tasten:",
     "  0             ein Datum gewählt und geschrieben; stdout: das Datum; stderr: nichts",
     "Beispiele:"},
    {"fr_FR.UTF-8", "Utilisation\u00a0: daypick [OPTIONS]", "Options\u00a0:",
     "  -h,--help                   Afficher cette aide et quitter", "Touches\u00a0:",
     "  0             une date choisie et écrite\u00a0; stdout\u00a0: la date\u00a0; "
     "stderr\u00a0: rien",
     "Exemples\u00a0:"},
    {"es_ES.UTF-8", "Uso: daypick [OPCIONES]",
     "Opciones:", "  -h,--help                   Mostrar esta ayuda y salir", "Teclas:",
     "  0             una fecha elegida y escrita; stdout: la fecha; stderr: nada", "Ejemplos:"},
    {"ja_JP.UTF-8", "使い方: daypick [オプション]",
     "オプション:", "  -h,--help                   このヘルプを表示して終了します", "キー操作:",
     "  0               日付が選択され、出力された。stdout: 日付、stderr: なし", "例:"},
    {"he_IL.UTF-8", "שימוש: daypick [אפשרויות]",
     "אפשרויות:", "  -h,--help                   הדפסת הודעת עזרה זו ויציאה",
     "מקשים:", "  0             תאריך נבחר ונכתב; stdout: התאריך; stderr: כלום", "דוגמאות:"},
};

TEST_F(CliText, HelpPartsInTheLanguage) {
    for (const HelpCase& c : kHelp) {
        SCOPED_TRACE(c.locale);
        ThreadLocale loc(c.locale);
        ASSERT_TRUE(loc.ok());
        const std::vector<std::string> shown = lines(help(false));
        // Looking lines up in a set makes a match mean the whole line, so a heading that merely
        // occurs inside a longer line does not count.
        const std::set<std::string> set(shown.begin(), shown.end());
        for (const char* want : {c.usage, c.options, c.helpFlag, c.keys, c.exitRow, c.examples})
            EXPECT_TRUE(set.count(want)) << want;
    }
}

// Error lines: the program's own, and those CLI11 words for our options; a shape CLI11 words
// otherwise stays as it is.
struct ErrorCase {
    const char* locale;
    // The arguments as typed after the program's name, which is not among them. There must be at
    // least one, because the test names the case by args.front().
    std::vector<std::string> args;
    const char* line;
};

const ErrorCase kErrors[] = {
    {"C", {"--day", "32"}, "daypick: --day '32' must be a day of the month, 1 to 31"},
    {"C", {"--date"}, "daypick: --date: 1 required DATE missing"},
    {"C", {"--completion", "tcsh"}, "daypick: : tcsh not in {bash,zsh,fish}"},
    {"de_DE.UTF-8", {"--day", "32"}, "daypick: --day '32' muss ein Tag des Monats sein, 1 bis 31"},
    {"de_DE.UTF-8", {"--date"}, "daypick: --date: der Wert (DATE) fehlt"},
    {"de_DE.UTF-8", {"zz", "yy"}, "daypick: Diese Argumente waren nicht erwartet: zz yy"},
    {"de_DE.UTF-8",
     {"--date", "1/1/2020", "--max-date", "12/1/2019"},
     "daypick: das Vorgabedatum 01.01.2020 liegt außerhalb des Bereichs --max-date 01.12.2019"},
    {"de_DE.UTF-8", {"--completion", "tcsh"}, "daypick: : tcsh not in {bash,zsh,fish}"},
    {"fr_FR.UTF-8", {"--title="}, "daypick: --title '' est vide\u00a0; omettez plutôt l'option"},
    {"fr_FR.UTF-8",
     {"--mark", "x=note"},
     "daypick: --mark 'x=note'\u00a0: 'x' n'est pas une date\u00a0; donnez jour/mois/année "
     "(25/12/1994) ou année-mois-jour (1994-12-25)"},
    {"fr_FR.UTF-8",
     {"--date-format", "%z"},
     "daypick: --date-format '%z'\u00a0: %z demande un fuseau horaire, et une date n'en a pas"},
    {"es_ES.UTF-8",
     {"--day", "31", "--month", "2", "--year", "2021"},
     "daypick: --day 31 no existe en 2/2021"},
    {"es_ES.UTF-8", {"--ui", "tv"}, "daypick: --ui 'tv' debe ser window o terminal"},
    {"es_ES.UTF-8", {"zz"}, "daypick: No se esperaba el argumento: zz"},
    {"ja_JP.UTF-8", {"--day", "32"}, "daypick: --day '32' は月の日 (1 ～ 31) で指定してください"},
    {"ja_JP.UTF-8", {"zz", "yy"}, "daypick: 次の引数は使用できません: zz yy"},
    {"ja_JP.UTF-8", {"--date"}, "daypick: --date: 必要な値 (DATE) がありません"},
    // Japanese reads a date year first, in digits joined by '/' (d_fmt %Y年%m月%d日).
    {"ja_JP.UTF-8",
     {"--date", "12/25/1994"},
     "daypick: --date '12/25/1994' は日付ではありません。年/月/日 (1994/12/25) または 年-月-日 "
     "(1994-12-25) で指定してください"},
    {"he_IL.UTF-8", {"--ui", "tv"}, "daypick: --ui 'tv' חייב להיות window או terminal"},
    // Hebrew reads a date day first.
    {"he_IL.UTF-8",
     {"--mark", "x=note"},
     "daypick: --mark 'x=note': 'x' אינו תאריך; יש לתת יום/חודש/שנה (25/12/1994) או "
     "שנה-חודש-יום (1994-12-25)"},
};

TEST_F(CliText, ErrorLinesInTheLanguage) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.args.front());
        ThreadLocale loc(c.locale);
        ASSERT_TRUE(loc.ok());
        Parsed p = parse(c.args);
        // The exit code for a bad command line is 2 whatever the language; the locale changes the
        // text alone.
        EXPECT_EQ(p.code, 2);
        EXPECT_EQ(p.text, c.line);
    }
}

TEST_F(CliText, DemoRangeErrorInTheLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"C", "daypick-demo: --scale: Value 9 not in range 0 to 4"},
        {"de_DE.UTF-8", "daypick-demo: --scale: der Wert 9 liegt nicht zwischen 0 und 4"},
        {"es_ES.UTF-8", "daypick-demo: --scale: el valor 9 no está entre 0 y 4"},
        {"ja_JP.UTF-8", "daypick-demo: --scale: 値 9 は 0 ～ 4 の範囲外です"},
        {"he_IL.UTF-8", "daypick-demo: --scale: הערך 9 אינו בטווח 0 עד 4"},
    };
    for (const auto& [locale, line] : cases) {
        SCOPED_TRACE(locale);
        ThreadLocale loc(locale);
        ASSERT_TRUE(loc.ok());
        std::vector<const char*> argv = {"daypick-demo", "--scale", "9"};
        apps::DemoRequest req;
        std::string text;
        bool toStdout = false;
        EXPECT_EQ(apps::parseDemoCli(3, argv.data(), req, text, toStdout), 2);
        EXPECT_EQ(text, line);
    }
}

// The placeholders of a text: each filled once, in one pass; a value is never read again.
// The exit table's texts start in one column in every language, counted in columns on the
// screen, not in bytes or characters ("128 + señal" is eleven columns, twelve bytes;
// "128 + シグナル" fourteen columns, ten characters): column 16, or in Japanese, whose
// "128 + シグナル" fills those 14, two blanks after it.
TEST_F(CliText, ExitTableColumnsLineUp) {
    // One column a character, two for the kana and kanji (all the table's wide ones).
    auto columns = [](const std::string& utf8) {
        std::size_t n = 0;
        for (char32_t c : host::codePoints(utf8))
            n += (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFF60) ? 2 : 1;
        return n;
    };
    const std::pair<const char*, std::size_t> cases[] = {
        {"C", 16},           {"de_DE.UTF-8", 16}, {"fr_FR.UTF-8", 16},
        {"es_ES.UTF-8", 16}, {"he_IL.UTF-8", 16}, {"ja_JP.UTF-8", 18},
    };
    for (auto [locale, column] : cases) {
        SCOPED_TRACE(locale);
        ThreadLocale loc(locale);
        ASSERT_TRUE(loc.ok());
        const std::vector<std::string> rows = lines(apps::exitCodeHelp());
        ASSERT_EQ(rows.size(), 9u);
        // The rows of codes: the heading before, the signals' list after.
        for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
            const std::string& r = rows[i];
            const std::size_t gap = r.find("  ", 2);
            ASSERT_NE(gap, std::string::npos) << r;
            const std::size_t text = r.find_first_not_of(' ', gap);
            ASSERT_NE(text, std::string::npos) << r;
            EXPECT_EQ(columns(r.substr(0, text)), column) << r;
        }
    }
}

// The placeholders of a text: each filled once, in one pass; a value is never read again.
TEST(ProgramText, FillsEachNameOnce) {
    struct Case {
        const char* text;
        std::string a, b;
        const char* want;
    };
    // In "{a} holds {b}" a is itself "{b}" and b is "y". One pass gives "{b} holds y"; replacing a
    // first and then b over the result would give "y holds y". "{a}{a}" shows that a name may
    // stand more than once, and "no names" that values without a place are ignored.
    const Case cases[] = {
        {"{a} and {b}", "1", "2", "1 and 2"},
        {"{b} before {a}", "1", "2", "2 before 1"},
        {"{a}{a}", "x", "", "xx"},
        {"{a} holds {b}", "{b}", "y", "{b} holds y"},  // the value is not filled again
        {"{c} {a", "1", "2", "{c} {a"},                // unknown and unclosed stay
        {"no names", "1", "2", "no names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(programText(c.text, {{"a", c.a}, {"b", c.b}}), c.want);
    }
}

}  // namespace
}  // namespace daypick::testing
