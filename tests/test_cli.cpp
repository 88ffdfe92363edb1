// The daypick command's arguments: what they ask for, and every bad one refused with exit
// code 2 and one line naming the option and the value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "apps/cli_options.h"
#include "apps/program_text.h"
#include "apps/shown_value.h"
#include "cli_fixture.h"
#include "daypick_version.h"
#include "embed/picker_call.h"
#include "locale_fixture.h"
#include "picker/protocol.h"
#include "picker_fixture.h"
#include "pinned_today.h"

namespace {

using namespace daypick::apps;
using daypick::FirstWeekday;
using daypick::Theme;
using daypick::host::Date;
using daypick::testing::parse;
using daypick::testing::Parsed;

// Used for trace labels, so the blank left after the last argument does no harm.
std::string joined(const std::vector<std::string>& args) {
    std::string out;
    for (auto& a : args) out += a + " ";
    return out;
}

// No byte of the text can move the terminal: no control character anywhere.
bool noControls(const std::string& s) {
    // The cast matters: where plain char is signed, a UTF-8 byte such as 0xc3 is negative and
    // would count as below 32. A newline counts as a control too, so a message that passes is a
    // single line with no line end of its own. Bytes from 0x80 up pass here, and the two-byte C1
    // controls are checked through shownValue in ShownValuesAreEscapedAndCut.
    for (char c : s)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
    return true;
}

// The args are the words after the program name. The fragment may stand anywhere in the message,
// so a case pins down the option and the value but not the whole wording.
struct BadCase {
    std::vector<std::string> args;
    std::string fragment;
};

TEST(CliArguments, BadOnesExitTwoWithOneLineNamingOptionAndValue) {
    const std::vector<BadCase> cases = {
        {{"--date", "2/30/93"}, "--date '2/30/93'"},
        {{"--date", "a1/1/90"}, "--date 'a1/1/90'"},
        {{"--day", "32"}, "--day '32'"},
        {{"--day", "0"}, "--day '0'"},
        {{"--day", "x"}, "--day 'x'"},
        {{"--month", "0"}, "--month '0'"},
        {{"--month", "13"}, "--month '13'"},
        {{"--year", "99"}, "--year '99'"},
        {{"--year", "123456"}, "--year '123456'"},
        {{"--day", "30", "--month", "2", "--year", "2001"}, "--day 30"},
        {{"--date", "1/1/2001", "--day", "2"}, "--date cannot be combined"},
        {{"--date-format", "%Q"}, "unknown conversion %Q"},
        {{"--date-format", "%Y-%"}, "unknown conversion %"},
        {{"--scale", "5"}, "--scale '5'"},
        {{"--timeout", "-1"}, "--timeout"},
        {{"--timeout", "86401"}, "--timeout '86401'"},
        {{"--timeout", "soon"}, "--timeout 'soon'"},
        {{"--bogus"}, "--bogus"},
        {{"--date"}, "--date"},
        {{"--timeout", "86401"}, "--timeout '86401'"},
        {{"--extra-button", "Later"}, "--extra-button is not supported"},
        // --date and a part of the date are two answers to one question.
        {{"--date", "1/1/2001", "--month", "2"}, "--date cannot be combined"},
        {{"--year", "2001", "--date", "1/1/2001"}, "--date cannot be combined"},
        // Words that are no options, named in the order given.
        {{"a", "b", "c"}, "not expected: a b c"},
        {{"--bogus", "x"}, "not expected: --bogus x"},
        // Of an option given twice the last counts, so an empty last one is refused.
        {{"--title", "a", "--title", ""}, "--title '' is empty"},
        {{"--geometry", "400"}, "--geometry '400'"},
        {{"--geometry", "400x"}, "--geometry '400x'"},
        {{"--geometry", "400x300+1"}, "--geometry '400x300+1'"},
        {{"--geometry", "0x300"}, "--width '0'"},
        // Dates in an order that is neither month/day/year nor year-month-day.
        {{"--date", "2027/08/03"}, "month/day/year (12/25/1994) or year-month-day (1994-12-25)"},
        {{"--date", "08-03-2027"}, "month/day/year (12/25/1994) or year-month-day (1994-12-25)"},
        {{"--date", "2027-02-30"}, "--date '2027-02-30'"},
        {{"--date", "2027-3-8"}, "--date '2027-3-8'"},
        {{"--date", "  "}, "--date '  ' is no date"},  // blanks alone are no date, not today
        {{"--date", "1994-12-25x"}, "--date '1994-12-25x'"},
        {{"--day", "31", "--month", "2", "--year", "2027"}, "--day 31 does not exist in 2/2027"},
        {{"--width", "0"}, "--width '0'"},
        {{"--height", "tall"}, "--height 'tall'"},
        {{"--date-format", "%z"}, "%z needs a time zone"},
        {{"--date-format", "%Z"}, "%Z needs a time zone"},
        {{"--date-format", std::string(257, 'x')}, "longer than 256 characters"},
        // An empty value is a mistake, never "not given".
        {{"--day", ""}, "--day '' is empty"},
        {{"--date", ""}, "--date '' is empty"},
        {{"--date-format", ""}, "--date-format '' is empty"},
        {{"--screenshot", ""}, "--screenshot '' is empty"},
        {{"--trace", ""}, "--trace '' is empty"},
        {{"--timeout="}, "--timeout"},
        {{"--width", ""}, "--width '' is empty"},
        {{"--ok-label", ""}, "--ok-label '' is empty"},
        {{"--form-path", ""}, "--form-path '' is empty"},
        {{"--first-weekday", "mon"}, "--first-weekday 'mon' must be a weekday"},
        {{"--first-weekday", "1"}, "--first-weekday '1'"},
        {{"--first-weekday", ""}, "--first-weekday '' is empty"},
        {{"--theme", "Dark"}, "--theme 'Dark' must be light, dark or auto"},
        {{"--theme", "black"}, "--theme 'black' must be light, dark or auto"},
        {{"--theme", ""}, "--theme '' is empty"},
        {{"--theme"}, "--theme"},
        // Control characters are shown escaped, long values cut.
        {{"--date", "a\x1b[2Jb\a\r\nc\x7f"}, "--date 'a\\e[2Jb\\a\\r\\nc\\x7f'"},
        {{"--day", std::string(100000, '7')}, "--day '" + std::string(60, '7') + "...'"},
        {{"--fr\x1b]0;owned\abogus"}, "--fr\\e]0;owned\\abogus"},
        {{"--" + std::string(100000, 'q')}, "qqq..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args).substr(0, 80));
        Parsed p = parse(c.args);
        EXPECT_EQ(p.code, kExitUsage);
        EXPECT_NE(p.text.find(c.fragment), std::string::npos) << p.text;
        EXPECT_TRUE(noControls(p.text)) << "one line, nothing raw: " << shownValue(p.text);
        EXPECT_LT(p.text.size(), 300u) << "values are cut";
    }
}

// A backslash in the value comes out doubled. Without that, a typed backslash followed by x7f
// would look the same as the escaped byte 0x7f.
TEST(CliArguments, ShownValuesAreEscapedAndCut) {
    EXPECT_EQ(shownValue("\x1b\a\b\t\r\n\x7f\\x"), "'\\e\\a\\b\\t\\r\\n\\x7f\\\\x'");
    EXPECT_EQ(shownValue("M\xc3\xa4rz"), "'M\xc3\xa4rz'");  // a UTF-8 letter stays
    // The literal is in two pieces because a hex escape takes all hex digits that follow: written
    // as one, \x9b2 would be read as a single number. The bytes c2 9b are the UTF-8 form of the
    // control U+009B, which some terminals obey like ESC followed by '['.
    EXPECT_EQ(shownValue("\xc2\x9b"
                         "2J"),
              "'\\xc2\\x9b2J'");  // a C1 control does not
    // The byte 0xff cannot occur in UTF-8, so it is no letter to keep and is shown in hex.
    EXPECT_EQ(shownValue("\xff"), "'\\xff'");
    // The limit lies between these two lines: 60 characters are shown whole, the 61st is replaced
    // by three dots inside the closing quote.
    EXPECT_EQ(shownValue(std::string(60, 'a')), "'" + std::string(60, 'a') + "'");
    EXPECT_EQ(shownValue(std::string(61, 'a')), "'" + std::string(60, 'a') + "...'");
}

TEST(CliArguments, FirstWeekdayByNameOrLocale) {
    const std::pair<std::string, FirstWeekday> cases[] = {
        {"sunday", FirstWeekday::Sunday},     {"monday", FirstWeekday::Monday},
        {"Tuesday", FirstWeekday::Tuesday},   {"WEDNESDAY", FirstWeekday::Wednesday},
        {"thursday", FirstWeekday::Thursday}, {"friday", FirstWeekday::Friday},
        {"saturday", FirstWeekday::Saturday}, {"locale", FirstWeekday::Locale},
    };
    for (const auto& [name, want] : cases) {
        SCOPED_TRACE(name);
        Parsed p = parse({"--first-weekday", name});
        EXPECT_EQ(p.code, -1) << p.text;
        EXPECT_EQ(p.req.firstWeekday, want);
    }
    EXPECT_EQ(parse({}).req.firstWeekday, FirstWeekday::Locale);  // the calendar the user has
}

// Both programs take the same three themes; light is the default, never the desktop's.
TEST(CliArguments, ThemeByName) {
    const std::pair<std::string, Theme> cases[] = {
        {"light", Theme::Light}, {"dark", Theme::Dark}, {"auto", Theme::Auto}};
    for (const auto& [name, want] : cases) {
        SCOPED_TRACE(name);
        Parsed p = parse({"--theme", name});
        EXPECT_EQ(p.code, -1) << p.text;
        EXPECT_EQ(p.req.theme, want);
        std::vector<const char*> argv = {"daypick-demo", "--theme", name.c_str()};
        DemoRequest req;
        std::string text;
        bool toStdout = false;
        EXPECT_EQ(parseDemoCli(static_cast<int>(argv.size()), argv.data(), req, text, toStdout), -1)
            << text;
        EXPECT_EQ(req.theme, want);
    }
    EXPECT_EQ(parse({}).req.theme, Theme::Light);
    EXPECT_EQ(parse({"--theme", "dark", "--theme", "light"}).req.theme, Theme::Light);  // the last
}

// Every option a zenity calendar script may give is taken, under either spelling.
TEST(CliArguments, ZenityCalendarOptionsAreAccepted) {
    // The predicate looks at the one or two fields the options should have set. For options that
    // are accepted and ignored, such as --modal, it looks at a field that must have stayed empty,
    // and the main check is that the parse succeeds.
    struct Case {
        std::vector<std::string> args;
        std::function<bool(const CliRequest&)> took;
    };
    // Captions change their marks on the way in: zenity's '_' becomes '&', and a literal '&' is
    // doubled so that it is not taken for a mark. "R&D _No" is thus stored as "R&&D &No", while
    // the doubled '_' in "Save__as" stays as typed. An explicit --width beats the width in
    // --geometry, so 300x200 with --width 640 gives 640 by 200, and a geometry with an offset
    // alone leaves the size at 0.
    const std::vector<Case> cases = {
        {{"--calendar"}, [](const CliRequest& r) { return r.defaultDate.isBlank(); }},
        {{"--text", "Due"}, [](const CliRequest& r) { return r.prompt == "Due"; }},
        {{"--text=Due"}, [](const CliRequest& r) { return r.prompt == "Due"; }},
        {{"--day", "8", "--month", "3", "--year", "2027"},
         [](const CliRequest& r) { return r.defaultDate == Date::fromYMD(2027, 3, 8); }},
        {{"--day=8", "--month=3", "--year=2027"},
         [](const CliRequest& r) { return r.defaultDate == Date::fromYMD(2027, 3, 8); }},
        {{"--date-format", "%d.%m.%Y"},
         [](const CliRequest& r) { return r.dateFormat == "%d.%m.%Y"; }},
        {{"--date-format=%d.%m.%Y"},
         [](const CliRequest& r) { return r.dateFormat == "%d.%m.%Y"; }},
        {{"--title", "Ship date"}, [](const CliRequest& r) { return r.title == "Ship date"; }},
        {{"--title=Ship date"}, [](const CliRequest& r) { return r.title == "Ship date"; }},
        {{"--width", "640", "--height=480"},
         [](const CliRequest& r) { return r.width == 640 && r.height == 480; }},
        {{"--timeout", "30"}, [](const CliRequest& r) { return r.timeoutSeconds == 30; }},
        {{"--timeout=0"}, [](const CliRequest& r) { return r.timeoutSeconds == 0; }},
        {{"--timeout", "86400"}, [](const CliRequest& r) { return r.timeoutSeconds == 86400; }},
        {{"--ok-label", "_Yes"}, [](const CliRequest& r) { return r.okLabel == "&Yes"; }},
        {{"--ok-label=Save__as"}, [](const CliRequest& r) { return r.okLabel == "Save__as"; }},
        {{"--cancel-label", "R&D _No"},
         [](const CliRequest& r) { return r.cancelLabel == "R&&D &No"; }},
        {{"--modal"}, [](const CliRequest& r) { return r.title.empty(); }},
        {{"--attach", "0x1c00007"}, [](const CliRequest& r) { return r.title.empty(); }},
        {{"--attach=0x1c00007"}, [](const CliRequest& r) { return r.title.empty(); }},
        {{"--window-icon", "info"}, [](const CliRequest& r) { return r.title.empty(); }},
        {{"--display", ":7"}, [](const CliRequest& r) { return r.display == ":7"; }},
        {{"--display=:7"}, [](const CliRequest& r) { return r.display == ":7"; }},
        {{"--date", "2027-03-08"},
         [](const CliRequest& r) { return r.defaultDate == Date::fromYMD(2027, 3, 8); }},
        // Blanks around a date, in either form, are dropped as in the date field.
        {{"--date", "1994-12-25 "},
         [](const CliRequest& r) { return r.defaultDate == Date::fromYMD(1994, 12, 25); }},
        {{"--date", "\t1994-12-25"},
         [](const CliRequest& r) { return r.defaultDate == Date::fromYMD(1994, 12, 25); }},
        {{"--date", " 12/25/1994 "},
         [](const CliRequest& r) { return r.defaultDate == Date::fromYMD(1994, 12, 25); }},
        // Given twice, the last one counts, as in zenity; "--name=" is the empty value.
        {{"--title", "a", "--title", "b"}, [](const CliRequest& r) { return r.title == "b"; }},
        {{"--day", "", "--day", "8", "--month", "3", "--year", "2027"},
         [](const CliRequest& r) { return r.defaultDate == Date::fromYMD(2027, 3, 8); }},
        {{"--calendar", "--calendar", "--modal", "--modal"},
         [](const CliRequest& r) { return r.defaultDate.isBlank(); }},
        {{"--prompt=", "--title", "x"},
         [](const CliRequest& r) { return r.prompt.empty() && r.title == "x"; }},
        {{"--prompt", ""}, [](const CliRequest& r) { return r.prompt.empty(); }},
        {{"--text", "Due", "--prompt="}, [](const CliRequest& r) { return r.prompt.empty(); }},
        // yad's window options: a geometry's size is the least size, the rest is accepted.
        {{"--center", "--on-top", "--fixed", "--undecorated"},
         [](const CliRequest& r) { return r.width == 0 && r.height == 0; }},
        {{"--geometry", "400x500+10-20"},
         [](const CliRequest& r) { return r.width == 400 && r.height == 500; }},
        {{"--geometry=+10+10"}, [](const CliRequest& r) { return r.width == 0; }},
        {{"--geometry", "300x200", "--width", "640"},
         [](const CliRequest& r) { return r.width == 640 && r.height == 200; }},
        {{"--form-path", "a::b", "--form-path", ":c:"},
         [](const CliRequest& r) {
             // --form-path adds up where other options let the last one win. "a::b" gives a and b,
             // ":c:" adds c, and the empty pieces between or beside the colons are dropped.
             return r.formPath == std::vector<std::string>{"a", "b", "c"};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        Parsed p = parse(c.args);
        // A refused case stops the test here, so the predicate does not judge a request that the
        // parser gave up on.
        ASSERT_EQ(p.code, -1) << p.text;
        EXPECT_TRUE(c.took(p.req));
    }
}

// --month without --day on a day the month lacks takes the month's last day, as PgDn does.
TEST(CliArguments, AMonthWithoutADayClampsTodaysDay) {
    // Passed to parse as today's date, so the results do not depend on the day the test runs. The
    // 31st is the day that the shorter months lack.
    const Date jan31 = Date::fromYMD(2027, 1, 31);
    struct Case {
        std::vector<std::string> args;
        Date want;
    };
    // The length of the month comes from the year that is finally used. February gives the 28th
    // with today's 2027 but the 29th with --year 2024. March has 31 days and keeps the 31st, and
    // --year alone keeps both month and day.
    for (const Case& c : {Case{{"--month", "2"}, Date::fromYMD(2027, 2, 28)},
                          Case{{"--month", "2", "--year", "2024"}, Date::fromYMD(2024, 2, 29)},
                          Case{{"--month", "4"}, Date::fromYMD(2027, 4, 30)},
                          Case{{"--month", "3"}, Date::fromYMD(2027, 3, 31)},
                          Case{{"--year", "2000"}, Date::fromYMD(2000, 1, 31)}}) {
        SCOPED_TRACE(joined(c.args));
        Parsed p = parse(c.args, jan31);
        ASSERT_EQ(p.code, -1) << p.text;
        // Both dates are compared as text, so a failure prints them in readable form.
        EXPECT_EQ(strVal(p.req.defaultDate), strVal(c.want));
    }
    // A year alone can make the day invalid too: from 2/29/2024, the year 2027 has no February 29,
    // so the 28th is taken.
    Parsed leap = parse({"--year", "2027"}, Date::fromYMD(2024, 2, 29));
    ASSERT_EQ(leap.code, -1) << leap.text;
    EXPECT_EQ(strVal(leap.req.defaultDate), "2/28/2027");
    // Only a day filled in from today is moved. A day the user typed is kept as it is, so February
    // 31 is refused here.
    EXPECT_EQ(parse({"--day", "31", "--month", "2"}, jan31).code, kExitUsage);  // asked for
}

TEST(CliArguments, GoodOnesBecomeTheRequest) {
    // "08" and "03" must be read as decimal. Read as octal, as a leading zero means in C, 08 would
    // be no number at all.
    Parsed p =
        parse({"--calendar", "--text", "Pick\ta day", "--day", "08", "--month", "03", "--year",
               "2027", "--date-format", "%Y-%m-%d", "--timeout", "10", "--scale", "2"});
    ASSERT_EQ(p.code, -1) << p.text;
    EXPECT_EQ(p.req.defaultDate, Date::fromYMD(2027, 3, 8));
    EXPECT_EQ(p.req.prompt, "Pick a day");  // the tab is shown as a blank
    EXPECT_EQ(p.req.dateFormat, "%Y-%m-%d");
    EXPECT_EQ(p.req.timeoutSeconds, 10);
    EXPECT_EQ(p.req.scale, 2);

    Parsed d = parse({"--date", "12/25/1994", "--prompt", "Ship"});
    ASSERT_EQ(d.code, -1) << d.text;
    EXPECT_EQ(d.req.defaultDate, Date::fromYMD(1994, 12, 25));
    EXPECT_EQ(d.req.prompt, "Ship");

    Parsed none = parse({});
    ASSERT_EQ(none.code, -1);
    // No date option leaves the date blank in the request. Today is filled in by the parser once a
    // part of a date is given, not before.
    EXPECT_TRUE(none.req.defaultDate.isBlank());  // the picker opens on today
}

// The parts come from the calendar's today, pinned here to a leap day.
TEST(CliArguments, PartsLeftOutComeFromToday) {
    daypick::testing::PinnedToday pinned("2028-02-29");
    struct Case {
        std::vector<std::string> args;
        const char* want;
    };
    for (const Case& c :
         {Case{{"--year", "2000"}, "2/29/2000"}, Case{{"--year", "2031"}, "2/28/2031"},
          Case{{"--day", "3"}, "2/3/2028"}, Case{{"--month", "7"}, "7/29/2028"}}) {
        SCOPED_TRACE(joined(c.args));
        Parsed p = parse(c.args);
        ASSERT_EQ(p.code, -1) << p.text;
        EXPECT_EQ(strVal(p.req.defaultDate), c.want);
    }
}

TEST(CliArguments, HelpListsTheExitCodes) {
    // The parser is called directly with argv laid out as main gets it, program name first, so
    // that toStdout can be checked as well.
    std::vector<const char*> argv = {"daypick", "--help"};
    CliRequest req;
    std::string text;
    bool toStdout = false;
    // Asking for help is a success and shares its code, 0, with a chosen date. The text belongs on
    // standard output, unlike the messages for bad arguments.
    EXPECT_EQ(parseCli(2, argv.data(), req, text, toStdout), kExitChosen);
    EXPECT_TRUE(toStdout);
    for (const char* s :
         {"--date-format", "--timeout", "Exit codes", "the timeout; stdout: nothing",
          // which keys choose, that Enter does not, the terminal and the environment
          "Alt+O", "double click on a day chooses", "Enter moves", "it does not choose", "/dev/tty",
          "DISPLAY", "DAYPICK_SCALE, GDK_SCALE", "TERM", "LC_TIME"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    // The manual page has them in sections of their own.
    std::vector<const char*> man = {"daypick", "--man"};
    EXPECT_EQ(parseCli(2, man.data(), req, text, toStdout), kExitChosen);
    for (const char* s : {".SH KEYS\n", ".SH ENVIRONMENT\n", "Alt+O", "DAYPICK_SCALE"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}

// Runs a program's parser for its text on standard output (help, version, manual, completion).
std::string printed(bool demo, const std::vector<std::string>& args) {
    // The vector holds pointers into args and copies no text, so args must stay unchanged until
    // the parser has returned.
    std::vector<const char*> argv = {demo ? "daypick-demo" : "daypick"};
    for (auto& a : args) argv.push_back(a.c_str());
    std::string text;
    bool toStdout = false;
    int code;
    if (demo) {
        // Each program has its own request type, so each branch makes one and drops it. The
        // callers want the text alone.
        DemoRequest req;
        code = parseDemoCli(static_cast<int>(argv.size()), argv.data(), req, text, toStdout);
    } else {
        CliRequest req;
        code = parseCli(static_cast<int>(argv.size()), argv.data(), req, text, toStdout);
    }
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns a string. A failure still counts against the test that called.
    EXPECT_EQ(code, kExitChosen) << text;
    EXPECT_TRUE(toStdout);
    return text;
}

// The long options the help lists, read from the help itself.
std::vector<std::string> helpOptions(const std::string& help) {
    std::vector<std::string> out;
    // An option counts when its line starts with exactly two blanks and then the dashes. Deeper
    // indented lines and mentions inside a sentence do not match, so they add no false entries.
    for (size_t at = help.find("\n  --"); at != std::string::npos;
         at = help.find("\n  --", at + 1)) {
        // Skips the newline and the two blanks. From "\n  --day N" the name begins at the first
        // dash and ends before the blank, giving "--day". A comma or a line end closes it too, and
        // with none of them the rest of the text is taken.
        size_t begin = at + 3, end = help.find_first_of(" ,\n", begin);
        out.push_back(help.substr(begin, end - begin));
    }
    return out;
}

TEST(CliDocs, ManualAndCompletionsListWhatTheHelpLists) {
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "daypick-demo" : "daypick");
        std::string help = printed(demo, {"--help"});
        std::vector<std::string> options = helpOptions(help);
        ASSERT_GE(options.size(), demo ? 6u : 20u) << help;
        std::string man = printed(demo, {"--man"});
        std::string bash = printed(demo, {"--completion", "bash"});
        std::string zsh = printed(demo, {"--completion=zsh"});
        std::string fish = printed(demo, {"--completion", "fish"});
        EXPECT_EQ(man.rfind(std::string(".TH ") + (demo ? "daypick-demo" : "daypick") + " 1 ", 0),
                  0u);
        EXPECT_NE(man.find(".SH EXIT STATUS"), std::string::npos);
        // Each program's own exit codes, as its help gives them.
        const char* code = demo ? "3  the form cannot be shown" : "the timeout; stdout: nothing";
        EXPECT_NE(man.find(code), std::string::npos) << man;
        for (const std::string& o : options) {
            std::string roff;
            for (char c : o) roff += c == '-' ? std::string("\\-") : std::string(1, c);
            EXPECT_NE(man.find(".B " + roff), std::string::npos) << o;
            // A refused option is not offered.
            const bool offered = o != "--extra-button";
            EXPECT_EQ(bash.find(" " + o + " ") != std::string::npos ||
                          bash.find(" " + o + "'") != std::string::npos,
                      offered)
                << o;
            EXPECT_EQ(zsh.find("'" + o + "[") != std::string::npos, offered) << o;
            EXPECT_EQ(fish.find(" -l " + o.substr(2) + " ") != std::string::npos, offered) << o;
        }
        // After --ui the completions are its two values.
        EXPECT_NE(bash.find("--ui) mapfile -t COMPREPLY < <(compgen -W 'window terminal'"),
                  std::string::npos)
            << bash;
        EXPECT_NE(zsh.find(":UI:(window terminal)'"), std::string::npos) << zsh;
        EXPECT_NE(fish.find(" -l ui -x -a 'window terminal' "), std::string::npos) << fish;
        EXPECT_EQ(help.find("--man"), std::string::npos) << "the manual's own option stays hidden";
        EXPECT_EQ(printed(demo, {"--version"}),
                  std::string(demo ? "daypick-demo " : "daypick ") + DAYPICK_VERSION);
    }
}

TEST(CliDocs, HelpSaysWhatIsIgnoredAndWhatIsRefused) {
    std::string help = printed(false, {"--help"});
    // Positions in the text stand for sections: an option belongs to the ignored ones if it is
    // found after that heading and before the next. An option missing altogether gives npos, which
    // is not below the refused heading, and fails as well.
    size_t ignored = help.find("Accepted and ignored:"), refused = help.find("Refused:");
    ASSERT_NE(ignored, std::string::npos);
    ASSERT_NE(refused, std::string::npos);
    for (const char* o : {"--modal", "--attach", "--window-icon"}) {
        size_t at = help.find(o);
        EXPECT_TRUE(at > ignored && at < refused) << o;
    }
    EXPECT_GT(help.find("--extra-button"), refused);
    // yad's window options in a section of their own, each saying what becomes of it.
    size_t yad = help.find("yad's window options, accepted:");
    ASSERT_NE(yad, std::string::npos);
    for (const char* o : {"--fixed", "--center", "--on-top", "--undecorated", "--geometry"}) {
        // The line start is part of the search so that the option's own entry is found, not an
        // earlier mention of it in running text.
        size_t at = help.find(std::string("\n  ") + o);
        EXPECT_TRUE(at > yad && at < refused) << o;
    }
}

TEST(DemoArguments, SameParserSameExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string fragment;
    };
    for (const Case& c :
         {Case{{"--frobnicate"},
               kExitUsage,
               "daypick-demo: The following argument was not expected: --frobnicate"},
          Case{{"--scale", "5"}, kExitUsage, "--scale"}, Case{{"--scale"}, kExitUsage, "--scale"},
          Case{{"--trace", ""}, kExitUsage, "--trace '' is empty"},
          Case{{"--screenshot", ""}, kExitUsage, "--screenshot '' is empty"},
          Case{{"--first-frame-exit=maybe"}, kExitUsage, "--first-frame-exit"},
          Case{{"--theme", "grey"}, kExitUsage, "--theme 'grey' must be light, dark or auto"},
          Case{{"--theme="}, kExitUsage, "--theme '' is empty"}}) {
        SCOPED_TRACE(joined(c.args));
        std::vector<const char*> argv = {"daypick-demo"};
        for (auto& a : c.args) argv.push_back(a.c_str());
        DemoRequest req;
        std::string text;
        bool toStdout = true;
        EXPECT_EQ(parseDemoCli(static_cast<int>(argv.size()), argv.data(), req, text, toStdout),
                  c.code);
        EXPECT_FALSE(toStdout);
        EXPECT_NE(text.find(c.fragment), std::string::npos) << text;
        EXPECT_TRUE(noControls(text)) << text;
    }
    std::vector<const char*> argv = {"daypick-demo",       "--form-path=a::b", "--scale", "2",
                                     "--first-frame-exit", "--trace",          "t.log"};
    DemoRequest req;
    std::string text;
    bool toStdout = false;
    ASSERT_EQ(parseDemoCli(static_cast<int>(argv.size()), argv.data(), req, text, toStdout), -1)
        << text;
    EXPECT_EQ(req.formPath, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(req.scale, 2);
    EXPECT_TRUE(req.firstFrameExit);
    EXPECT_EQ(req.trace, "t.log");
}

TEST(CliOutput, DateFormats) {
    Date d = Date::fromYMD(2001, 3, 8);
    // An empty pattern means the default form, month/day/year without leading zeros. The command
    // line refuses an empty --date-format, so this comes from the option not being given.
    EXPECT_EQ(formatDate(d, ""), "3/8/2001");
    EXPECT_EQ(formatDate(d, "%Y-%m-%d"), "2001-03-08");
    EXPECT_EQ(formatDate(d, "%d %B %Y, %A"), "08 March 2001, Thursday");
    // 31 days of January, 28 of February 2001 and 8 of March make 67, padded to three digits.
    EXPECT_EQ(formatDate(d, "%j"), "067");
    // A date long before 1970, where a conversion through seconds since the epoch would have to
    // cope with negative times.
    EXPECT_EQ(formatDate(Date::fromYMD(1900, 1, 1), "%A %Y"), "Monday 1900");
}

// Sets TZ for the scope of a test and puts back what was there.
class ZoneScope {
  public:
    explicit ZoneScope(const char* zone) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be good afterwards. had_ keeps an unset TZ apart from an empty one, which are
        // different settings to the C library.
        if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
        setenv("TZ", zone, 1);
        // The C library keeps its own idea of the zone, and tzset makes it read TZ again.
        tzset();
    }
    // TZ belongs to the whole process, so scopes must end in reverse order of their start, as
    // local variables do. Other threads would see the changed zone in the meantime.
    ~ZoneScope() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::string old_;
    bool had_ = false;
};

// Days that a zone skipped (Apia went from 12/29/2011 to 12/31; Manila from 12/30/1844 to
// 1/1/1845) print as themselves: no local-time conversion touches the date.
TEST(CliOutput, DaysAZoneSkippedPrintAsThemselves) {
    struct Case {
        const char* zone;
        Date date;
        const char* pattern;
        const char* want;
    };
    // December 30, 2011 is day 364 of a year of 365 days, and a Friday, 5 when Monday is 1. The
    // year 1844 is a leap year, so its last day is number 366. The days next to the gaps are
    // checked too, since a shift by one would show there.
    for (const Case& c :
         {Case{"Pacific/Apia", Date::fromYMD(2011, 12, 30), "%Y-%m-%d %A %j %u",
               "2011-12-30 Friday 364 5"},
          Case{"Asia/Manila", Date::fromYMD(1844, 12, 31), "%m/%d/%Y %a %j", "12/31/1844 Tue 366"},
          Case{"Asia/Manila", Date::fromYMD(1844, 12, 30), "%D %a", "12/30/44 Mon"},
          Case{"Pacific/Apia", Date::fromYMD(2011, 12, 29), "%F %A", "2011-12-29 Thursday"}}) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.pattern);
        // The scope needs a name: an unnamed temporary would restore TZ at the semicolon, before
        // formatDate runs.
        ZoneScope zone(c.zone);
        EXPECT_EQ(formatDate(c.date, c.pattern), c.want);
    }
}

// %s: the day's first instant in TZ as seconds since the epoch. Midnight where it exists (the
// first of two where the clocks went back at 01:00 to midnight); where a change at midnight
// skipped it, the instant of the change, which is 01:00 that day.
TEST(CliOutput, EpochSecondsAreTheDaysFirstInstantInTheZone) {
    struct Case {
        const char* zone;
        Date date;
        const char* pattern;
        const char* want;
    };
    for (const Case& c : {
             Case{"UTC", Date::fromYMD(2024, 1, 1), "%s", "1704067200"},
             Case{"UTC", Date::fromYMD(1970, 1, 1), "%s", "0"},
             Case{"UTC", Date::fromYMD(1969, 12, 31), "%s", "-86400"},
             Case{"UTC", Date::fromYMD(1900, 1, 1), "%s", "-2208988800"},
             Case{"UTC", Date::fromYMD(9999, 12, 31), "%s", "253402214400"},
             Case{"Asia/Kolkata", Date::fromYMD(2024, 1, 1), "%s", "1704047400"},  // +5:30
             Case{"Asia/Kolkata", Date::fromYMD(1950, 1, 26), "%s", "-629011800"},
             Case{"Asia/Tokyo", Date::fromYMD(9999, 12, 31), "%s", "253402182000"},
             Case{"America/Los_Angeles", Date::fromYMD(2024, 7, 4), "%s", "1720076400"},  // -7
             Case{"America/New_York", Date::fromYMD(1960, 1, 15), "%s", "-314391600"},    // -5
             Case{"America/New_York", Date::fromYMD(1960, 6, 15), "%s", "-301262400"},    // -4
             // Midnight skipped: the day begins at 01:00 summer time.
             Case{"America/Sao_Paulo", Date::fromYMD(2018, 11, 3), "%s", "1541214000"},
             Case{"America/Sao_Paulo", Date::fromYMD(2018, 11, 4), "%s", "1541300400"},
             Case{"America/Sao_Paulo", Date::fromYMD(2018, 11, 5), "%s", "1541383200"},
             Case{"America/Havana", Date::fromYMD(2019, 3, 10), "%s", "1552194000"},
             Case{"Asia/Beirut", Date::fromYMD(2019, 3, 30), "%s", "1553896800"},
             Case{"Asia/Beirut", Date::fromYMD(2019, 3, 31), "%s", "1553983200"},
             // Midnight twice (01:00 summer time went back to 00:00): the first.
             Case{"America/Havana", Date::fromYMD(2019, 11, 3), "%s", "1572753600"},
             // Among other conversions, which still come from the date alone.
             Case{"America/Sao_Paulo", Date::fromYMD(2018, 11, 4), "%Y %s %H:%M %d",
                  "2018 1541300400 00:00 04"},
             Case{"UTC", Date::fromYMD(1969, 12, 31), "%F=%s;%s%%s", "1969-12-31=-86400;-86400%s"},
         }) {
        SCOPED_TRACE(std::string(c.zone) + " " + daypick::host::strVal(c.date) + " " + c.pattern);
        ZoneScope zone(c.zone);
        EXPECT_EQ(formatDate(c.date, c.pattern), c.want);
        std::string why;
        EXPECT_TRUE(checkDateFormat(c.pattern, why)) << why;
    }
}

TEST(CliOutput, WeeksAndTimesComeFromTheDateItself) {
    struct Case {
        Date date;
        const char* pattern;
        const char* want;
    };
    for (const Case& c :
         {Case{Date::fromYMD(2027, 1, 1), "%G-W%V-%u", "2026-W53-5"},
          Case{Date::fromYMD(2021, 1, 3), "%G-W%V-%u %g", "2020-W53-7 20"},
          Case{Date::fromYMD(2024, 12, 30), "%G-W%V-%u", "2025-W01-1"},
          Case{Date::fromYMD(2027, 3, 8), "%U %W %w %C %e", "10 10 1 20  8"},
          Case{Date::fromYMD(2027, 3, 8), "%H:%M:%S %R %T %I", "00:00:00 00:00 00:00:00 12"},
          Case{Date::fromYMD(2000, 2, 29), "%F %a %j", "2000-02-29 Tue 060"},
          Case{Date::fromYMD(2027, 3, 7), "%a %A %w %u", "Sun Sunday 0 7"}}) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatDate(c.date, c.pattern), c.want);
    }
}

// %c, %x and %X in a locale whose %c names the zone (en_US: "%a %d %b %Y %r %Z"), made for
// this test: the same bytes in every zone, and no zone among them.
TEST(CliOutput, LocaleDateAndTimeCarryNoZone) {
    // The process id keeps test runs that go on at the same time from writing to, or removing,
    // each other's locale.
    const std::string dir = ::testing::TempDir() + "daypick-locale-" + std::to_string(::getpid());
    const std::string make = "localedef -i en_US -f UTF-8 " + dir + "/en_US.UTF-8 2>/dev/null";
    // The directory has to exist before localedef writes into it, hence the order of the two
    // commands. The test fails rather than skips where localedef is not installed.
    ASSERT_EQ(std::system(("mkdir -p " + dir + " && " + make).c_str()), 0)
        << "localedef (package locales) could not make en_US.UTF-8";
    // Has to be set before setlocale, which looks in this directory when it loads the locale.
    setenv("LOCPATH", dir.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_TIME, "en_US.UTF-8"), nullptr);
    const Date d = Date::fromYMD(2018, 1, 15);  // summer time in Sao Paulo then
    std::vector<std::string> seen;
    for (const char* zone : {"UTC", "Asia/Tokyo", "Pacific/Apia", "America/Sao_Paulo"}) {
        // Lives for one round, so the next zone starts from the original TZ. The results are
        // collected and compared after the locale has been put back, so a wrong one cannot leave
        // the settings changed.
        ZoneScope z(zone);
        seen.push_back(formatDate(d, "%c|%x|%X"));
    }
    std::setlocale(LC_TIME, "C");
    unsetenv("LOCPATH");
    EXPECT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
    for (const std::string& s : seen)
        EXPECT_EQ(s, "Mon 15 Jan 2018 12:00:00 AM|01/15/2018|12:00:00 AM");
    // The same call after the return to the C locale gives that locale's forms, so the format
    // follows LC_TIME as it is at the time of the call.
    EXPECT_EQ(formatDate(d, "%c|%x|%X"), "Mon Jan 15 00:00:00 2018|01/15/18|00:00:00");
}

// Every conversion that spells out a locale's own pattern, in locales where that pattern (or
// one it brings in) names the zone: en_US's %c holds %r and %Z, ar_EG's %r is "%Z %I:%M:%S %p".
// The same bytes in every zone, and no zone's name among them.
TEST(CliOutput, LocalePatternsThatNameTheZoneCarryNoZone) {
    struct Case {
        const char* locale;
        const char* pattern;
    };
    const Date d = Date::fromYMD(2018, 1, 15);  // summer time in Sao Paulo then
    for (const Case& c :
         {Case{"en_US.UTF-8", "%c"}, Case{"en_US.UTF-8", "%r"}, Case{"ar_EG.UTF-8", "%r"},
          Case{"ar_EG.UTF-8", "%c"}, Case{"ar_EG.UTF-8", "%X"}, Case{"ar_EG.UTF-8", "%x %r|%c"}}) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.pattern);
        daypick::testing::ThreadLocale loc(c.locale);
        ASSERT_TRUE(loc.ok()) << "the test locale " << c.locale << " was not made";
        std::vector<std::string> seen;
        for (const char* zone : {"UTC", "Asia/Tokyo", "America/Sao_Paulo", "EST5EDT"}) {
            ZoneScope z(zone);
            seen.push_back(formatDate(d, c.pattern));
            for (const char* name : {"UTC", "JST", "-02", "-03", "EST"})
                EXPECT_EQ(seen.back().find(name), std::string::npos) << zone << ": " << seen.back();
        }
        for (const std::string& s : seen) EXPECT_EQ(s, seen.front());
        EXPECT_FALSE(seen.front().empty());
    }
}

// Results longer than any first guess at the buffer come out whole.
TEST(CliOutput, LongResultsComeOutWhole) {
    Date d = Date::fromYMD(2027, 3, 10);
    std::string pattern, want;
    // 128 times "%A" is 256 characters, the longest pattern allowed, and each pair grows to the
    // nine letters of "Wednesday". The result has 1152 bytes, so a buffer sized from the pattern
    // would be too small.
    for (int i = 0; i < 128; ++i) pattern += "%A", want += "Wednesday";
    std::string why;
    ASSERT_TRUE(checkDateFormat(pattern, why)) << why;
    EXPECT_EQ(formatDate(d, pattern), want);
    EXPECT_EQ(formatDate(d, std::string(256, 'x')), std::string(256, 'x'));
}

using namespace daypick::host;

// The OK and Cancel captions from --ok-label and --cancel-label, with their Alt keys.
class PickerLabels : public daypick::testing::PickerTest {
  protected:
    void SetUp() override {
        // The base fixture comes first, then SetLabels is declared on its picker, so that the
        // tests below can call it by name with two captions.
        PickerTest::SetUp();
        picker.declare(daypick::picker::kSetLabels, daypick::picker::setLabelsSignature());
    }
    // The caption is a Text object inside the button, so both its words and its underline are read
    // there. A button without one would break this helper.
    Object& caption(const std::string& button) { return *obj(button).childOfClass(ObjClass::Text); }
};

TEST_F(PickerLabels, AMarkedLetterBecomesTheAltKeyAndIsUnderlined) {
    open(D(3, 8, 2027));
    // '&' marks the letter after it and is not shown itself. The underline is the position of that
    // letter in the shown text, counted from 0: "N&o way" becomes "No way" with position 1.
    picker.call("SetLabels", {std::string("&Yes"), std::string("N&o way")});
    EXPECT_EQ(caption("btnOk").value(), "Yes");
    EXPECT_EQ(caption("btnOk").look().underline, 0);
    EXPECT_EQ(caption("btnCancel").value(), "No way");
    EXPECT_EQ(caption("btnCancel").look().underline, 1);
    script.key("O", kAlt);  // O now belongs to Cancel's caption
    script.run();
    // Cancel returns without a date, so nothing follows the word. If Alt+O still pushed OK, the
    // date would stand here.
    EXPECT_EQ(returned(), "returned ");
}

// A caption from the command line with two '_' marks: the first marks the Alt key, the second
// is dropped; its letter pushes nothing.
TEST_F(PickerLabels, OfTwoMarksTheFirstWins) {
    // In "x__y_z_w" the doubled '_' is a literal one and no mark, so the first mark is the one
    // before z. The shown text is "x_yzw" with z at position 3, Alt+Z pushes the button and Alt+W
    // does nothing.
    struct Case {
        const char* given;  // as --ok-label takes it
        const char* shown;
        int underline;
        const char* key;    // pushes OK
        const char* other;  // the second mark's letter: pushes nothing
    } cases[] = {
        {"_Save _now", "Save now", 0, "S", "N"},
        {"Save _as _now", "Save as now", 5, "A", "N"},
        {"x__y_z_w", "x_yzw", 3, "Z", "W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // The form is opened anew for each case and closed at the end of the round, so the keys
        // and the result of one caption do not carry over to the next.
        open(D(3, 8, 2027));
        // As the command line hands it on and the one picker call passes it to the form.
        picker.call("SetLabels",
                    {daypick::pickerCaption(ampersandLabel(c.given)), std::string("")});
        EXPECT_EQ(caption("btnOk").value(), c.shown);
        EXPECT_EQ(caption("btnOk").look().underline, c.underline);
        // The dropped letter is tried first, while the form is still waiting. After the right key
        // the form has returned, and a key without effect would prove nothing.
        script.key(c.other, kAlt);
        script.run();
        EXPECT_EQ(returned(), "");
        script.key(c.key, kAlt);
        script.run();
        EXPECT_EQ(returned(), "returned 3/8/2027");
        form().close();
    }
}

// A mark before a letter past ASCII makes that letter the Alt key, in either case: the key
// that types it comes as the character (no key of the US layout has it).
TEST_F(PickerLabels, AMarkedLetterPastAsciiIsTheAltKeyInEitherCase) {
    struct Case {
        const char* given;  // as --ok-label takes it
        const char* shown;
        int underline;
        int pressed;  // the ANSI code of the character Alt comes with
    } cases[] = {
        {"_\u00dcbernehmen", "\u00dcbernehmen", 0, 0xDC},  // Alt+Ü
        {"_\u00dcbernehmen", "\u00dcbernehmen", 0, 0xFC},  // Alt+ü
        {"_\u00c9tape", "\u00c9tape", 0, 0xE9},
        {"Gro_\u00dfe Wahl", "Gro\u00dfe Wahl", 3, 0xDF},  // ß: no capital of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        open(D(3, 8, 2027));
        picker.call("SetLabels",
                    {daypick::pickerCaption(ampersandLabel(c.given)), std::string("")});
        EXPECT_EQ(caption("btnOk").value(), c.shown);
        EXPECT_EQ(caption("btnOk").look().underline, c.underline);
        script.key("O", kAlt);  // the caption's own letter replaced O
        script.run();
        EXPECT_EQ(returned(), "");
        const int beeps = script.beeps;
        script.key(Key::Packet, kAlt, c.pressed);
        script.run();
        EXPECT_EQ(returned(), "returned 3/8/2027");
        EXPECT_EQ(script.beeps, beeps);
        form().close();
    }
}

TEST_F(PickerLabels, TheNewKeyPushesItsButton) {
    open(D(3, 8, 2027));
    // An empty string means "leave this caption alone", so a user may give one label without
    // blanking the other button.
    picker.call("SetLabels", {std::string("&Yes"), std::string("")});
    EXPECT_EQ(caption("btnCancel").value(), "Cancel");  // an empty caption keeps the button
    script.key("Y", kAlt);
    script.run();
    EXPECT_EQ(returned(), "returned 3/8/2027");
}

TEST_F(PickerLabels, UnmarkedCaptionsKeepAltOAndAltC) {
    open(D(3, 8, 2027));
    // "&&" stands for a literal '&' and marks nothing, so no letter is underlined and the position
    // is -1. The button then keeps its default key, Alt+O, though the new caption marks no O.
    picker.call("SetLabels", {std::string("Accept && go"), std::string("Back")});
    EXPECT_EQ(caption("btnOk").value(), "Accept & go");
    EXPECT_EQ(caption("btnOk").look().underline, -1);
    script.key("O", kAlt);
    script.run();
    EXPECT_EQ(returned(), "returned 3/8/2027");
}

}  // namespace

namespace {

// --help's first line in the user's language, from the programs' catalog; the option names
// and the exit codes stay.
TEST(CliLanguage, HelpFirstLine) {
    daypick::apps::bindProgramCatalog(DAYPICK_TEST_PROGRAM_LOCALE_DIR);
    const std::pair<const char*, const char*> cases[] = {
        {"C", "choose a date in a calendar window and print it"},
        {"de_DE.UTF-8", "ein Datum in einem Kalenderfenster wählen und ausgeben"},
        {"fr_FR.UTF-8", "choisir une date dans une fenêtre de calendrier et l'afficher"},
        {"es_ES.UTF-8", "elegir una fecha en una ventana de calendario y mostrarla"},
        {"ja_JP.UTF-8", "カレンダー ウィンドウで日付を選択して出力します"},
        {"he_IL.UTF-8", "בחירת תאריך בחלון לוח שנה והדפסתו"},
    };
    for (const auto& [locale, line] : cases) {
        SCOPED_TRACE(locale);
        daypick::testing::ThreadLocale loc(locale);
        ASSERT_TRUE(loc.ok());
        Parsed p = parse({"--help"});
        EXPECT_EQ(p.code, 0);
        EXPECT_EQ(p.text.substr(0, p.text.find('\n')), line);
        EXPECT_NE(p.text.find("--first-weekday"), std::string::npos);
    }
}

}  // namespace
