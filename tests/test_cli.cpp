// The daypick command's arguments: what they ask for, and every bad one refused with exit
// code 2 and one line naming the option and the value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/cli_options.h"

namespace {

using namespace daypick::apps;
using daypick::host::Date;

struct Parsed {
    int code;
    std::string text;
    CliRequest req;
};

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "daypick");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    Parsed p;
    bool toStdout = false;
    p.code = parseCli(static_cast<int>(argv.size()), argv.data(), p.req, p.text, toStdout);
    return p;
}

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
        {{"--timeout", "soon"}, "--timeout 'soon'"},
        {{"--bogus"}, "--bogus"},
        {{"--date"}, "--date"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        Parsed p = parse(c.args);
        EXPECT_EQ(p.code, kExitUsage);
        EXPECT_NE(p.text.find(c.fragment), std::string::npos) << p.text;
        EXPECT_EQ(p.text.find('\n'), std::string::npos) << "one line: " << p.text;
    }
}

TEST(CliArguments, GoodOnesBecomeTheRequest) {
    Parsed p = parse({"--calendar", "--text", "Pick\ta day", "--day", "08", "--month", "03", "--year",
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
    EXPECT_TRUE(none.req.defaultDate.isBlank());  // the picker opens on today
}

TEST(CliArguments, PartsLeftOutComeFromToday) {
    Date now = daypick::host::today();
    Parsed p = parse({"--year", "2000"});
    ASSERT_EQ(p.code, -1) << p.text;
    EXPECT_EQ(p.req.defaultDate.year(), 2000);
    EXPECT_EQ(p.req.defaultDate.month(), now.month());
    if (!(now.month() == 2 && now.day() == 29)) {
        EXPECT_EQ(p.req.defaultDate.day(), now.day());
    }
}

TEST(CliArguments, HelpListsTheExitCodes) {
    std::vector<const char*> argv = {"daypick", "--help"};
    CliRequest req;
    std::string text;
    bool toStdout = false;
    EXPECT_EQ(parseCli(2, argv.data(), req, text, toStdout), kExitChosen);
    EXPECT_TRUE(toStdout);
    for (const char* s : {"--date-format", "--timeout", "Exit codes", "the timeout; stdout: nothing"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}

TEST(CliOutput, DateFormats) {
    Date d = Date::fromYMD(2001, 3, 8);
    EXPECT_EQ(formatDate(d, ""), "3/8/2001");
    EXPECT_EQ(formatDate(d, "%Y-%m-%d"), "2001-03-08");
    EXPECT_EQ(formatDate(d, "%d %B %Y, %A"), "08 March 2001, Thursday");
    EXPECT_EQ(formatDate(d, "%j"), "067");
    EXPECT_EQ(formatDate(Date::fromYMD(1900, 1, 1), "%A %Y"), "Monday 1900");
}

}  // namespace
