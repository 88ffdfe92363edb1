// What callers add to a pick beyond the default date: the range of allowed days and the
// marked days, from the command line (its usage errors, the marks file as untrusted input)
// and from the library (BadDefault, and both reaching the picker).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/cli_options.h"
#include "backends/script/script.h"
#include "cli_fixture.h"
#include "embed/daypick.h"
#include "host/host.h"

namespace daypick::testing {
namespace {

using namespace daypick::apps;
using daypick::host::Date;
using std::chrono::year_month_day;
namespace chr = std::chrono;

// Nothing is checked here: year_month_day holds an impossible day such as 2/30/2027 as given, so
// the library tests can hand one to pickOn and see it refused there.
year_month_day ymd(int y, unsigned m, unsigned d) {
    return year_month_day{chr::year{y}, chr::month{m}, chr::day{d}};
}

// An end that isn't given must come back as the blank Date{}, which is how the rows with one
// option tell an open end from a set one.
TEST(CliRange, BothDateFormsAndEitherEndAlone) {
    struct Case {
        std::vector<std::string> args;
        Date min, max;
    };
    // The last row puts the first day, the last day and the default on 3/10/2027: a range of one
    // day is accepted, and both ends belong to it.
    const Case cases[] = {
        {{"--min-date", "2027-01-15", "--max-date", "3/10/2027"},
         Date::fromYMD(2027, 1, 15),
         Date::fromYMD(2027, 3, 10)},
        {{"--min-date=1/15/2027"}, Date::fromYMD(2027, 1, 15), Date{}},
        {{"--max-date", "2027-03-10"}, Date{}, Date::fromYMD(2027, 3, 10)},
        {{"--min-date", "3/10/2027", "--max-date", "2027-03-10", "--date", "3/10/2027"},
         Date::fromYMD(2027, 3, 10),
         Date::fromYMD(2027, 3, 10)},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        // The parser's code is -1 when the program is to go on; any other value is an exit code,
        // and the text then tells why.
        ASSERT_EQ(p.code, -1) << p.text;
        EXPECT_EQ(p.req.minDate, c.min);
        EXPECT_EQ(p.req.maxDate, c.max);
    }
}

// The whole text is compared, so an extra line or a trailing newline would fail as well as a wrong
// word.
TEST(CliRange, ErrorsAreUsageErrorsOfOneLineNamingBoth) {
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const Date jan20 = Date::fromYMD(2027, 1, 20);
    // Dates that parse are shown as month/day/year however they were typed, so 2027-03-11 comes
    // back as 3/11/2027. Values that don't parse are quoted just as given, even a single space.
    const Case cases[] = {
        {{"--min-date", "3/10/2027", "--max-date", "1/15/2027"},
         "daypick: --min-date 3/10/2027 comes after --max-date 1/15/2027"},
        {{"--min-date", "1/15/2027", "--max-date", "3/10/2027", "--date", "1/14/2027"},
         "daypick: the default date 1/14/2027 lies outside the range --min-date 1/15/2027 to "
         "--max-date 3/10/2027"},
        {{"--min-date", "1/15/2027", "--max-date", "3/10/2027", "--date", "2027-03-11"},
         "daypick: the default date 3/11/2027 lies outside the range --min-date 1/15/2027 to "
         "--max-date 3/10/2027"},
        {{"--max-date", "1/15/2027", "--day", "16"},
         "daypick: the default date 1/16/2027 lies outside the range --max-date 1/15/2027"},
        {{"--min-date", "2/1/2027", "--month", "1"},
         "daypick: the default date 1/20/2027 lies outside the range --min-date 2/1/2027"},
        {{"--min-date", "2/30/2027"},
         "daypick: --min-date '2/30/2027' is no date; give month/day/year (12/25/1994) or "
         "year-month-day (1994-12-25)"},
        {{"--max-date", "soon"},
         "daypick: --max-date 'soon' is no date; give month/day/year (12/25/1994) or "
         "year-month-day (1994-12-25)"},
        {{"--min-date", " "},
         "daypick: --min-date ' ' is no date; give month/day/year (12/25/1994) or "
         "year-month-day (1994-12-25)"},
    };
    for (const Case& c : cases) {
        // The fixed day stands in for today and fills in the parts of the default date that the
        // options leave out: --day 16 gives 1/16/2027, and --month 1 gives 1/20/2027. Without it
        // these two rows would depend on the day of the run.
        Parsed p = parse(c.args, jan20);
        EXPECT_EQ(p.code, kExitUsage) << c.line;
        EXPECT_EQ(p.text, c.line);
    }
}

// Today outside the range is no error: the picker starts on the nearest end.
TEST(CliRange, NoDefaultDateIsNoError) {
    Parsed p = parse({"--min-date", "1/1/9000"});
    ASSERT_EQ(p.code, -1) << p.text;
    // The default stays blank instead of being moved into the range by the parser; the choice of
    // the nearest end is left to the library, as tested in TodayOutsideStartsOnTheNearestEnd.
    EXPECT_TRUE(p.req.defaultDate.isBlank());
}

// A host driven by a script instead of a user. The script must be declared before the host:
// members are built in the order of declaration and destroyed in reverse, and the host is
// constructed from the script.
struct Rig {
    host::ScriptBackend script;
    host::Host host{script};
    Rig() { host.settings().formPath = {DAYPICK_TEST_FORM_DIR}; }
};

TEST(LibraryRange, BadRangesAndDefaultsOutsideAreBadDefault) {
    struct Case {
        const char* name;
        std::optional<year_month_day> dflt, min, max;
        const char* error;
    };
    // An empty optional is an end left open, or no default date. The last row relies on ymd
    // letting 2/30/2027 through.
    const Case cases[] = {
        {"first after last",
         {},
         ymd(2027, 3, 10),
         ymd(2027, 1, 15),
         "bad range: the first day 3/10/2027 comes after the last 1/15/2027"},
        {"default before", ymd(2027, 1, 14), ymd(2027, 1, 15), ymd(2027, 3, 10),
         "bad default date: 1/14/2027 lies before the first allowed day 1/15/2027"},
        {"default after an open range",
         ymd(2027, 3, 11),
         {},
         ymd(2027, 3, 10),
         "bad default date: 3/11/2027 lies after the last allowed day 3/10/2027"},
        {"an end that is no day", {}, ymd(2027, 2, 30), {}, "bad range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so that the check for open forms below can't be met or spoilt
        // by an earlier case.
        Rig rig;
        PickOptions o;
        o.minDate = c.min;
        o.maxDate = c.max;
        PickResult r = pickOn(rig.host, c.dflt, o);
        EXPECT_EQ(r.status, PickStatus::BadDefault);
        // Only the beginning is compared, over the length of the expected text: the last row asks
        // for no more than "bad range" and leaves the rest of the message free.
        EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error);
        EXPECT_TRUE(rig.host.forms().empty()) << "no picker was opened";
    }
}

// The range reaches the picker: with no default, today outside starts on the nearest end, and
// OK hands it back.
TEST(LibraryRange, TodayOutsideStartsOnTheNearestEnd) {
    struct Case {
        std::optional<year_month_day> min, max;
        year_month_day chosen;
    };
    // The years are far from any day the test runs on, so the result doesn't depend on the clock:
    // today comes before 1/1/9000 and is raised to the first day, and comes after 6/30/1900 and is
    // lowered to the last.
    const Case cases[] = {
        {ymd(9000, 1, 1), {}, ymd(9000, 1, 1)},
        {{}, ymd(1900, 6, 30), ymd(1900, 6, 30)},
    };
    for (const Case& c : cases) {
        Rig rig;
        // The key has to be queued before pickOn, which returns only with the finished result.
        // Alt+O presses OK without moving the focus, so the date returned is the one the picker
        // started on.
        rig.script.key("O", host::kAlt);
        PickOptions o;
        o.minDate = c.min;
        o.maxDate = c.max;
        PickResult r = pickOn(rig.host, std::nullopt, o);
        // This must stop the test on failure, since the next line reads the optional date.
        ASSERT_EQ(r.status, PickStatus::Chosen) << r.error;
        EXPECT_EQ(*r.date, c.chosen);
    }
}

// A marks file in a folder of its own, removed at the end.
class MarksFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // Short, so that error lines show the whole path.
        static int n = 0;
        // The process id keeps test programs running at the same time apart, and the counter does
        // so for the tests within one process.
        dir = std::filesystem::temp_directory_path() /
              ("dpm" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode keeps "\r\n", NUL and bytes that aren't UTF-8 as they are. The temporary stream
    // is closed at the end of its statement, so the file is complete when the path is returned.
    // The name is fixed: a second call in the same test replaces the first text.
    std::string write(const std::string& text) {
        const std::string path = (dir / "h.txt").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(MarksFile, LinesCommentsAndBothDateForms) {
    // The text mixes what a line may hold: leading blanks, a tab after the date, a "\r\n" ending,
    // a date without a note, and a last line without a newline.
    const std::string path = write(
        "# holidays of 2027\n"
        "\n"
        "2027-01-01 New Year's Day\n"
        "  1/18/2027\tMartin Luther King Jr. Day  \r\n"
        "2/14/2027\n"
        "   # an indented comment\n"
        "7/4/2027 Independence Day");
    Parsed p = parse({"--marks", path, "--mark", "1/20/2027=Inauguration", "--mark", "3/1/2027",
                      "--mark", "2027-03-02=a=b"});
    ASSERT_EQ(p.code, -1) << p.text;
    std::vector<std::string> got;
    for (const DayMark& m : p.req.marks) got.push_back(host::strVal(m.day) + " " + m.note);
    // The --mark options come first and the file's lines after them, although --marks was given
    // first. Only the first '=' parts date from note, hence "a=b". The "\r" is dropped from a
    // line's end, but the blanks before it stay in the note. A mark without a note shows here as
    // its date and a space.
    EXPECT_EQ(got, (std::vector<std::string>{"1/20/2027 Inauguration", "3/1/2027 ", "3/2/2027 a=b",
                                             "1/1/2027 New Year's Day",
                                             "1/18/2027 Martin Luther King Jr. Day  ", "2/14/2027 ",
                                             "7/4/2027 Independence Day"}));
}

TEST_F(MarksFile, BadLinesAreUsageErrorsNamingFileAndLine) {
    struct Case {
        std::string text;
        std::string error;  // after "daypick: --marks 'PATH'"
    };
    // The date and its space add 9 bytes to the bound, which makes 1009 before the newline.
    const std::string longLine = "1/1/2027 " + std::string(kMarksLineMaxBytes, 'x') + "\n";
    // Empty lines and comments count in the line numbers, as the second and third rows show. The
    // NUL row passes its length, 13, because a plain literal would end at the NUL. The last row is
    // also one overlong line, yet the error has no line number: the file's size is judged first.
    const std::vector<Case> cases = {
        {"1/1/2027 ok\n2/30/2027 no such day\n", ":2: '2/30/2027' is no date"},
        {"# fine\nNew Year 1/1/2027\n", ":2: 'New' is no date"},
        {"1/1/2027 ok\n\n" + longLine, ":3: the line is longer than 1000 bytes"},
        {"1/1/2027 caf\xe9\n", ":1: the line is not UTF-8 text"},
        {std::string("1/1/2027 a\0b\n", 13), ":1: the line holds a NUL byte"},
        {std::string(kMarksFileMaxBytes + 1, '#'), ": the file is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        const std::string path = write(c.text);
        Parsed p = parse({"--marks", path});
        EXPECT_EQ(p.code, kExitUsage) << c.error;
        const std::string head = "daypick: --marks '" + path + "'";
        // The date errors go on with a hint on the accepted forms, so only the beginning is
        // compared; the line after this checks that the whole is still a single line.
        EXPECT_EQ(p.text.substr(0, head.size() + c.error.size()), head + c.error);
        EXPECT_EQ(p.text.find('\n'), std::string::npos);
    }
}

// Each bound holds exactly: a file, a line or a count of marks at its bound is read whole, one
// byte or one mark more is refused.
TEST_F(MarksFile, EachBoundIsExact) {
    // A file of `bytes` bytes: one mark, then comment lines no longer than the line bound.
    auto fileOf = [](std::size_t bytes) {
        // The first line takes 15 bytes, so `bytes` must be at least that for the size to come out
        // exact.
        std::string t = "1/1/2027 first\n";
        while (t.size() < bytes) {
            // At least 1 inside the loop, so n - 1 can't wrap, and at most a full line with its
            // newline. For 1048576 bytes, 15 are taken, 1047 pieces of 1001 follow, and the last
            // piece is 514: 513 '#' and a newline.
            const std::size_t n = std::min(bytes - t.size(), kMarksLineMaxBytes + 1);
            t += std::string(n - 1, '#') + "\n";
        }
        return t;
    };
    auto lineOf = [](std::size_t bytes) {
        // `bytes` counts the line without its newline and must be at least 9, the length of the
        // date and space, or the subtraction wraps. The second mark shows that reading goes on
        // after a line at the bound.
        return "1/1/2027 " + std::string(bytes - 9, 'x') + "\n2/1/2027 second\n";
    };
    auto marksOf = [](std::size_t count) {
        std::string t;
        // At 9 bytes a line, 10001 marks make 90009 bytes, far below the file bound, so the count
        // of marks is the bound that is met.
        for (std::size_t i = 0; i < count; ++i) t += "1/1/2027\n";
        return t;
    };
    struct Case {
        const char* name;
        std::string text;
        std::size_t marks;  // read; 0: refused with `error`
        std::string error;  // after "daypick: --marks 'PATH'"
    };
    const Case cases[] = {
        {"a file at the bound", fileOf(kMarksFileMaxBytes), 1, ""},
        {"a file one byte over", fileOf(kMarksFileMaxBytes + 1), 0,
         ": the file is larger than 1048576 bytes"},
        {"a line at the bound", lineOf(kMarksLineMaxBytes), 2, ""},
        {"a line one byte over", lineOf(kMarksLineMaxBytes + 1), 0,
         ":1: the line is longer than 1000 bytes"},
        {"marks at the bound", marksOf(kMaxMarks), kMaxMarks, ""},
        {"one mark over", marksOf(kMaxMarks + 1), 0, ":10001: more than 10000 marks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.text);
        Parsed p = parse({"--marks", path});
        // The count also selects the branch: 0 stands for a refusal, so a case that is read must
        // have at least one mark.
        if (c.marks) {
            EXPECT_EQ(p.code, -1) << p.text;
            EXPECT_EQ(p.req.marks.size(), c.marks);
        } else {
            EXPECT_EQ(p.code, kExitUsage);
            EXPECT_EQ(p.text, "daypick: --marks '" + path + "'" + c.error);
        }
    }
    // These check the builders themselves, as a text of the wrong size would test no bound. The
    // first newline at index 1000 means that 1000 bytes stand before it: the newline isn't counted
    // in the line's length.
    EXPECT_EQ(fileOf(kMarksFileMaxBytes).size(), kMarksFileMaxBytes);
    EXPECT_EQ(lineOf(kMarksLineMaxBytes).find('\n'), kMarksLineMaxBytes);
}

TEST_F(MarksFile, TooManyMarksAreRefused) {
    std::string text;
    // The <= writes one line more than the bound. With one mark to a line, the line named in the
    // error is that of the first mark too many.
    for (std::size_t i = 0; i <= kMaxMarks; ++i) text += "1/1/2027\n";
    const std::string path = write(text);
    Parsed p = parse({"--marks", path});
    EXPECT_EQ(p.code, kExitUsage);
    EXPECT_EQ(p.text, "daypick: --marks '" + path + "':10001: more than 10000 marks");
}

TEST_F(MarksFile, AFileThatCannotBeReadIsNamed) {
    // A directory exists but can't be read as a file, so it must end in the same error as a
    // missing path.
    for (const std::string& path : {(dir / "missing.txt").string(), dir.string()}) {
        Parsed p = parse({"--marks", path});
        EXPECT_EQ(p.code, kExitUsage) << path;
        // rfind from position 0 matches only at the start; the system's reason that follows is
        // left out of the comparison.
        EXPECT_EQ(p.text.rfind("daypick: --marks '" + path + "': cannot read the file", 0), 0u)
            << p.text;
    }
}

// --details is --marks by the name other calendars give it: the same marks, its errors under
// its own name, and the two together refused, whichever comes first.
TEST_F(MarksFile, DetailsIsTheSameFileUnderAnotherName) {
    const std::string path = write("2027-01-01 New Year's Day\n7/4/2027 Independence Day\n");
    auto marks = [](const Parsed& p) {
        std::vector<std::string> got;
        for (const DayMark& m : p.req.marks) got.push_back(host::strVal(m.day) + " " + m.note);
        return got;
    };
    // The same --mark goes with both spellings, so the order of marks from options and from the
    // file is compared too.
    const Parsed byMarks = parse({"--marks", path, "--mark", "3/1/2027"});
    const Parsed byDetails = parse({"--details", path, "--mark", "3/1/2027"});
    ASSERT_EQ(byMarks.code, -1) << byMarks.text;
    ASSERT_EQ(byDetails.code, -1) << byDetails.text;
    EXPECT_EQ(marks(byDetails), (std::vector<std::string>{"3/1/2027 ", "1/1/2027 New Year's Day",
                                                          "7/4/2027 Independence Day"}));
    EXPECT_EQ(marks(byDetails), marks(byMarks));
    EXPECT_EQ(parse({"--details=" + path}).req.marks.size(), 2u);

    // This replaces the file at `path`, since write uses one name: `path` and `bad` are now equal.
    // The rows with both options therefore name a file with a bad line, and would report that line
    // if it were read before the two options were refused.
    const std::string bad = write("1/1/2027 ok\n2/30/2027 no such day\n");
    struct Case {
        std::vector<std::string> args;
        std::string text;
    };
    const std::string both = "daypick: --marks and --details name the same file; give one of them";
    for (const Case& c : {
             Case{{"--details", bad},
                  "daypick: --details '" + bad +
                      "':2: '2/30/2027' is no date; give month/day/year "
                      "(12/25/1994) or year-month-day (1994-12-25)"},
             Case{{"--details", (dir / "missing.txt").string()},
                  "daypick: --details '" + (dir / "missing.txt").string() +
                      "': cannot read the file: No such file or directory"},
             Case{{"--marks", path, "--details", path}, both},
             Case{{"--details", path, "--marks", path}, both},
             Case{{"--details", bad, "--marks", path}, both},  // refused before either is read
         }) {
        Parsed p = parse(c.args);
        EXPECT_EQ(p.code, kExitUsage) << c.text;
        EXPECT_EQ(p.text, c.text);
    }
}

// The text before '=' is the date, here empty. The error quotes the whole argument first and then
// the part that failed.
TEST(CliMarks, AMarkOptionWithoutADateIsRefused) {
    Parsed p = parse({"--mark", "=note"});
    EXPECT_EQ(p.code, kExitUsage);
    EXPECT_EQ(p.text,
              "daypick: --mark '=note': '' is no date; give month/day/year (12/25/1994) or "
              "year-month-day (1994-12-25)");
}

// The marks reach the picker through the library: the default day's note is on the status
// line as the picker opens.
TEST(LibraryMarks, TheMarksReachThePicker) {
    Rig rig;
    std::string status;
    // Queued ahead of Alt+O, so it runs while the picker is still open and before OK ends the
    // pick. It writes to a local variable, which must live until pickOn returns.
    rig.script.call([&] { status = rig.host.status(); });
    rig.script.key("O", host::kAlt);
    PickOptions o;
    o.marks = {{ymd(2027, 1, 18), "Martin Luther King Jr. Day"}};
    PickResult r = pickOn(rig.host, ymd(2027, 1, 18), o);
    ASSERT_EQ(r.status, PickStatus::Chosen) << r.error;
    EXPECT_EQ(status, "Martin Luther King Jr. Day");
    // The year fits year_month_day, so it is pickOn that refuses the mark, with the same status as
    // a bad range. No key is queued for this call, as none should be needed.
    o.marks = {{ymd(10000, 1, 1), "too late"}};
    EXPECT_EQ(pickOn(rig.host, std::nullopt, o).status, PickStatus::BadDefault);
}

// Each --keys value with what the parser makes of it: the exit code (-1 to go on), the text, and
// whether the common keys are on.
TEST(CliKeys, DefaultOrCommon) {
    struct Case {
        std::vector<std::string> args;
        int code;
        bool common;
        std::string text;
    };
    // The values are matched by case, so "Common" is refused. An empty value gets a message of its
    // own instead of the one that lists the choices.
    const Case cases[] = {
        {{}, -1, false, ""},
        {{"--keys", "default"}, -1, false, ""},
        {{"--keys", "common"}, -1, true, ""},
        {{"--keys=common"}, -1, true, ""},
        {{"--keys", "vi"}, kExitUsage, false, "daypick: --keys 'vi' must be default or common"},
        {{"--keys", "Common"},
         kExitUsage,
         false,
         "daypick: --keys 'Common' must be default or common"},
        {{"--keys", ""},
         kExitUsage,
         false,
         "daypick: --keys '' is empty; leave the option out instead"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        Parsed p = parse(c.args);
        EXPECT_EQ(p.code, c.code) << shown;
        EXPECT_EQ(p.text, c.text) << shown;
        // The request is looked at only when the parser goes on; in the refused rows `common` is
        // just a filler.
        if (c.code == -1) {
            EXPECT_EQ(p.req.commonKeys, c.common) << shown;
        }
    }
}

// The common keys reach the picker through the library: Enter chooses the focused day.
TEST(LibraryKeys, EnterChoosesWithTheCommonKeys) {
    for (bool common : {false, true}) {
        Rig rig;
        rig.script.key("VK_RETURN");
        // Needed for the run without the common keys, where Enter doesn't end the pick. With them,
        // Enter has already chosen the day before this key's turn.
        rig.script.key("O", host::kAlt);
        PickOptions o;
        o.commonKeys = common;
        PickResult r = pickOn(rig.host, ymd(2027, 1, 15), o);
        ASSERT_EQ(r.status, PickStatus::Chosen) << r.error;
        // Without the common keys Enter moves the focus on by a day, so Alt+O returns 1/16; with
        // them Enter itself returns 1/15. The two dates differ, so the test can tell which key
        // made the choice.
        EXPECT_EQ(*r.date, common ? ymd(2027, 1, 15) : ymd(2027, 1, 16));
    }
}

}  // namespace
}  // namespace daypick::testing
