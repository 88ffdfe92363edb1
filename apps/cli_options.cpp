#include "cli_options.h"

#include <CLI/CLI.hpp>
#include <ctime>

namespace daypick::apps {

namespace {
constexpr const char* kFooter =
    "Exit codes:\n"
    "  0  a date was chosen; it is printed on standard output\n"
    "  1  Cancel, or the window was closed; nothing is printed\n"
    "  2  a usage error or bad input; one line on standard error\n"
    "  3  the picker cannot be shown (no display and no terminal, or its form module is missing)\n"
    "  5  --timeout ran out; nothing is printed\n"
    "\n"
    "Examples:\n"
    "  daypick --date 12/25/1994 --prompt \"Pick a day\"\n"
    "  daypick --day 8 --month 3 --year 2027 --date-format %Y-%m-%d\n";

// A decimal number of at most 5 digits ("08" is 8); false for anything else.
bool decimal(const std::string& s, int& out) {
    if (s.empty() || s.size() > 5) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

std::string quoteArg(const std::string& s) { return "'" + s + "'"; }
}  // namespace

bool checkDateFormat(const std::string& pattern, std::string& bad) {
    static const std::string kAllowed = "aAbBcCdDeFgGhHIjmMnprRStTuUVwWxXyYzZ%";
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (i + 1 >= pattern.size()) {
            bad = "%";
            return false;
        }
        char c = pattern[++i];
        if (kAllowed.find(c) == std::string::npos) {
            bad = std::string("%") + c;
            return false;
        }
    }
    if (pattern.size() > 256) {
        bad = "(pattern longer than 256 characters)";
        return false;
    }
    return true;
}

std::string formatDate(const host::Date& d, const std::string& pattern) {
    if (pattern.empty()) return host::strVal(d);
    std::tm tm{};
    tm.tm_year = d.year() - 1900;
    tm.tm_mon = d.month() - 1;
    tm.tm_mday = d.day();
    tm.tm_hour = 12;  // noon: no time-zone shift moves the day
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);  // fills the weekday and day of the year
    (void)t;
    std::vector<char> buf(pattern.size() * 16 + 64);
    size_t n = std::strftime(buf.data(), buf.size(), pattern.c_str(), &tm);
    return std::string(buf.data(), n);
}

std::string cleanPrompt(const std::string& prompt) {
    std::string out = prompt;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return out;
}

int parseCli(int argc, const char* const* argv, CliRequest& out, std::string& text, bool& toStdout) {
    CLI::App app{"daypick: choose a date in a calendar window and print it"};
    app.footer(kFooter);
    std::string date, day, month, year, scale, timeout;
    bool calendar = false;
    app.add_option("--date", date, "Default date, in the short date pattern (month/day/year)");
    app.add_option("--prompt,--text", out.prompt, "Prompt shown above the date field");
    app.add_flag("--calendar", calendar, "Accepted for scripts moving from other calendar dialogs");
    app.add_option("--day", day, "Default day of the month (decimal); parts left out are today's");
    app.add_option("--month", month, "Default month, 1 to 12 (decimal)");
    app.add_option("--year", year, "Default year, in full (decimal)");
    app.add_option("--date-format", out.dateFormat, "strftime pattern for the printed date");
    app.add_option("--timeout", timeout, "End with exit code 5 after this many seconds");
    app.add_option("--screenshot", out.screenshot, "Render the picker as it opens to a PNG and exit");
    app.add_option("--scale", scale, "Integer scale of the window, 1 to 4");
    app.add_option("--trace", out.trace, "Write the status line and message boxes to this file");
    app.add_option("--form-path", out.formPath, "Folders to find the form modules in");
    std::string ui;
    app.add_option("--ui", ui,
                   "window or terminal: where the picker is shown; by default the window when a "
                   "display answers, else the terminal (/dev/tty)");
    toStdout = false;
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        text = app.help();
        toStdout = true;
        return kExitChosen;
    } catch (const CLI::ParseError& e) {
        text = std::string("daypick: ") + e.what();
        return kExitUsage;
    }
    auto fail = [&](const std::string& m) {
        text = "daypick: " + m;
        return kExitUsage;
    };
    if (!date.empty() && (!day.empty() || !month.empty() || !year.empty()))
        return fail("--date cannot be combined with --day, --month or --year");
    if (!date.empty()) {
        try {
            out.defaultDate = host::dateVal(date);
        } catch (const host::HostError&) {
            return fail("--date " + quoteArg(date) + " is no date (month/day/year, e.g. 12/25/1994)");
        }
    }
    if (!day.empty() || !month.empty() || !year.empty()) {
        host::Date now = host::today();
        int d = now.day(), m = now.month(), y = now.year();
        if (!day.empty() && (!decimal(day, d) || d < 1 || d > 31))
            return fail("--day " + quoteArg(day) + " must be a day of the month, 1 to 31");
        if (!month.empty() && (!decimal(month, m) || m < 1 || m > 12))
            return fail("--month " + quoteArg(month) + " must be a month, 1 to 12");
        if (!year.empty() && (!decimal(year, y) || y < host::kMinYear || y > host::kMaxYear))
            return fail("--year " + quoteArg(year) + " must be a year from " +
                        std::to_string(host::kMinYear) + " to " + std::to_string(host::kMaxYear));
        auto made = host::Date::tryYMD(y, m, d);
        if (!made)
            return fail("--day " + std::to_string(d) + " does not exist in " + std::to_string(m) + "/" +
                        std::to_string(y));
        out.defaultDate = *made;
    }
    std::string bad;
    if (!checkDateFormat(out.dateFormat, bad))
        return fail("--date-format " + quoteArg(out.dateFormat) + ": unknown conversion " + bad);
    if (!scale.empty()) {
        if (!decimal(scale, out.scale) || out.scale < 1 || out.scale > 4)
            return fail("--scale " + quoteArg(scale) + " must be 1, 2, 3 or 4");
    }
    if (!timeout.empty()) {
        int secs = 0;
        if (!decimal(timeout, secs) || secs < 1 || secs > 86400)
            return fail("--timeout " + quoteArg(timeout) + " must be a whole number of seconds, 1 to 86400");
        out.timeoutSeconds = secs;
    }
    if (!ui.empty()) {
        if (ui != "window" && ui != "terminal" && ui != "auto")
            return fail("--ui " + quoteArg(ui) + " must be window or terminal");
        out.ui = ui == "window" ? 1 : ui == "terminal" ? 2 : 0;
    }
    out.prompt = cleanPrompt(out.prompt);
    return -1;
}

}  // namespace daypick::apps
