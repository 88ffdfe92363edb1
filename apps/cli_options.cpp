// The one file that builds with CLI11: both programs' options, and the help, manual pages and
// shell completions written from them.
#include "cli_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>

#include "apps/cli_dates.h"
#include "apps/exit_codes.h"
#include "apps/form_path.h"
#include "apps/program_text.h"
#include "apps/shown_value.h"
#include "daypick_version.h"
#include "host/translate.h"

namespace daypick::apps {

namespace {
// The help of daypick ends with the exit-code table of exit_codes.h, then these.
constexpr const char* kExamplesHeading = N_("Examples:");
// Not marked for translation, as these are commands to type. examplesText() puts the translated
// heading before them and adds the lines as they stand.
constexpr const char* kExamples =
    "  daypick --date 12/25/1994 --prompt \"Pick a day\"\n"
    "  daypick --day 8 --month 3 --year 2027 --date-format %Y-%m-%d\n"
    "  daypick --min-date \"$(date +%F)\" --marks holidays.txt\n";

// What the help and the manual page say about using the picker, before the exit codes: each
// block a heading and its lines.
constexpr const char* kGuideKeys =
    N_("Keys:\n"
       "  OK, Alt+O or a double click on a day chooses it; Cancel, Alt+C, Escape or closing the\n"
       "  window chooses none. The arrow keys, Tab and Shift+Tab move between days; Enter moves\n"
       "  on to the next day as Tab does: it does not choose. PgUp and PgDn step a month, with\n"
       "  Shift or Ctrl a year. Alt+A goes to the date field: type month/day/year and press Enter\n"
       "  or Tab; F2 edits inside it. Alt+F, Alt+E or F10 open the File and Edit menus.\n"
       "  With --keys common, in the calendar Enter and Space choose the day, the arrows go on\n"
       "  into the months around (Left and Right a day, Up and Down a week), Home and End go to\n"
       "  the start and the end of the week.\n");
constexpr const char* kGuideDays =
    N_("Days:\n"
       "  --min-date and --max-date bound the days that can be chosen: the others are dimmed, a\n"
       "  step to a month without an allowed day beeps, a typed day outside is refused. A marked\n"
       "  day (--mark, --marks) is drawn with a mark; its note is on the status line while the\n"
       "  day is pointed at or has the focus. A marks file has one 'DATE NOTE' a line, blank\n"
       "  lines and '#' comments skipped; at most 1 MiB, lines of at most 1000 bytes, UTF-8.\n");
constexpr const char* kGuideShown =
    N_("Where it is shown:\n"
       "  In a window when a display answers, else on the controlling terminal (/dev/tty, so\n"
       "  standard output stays the caller's) with the same keys and the mouse; --ui chooses.\n"
       "  The terminal needs at least 38 x 17 cells and is given back as it was found.\n");
constexpr const char* kGuideEnvironment =
    N_("Environment:\n"
       "  DISPLAY, WAYLAND_DISPLAY  the display for the window (--display names another)\n"
       "  DAYPICK_SCALE, GDK_SCALE  the window's scale, 1 to 4, when --scale is not given\n"
       "  TERM                      the terminal's type, for the picker on the terminal\n"
       "  LC_ALL, LC_TIME           the language of the names --date-format prints (%A %B %c %x)\n"
       "  TZ                        moves no date: a date has no time zone\n");

// The guide in the user's language, its blocks apart by an empty line.
std::string guideText() {
    // Each block ends in a newline of its own, so the "\n" added here makes the empty line at
    // which manSections() splits the text again. A block must not hold an empty line itself, or
    // its rest would become a section of its own.
    return programText(kGuideKeys) + "\n" + programText(kGuideDays) + "\n" +
           programText(kGuideShown) + "\n" + programText(kGuideEnvironment);
}

// The first newline sets the examples apart from the exit codes in the help. The heading must end
// in a colon at its line's end: manPage() looks for the first ":\n" and takes what follows as the
// commands.
std::string examplesText(const char* commands) {
    return "\n" + programText(kExamplesHeading) + "\n" + commands;
}

// The first line is the heading of the help; manPage() cuts it off and writes .SH EXIT STATUS in
// its place, so the codes must begin on the second line.
constexpr const char* kDemoFooter =
    N_("Exit codes:\n"
       "  0  the form was closed\n"
       "  2  a usage error; one line on standard error\n"
       "  3  the form cannot be shown (no display, or its form module is missing)\n");

constexpr const char* kDemoExamples =
    "  daypick-demo\n"
    "  daypick-demo --screenshot demo.png --scale 2\n";

// Besides naming a group in the help, this marks the options that runParse() lets have an empty
// value. The comparison is with the translated text, because that is what the options are given as
// their group.
constexpr const char* kIgnored = N_("Accepted and ignored");
constexpr const char* kYad = N_("yad's window options, accepted");
// offeredOptions() leaves the options of this group out of the shell completions, while the help
// and the manual page still list them.
constexpr const char* kRefused = N_("Refused");

// "auto", "window" or "terminal"; false for any other name.
bool uiFromText(const std::string& name, Ui& out) {
    // The comparison is exact, so "Window" is refused; out keeps its value when the name is not
    // known.
    if (name == "auto")
        out = Ui::Auto;
    else if (name == "window")
        out = Ui::Window;
    else if (name == "terminal")
        out = Ui::Terminal;
    else
        return false;
    return true;
}

// "light", "dark" or "auto"; false for any other name.
bool themeFromText(const std::string& name, Theme& out) {
    if (name == "light")
        out = Theme::Light;
    else if (name == "dark")
        out = Theme::Dark;
    else if (name == "auto")
        out = Theme::Auto;
    else
        return false;
    return true;
}

// Shared by the two programs, whose --theme options read the same names through themeFromText().
constexpr const char* kThemeHelp =
    N_("light (the default), dark, or auto: dark when the desktop prefers dark (GTK_THEME "
       "ending in :dark, or the desktop portal's colour scheme)");
constexpr const char* kThemeError = N_("--theme {value} must be light, dark or auto");

// A weekday's English name in any case, or "locale".
bool firstWeekdayFromText(const std::string& name, FirstWeekday& out) {
    // The place of a name in this list is cast to FirstWeekday, so the order must be that of the
    // enum: sunday is 0, saturday 6 and locale 7.
    static const char* const kNames[] = {"sunday",   "monday", "tuesday",  "wednesday",
                                         "thursday", "friday", "saturday", "locale"};
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The bound is the length of kNames and has to change with it.
    for (int i = 0; i < 8; ++i)
        if (lower == kNames[i]) {
            out = static_cast<FirstWeekday>(i);
            return true;
        }
    return false;
}

// A decimal number of at most 5 digits ("08" is 8); false for anything else.
bool decimal(const std::string& s, int& out) {
    // Five digits keep the sum at 99999 at most, so the int cannot overflow. Leading zeros count:
    // "00008" is 8, "000008" is refused.
    if (s.empty() || s.size() > 5) return false;
    int v = 0;
    for (char c : s) {
        // Signs and blanks are refused here too, so a value that is read is never negative.
        if (c < '0' || c > '9') return false;
        // For "08" v goes from 0 to 0 and then to 8; for "125" it goes 1, 12, 125.
        v = v * 10 + (c - '0');
    }
    // Written only on success. Callers rely on this to keep a default or today's part in the
    // variable they pass.
    out = v;
    return true;
}

// An X11 geometry, [WIDTHxHEIGHT][{+-}X{+-}Y]: true with the size's parts (empty without a
// size) and the position (empty without one) when `g` has that shape.
bool readGeometry(const std::string& g, std::string& w, std::string& h,
                  std::optional<PickOptions::Position>& at) {
    // The reading position, which the lambda below moves on. For "640x480+10-0" it passes 640, the
    // x, 480, then a sign and a number twice: x is 10 from the left, y is 0 from the bottom.
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < g.size() && g[i] >= '0' && g[i] <= '9') ++i;
        // Gives an empty string, and leaves i where it was, when no digit stands at the position.
        return g.substr(from, i - from);
    };
    w = digits();
    if (!w.empty()) {
        // A width alone, as in "640" or "640+10+10", is no size: the x and a height must follow.
        if (i >= g.size() || (g[i] != 'x' && g[i] != 'X')) return false;
        ++i;
        h = digits();
        if (h.empty()) return false;
    }
    if (i < g.size()) {
        PickOptions::Position p;
        // One round for x and one for y, each with its offset and the flag for the far edge. Both
        // are needed, so "+10" fails in the second round. The sign is kept apart from the number
        // because "-0" (flush with the right or bottom edge) differs from "+0".
        for (auto [offset, fromEnd] : {std::pair{&p.x, &p.fromRight}, {&p.y, &p.fromBottom}}) {
            if (i >= g.size() || (g[i] != '+' && g[i] != '-')) return false;
            *fromEnd = g[i++] == '-';
            const std::string n = digits();
            // The offset passes through decimal() and so has at most five digits. The size's parts
            // are left as text here; parseCli() checks their range along with --width and
            // --height.
            if (n.empty() || !decimal(n, *offset)) return false;
        }
        at = p;
    } else if (w.empty()) {
        // Neither a size nor a position: the empty text ends here.
        return false;
    }
    // Text left over after the position, as the z of "+10+10z", makes the whole geometry invalid.
    return i == g.size();
}

// CLI11's own words in the help: the options' group and the help flag, before any option is
// added (the help flag is made again, first as before).
void translateDefaults(CLI::App& app) {
    // The defaults are copied into an option when it is added, so this has to come first.
    // manPage() compares with the same translated word to know the main group.
    app.option_defaults()->group(programText("Options"));
    app.set_help_flag("-h,--help", programText("Print this help message and exit"));
}

// A parse error of CLI11 in the user's language, for the shapes our options can give; any other
// as CLI11 words it.
std::string parseErrorText(const std::string& what) {
    // What stands before the first ": " is taken as the option's name, the rest as the message. A
    // text without that mark is returned unchanged.
    const std::size_t colon = what.find(": ");
    if (colon == std::string::npos) return what;
    const std::string option = what.substr(0, colon), rest = what.substr(colon + 2);
    // For "--title: 1 required TEXT missing" the rest is 23 characters long; less the 11 of the
    // beginning and the 8 of the end, 4 remain, the type TEXT. The size test before the cut makes
    // sure that something is left between the two.
    const std::string required = "1 required ", missing = " missing";
    if (rest.rfind(required, 0) == 0 && rest.size() > required.size() + missing.size() &&
        rest.compare(rest.size() - missing.size(), missing.size(), missing) == 0)
        return programText("{option}: 1 required {type} missing",
                           {{"option", option},
                            {"type", rest.substr(required.size(),
                                                 rest.size() - required.size() - missing.size())}});
    // From "Value 9 not in range 0 to 4" come the value 9, the least 0 and the greatest 4.
    const std::string value = "Value ", range = " not in range ", to = " to ";
    // " to " is looked for only after the range's words, so one inside the value is not taken for
    // it. When the range is not found t is npos as well, and the one test of t below covers both.
    const std::size_t r = rest.find(range),
                      t = r == std::string::npos ? r : rest.find(to, r + range.size());
    if (rest.rfind(value, 0) == 0 && t != std::string::npos)
        return programText("{option}: Value {value} not in range {min} to {max}",
                           {{"option", option},
                            {"value", rest.substr(value.size(), r - value.size())},
                            {"min", rest.substr(r + range.size(), t - r - range.size())},
                            {"max", rest.substr(t + to.size())}});
    return what;
}

// The hidden options every program has: its manual page and its shell completions.
struct DocOptions {
    // Filled by the parse and acted on in runParse(), once the parse has succeeded and no argument
    // was left over.
    bool man = false;
    // Empty when no completion was asked for; otherwise the shell's name, which the check in
    // addDocOptions() limits to three.
    std::string completion;
};

// The empty group name is what hides the two: CLI11 leaves such options out of the help, and
// shownOptions() skips them by the same sign, so neither the manual page nor a completion lists
// them.
void addDocOptions(CLI::App& app, DocOptions& doc) {
    app.add_flag("--man", doc.man, programText("Print the manual page (roff) and exit"))->group("");
    app.add_option("--completion", doc.completion,
                   programText("Print the completion script for bash, zsh or fish"))
        ->check(CLI::IsMember({"bash", "zsh", "fish"}))
        ->group("");
}

// Roff text: a leading dot or quote would be a request, a backslash an escape.
std::string roff(const std::string& s) {
    // Hyphens become "\-", which roff prints as the minus sign of an option instead of a
    // typographic hyphen: "--ui" is written "\-\-ui".
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // "\&" prints nothing but moves the dot or quote off the line's start. Just the start of the
    // whole text is looked at, so a text of several lines must not begin a later line with either
    // character; the guide's lines are indented.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// The options in the order they were added, without the hidden ones and without those that have no
// long name. The pointers belong to app and are good as long as it lives.
std::vector<const CLI::Option*> shownOptions(const CLI::App& app) {
    std::vector<const CLI::Option*> out;
    for (const CLI::Option* o : app.get_options())
        if (!o->get_group().empty() && !o->get_lnames().empty()) out.push_back(o);
    return out;
}

// Short names come first, then the long ones, as in "-h, --help" or "--prompt, --text". CLI11
// keeps the names without their dashes, so these are put back here.
std::string optionNames(const CLI::Option* o) {
    std::string names;
    for (const auto& s : o->get_snames()) names += (names.empty() ? "-" : ", -") + s;
    for (const auto& l : o->get_lnames()) names += (names.empty() ? "--" : ", --") + l;
    return names;
}

// The guide's blocks as manual sections: "Keys:" and its lines become .SH KEYS.
std::string manSections(const std::string& guide) {
    // Takes guideText()'s blocks one after another. An empty guide, as the demo program has, gives
    // no section.
    std::string t;
    std::size_t at = 0;
    while (at < guide.size()) {
        std::size_t end = guide.find("\n\n", at);
        // The last block has no empty line after it and runs to the end of the text.
        if (end == std::string::npos) end = guide.size();
        const std::string block = guide.substr(at, end - at);
        const std::size_t nl = block.find('\n');
        // A block without a newline is all heading: substr() with npos takes the whole, and the
        // body below stays empty.
        std::string heading = block.substr(0, nl);
        // The colon has to go first, since the no-break space before it can be seen at the end
        // only then. That space is two bytes in UTF-8, hence the 2 in the lines below.
        if (!heading.empty() && heading.back() == ':') heading.pop_back();
        // A French heading has a no-break space before its colon.
        if (heading.size() >= 2 && heading.compare(heading.size() - 2, 2, "\u00a0") == 0)
            heading.resize(heading.size() - 2);
        // Goes byte by byte; taking each as unsigned char keeps the bytes of UTF-8 letters from
        // reaching std::toupper as negative numbers.
        std::transform(heading.begin(), heading.end(), heading.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        std::string body = nl == std::string::npos ? "" : block.substr(nl + 1);
        // Cutting at the empty line took the last line's newline away. It is put back because .fi
        // is a request only at the start of a line.
        if (!body.empty() && body.back() != '\n') body += '\n';
        // Between .nf and .fi roff does not refill the lines, so the guide's columns and breaks
        // stay as they were written.
        t += ".SH " + roff(heading) + "\n.nf\n" + roff(body) + ".fi\n";
        // Steps over both newlines. After the last block this passes the end of the text, which
        // ends the loop.
        at = end + 2;
    }
    return t;
}

// Builds the page from the options CLI11 holds and from the same guide, exit codes and examples
// that end the help, so a changed option or text shows in both. The texts go through roff(); the
// requests around them are written as they are.
std::string manPage(const CLI::App& app, const std::string& name, const std::string& guide,
                    const std::string& footer, const std::string& examples) {
    // DAYPICK_VERSION is joined to its neighbours by the preprocessor's rule for adjacent
    // literals, so it must be a string literal. The empty field before it is the page's date.
    std::string t =
        ".TH " + name + " 1 \"\" \"" + name + " " DAYPICK_VERSION "\" \"User Commands\"\n";
    t += ".SH NAME\n" + roff(name) + " \\- " + roff(app.get_description()) + "\n";
    t += ".SH SYNOPSIS\n.B " + roff(name) + "\n[\\fIOPTIONS\\fR]\n.SH OPTIONS\n";
    // The group of the option before. A heading is written whenever it changes, so options of one
    // group have to be added next to each other or their heading would come again.
    std::string group;
    for (const CLI::Option* o : shownOptions(app)) {
        if (o->get_group() != group) {
            group = o->get_group();
            // The main group stands directly under .SH OPTIONS and needs no heading of its own.
            if (group != programText("Options")) t += ".SS " + roff(group) + "\n";
        }
        t += ".TP\n.B " + roff(optionNames(o));
        // A flag takes no value, so its greatest number of items is 0 and no type is printed after
        // its names.
        if (o->get_items_expected_max() > 0) t += " \\fI" + roff(o->get_type_name()) + "\\fR";
        t += "\n" + roff(o->get_description()) + "\n";
    }
    t += manSections(guide);
    t += ".SH EXIT STATUS\n.nf\n";
    std::string body = footer;
    // Drops the footer's first line, the heading used in the help, since .SH EXIT STATUS has just
    // been written. A footer of one line is kept whole.
    if (auto at = body.find('\n'); at != std::string::npos) body = body.substr(at + 1);
    t += roff(body) + ".fi\n";
    // The 2 skips the colon and the newline of the heading examplesText() wrote, so the commands
    // begin right after it. Without a heading the section is left out.
    if (auto at = examples.find(":\n"); at != std::string::npos)
        t += ".SH EXAMPLES\n.nf\n" + roff(examples.substr(at + 2)) + ".fi\n";
    return t;
}

// The options a completion offers: those the help shows, less the refused ones.
std::vector<const CLI::Option*> offeredOptions(const CLI::App& app) {
    // An option that is refused whenever it is given would be a poor suggestion. The group's name
    // is compared in its translated form, as parseCli() set it.
    std::vector<const CLI::Option*> out;
    for (const CLI::Option* o : shownOptions(app))
        if (o->get_group() != programText(kRefused)) out.push_back(o);
    return out;
}

// What a completion offers after an option: nothing more (a flag), one of a short list, a
// file, a folder, or nothing at all (a text, a date, a number of the caller's own).
enum class Offer { Flag, Choices, File, Folder, Free };

// Goes by the type name given with type_name(), so "FILE" and "DIR" have to stay spelled and
// untranslated as they are. Options with a short list of values come out as Free here; the callers
// ask choices() before they act on that.
Offer offerAfter(const CLI::Option* o) {
    if (o->get_items_expected_max() == 0) return Offer::Flag;
    if (o->get_type_name() == "FILE") return Offer::File;
    if (o->get_type_name() == "DIR") return Offer::Folder;
    return Offer::Free;
}

// The values an option takes from a short list, for completions; empty for any other.
std::string choices(const CLI::Option* o) {
    // The whole list of long names is compared, so an option here that gains a second name must
    // have it added to its line, or its values are no longer offered. The values themselves have
    // to be ones the parse accepts, as uiFromText(), themeFromText() and firstWeekdayFromText()
    // read them.
    const std::vector<std::string>& names = o->get_lnames();
    if (names == std::vector<std::string>{"ui"}) return "window terminal";
    if (names == std::vector<std::string>{"theme"}) return "light dark auto";
    if (names == std::vector<std::string>{"keys"}) return "default common";
    if (names == std::vector<std::string>{"first-weekday"})
        return "sunday monday tuesday wednesday thursday friday saturday locale";
    if (names == std::vector<std::string>{"scale"}) return "1 2 3 4";
    return "";
}

// The options' long names as bash's case patterns: "--a|--b".
std::string casePattern(const std::vector<std::string>& names) {
    // For the names prompt and text this gives "--prompt|--text". An empty list gives an empty
    // pattern, which is why bashCompletion() tests its lists before writing a case.
    std::string p;
    for (const auto& n : names) p += (p.empty() ? "--" : "|--") + n;
    return p;
}

// One pass over the options collects the names to offer and sorts the options by what may follow
// them. Those with a short list get a case at once; files, folders and free values are gathered
// and share one case each. The script then looks at the word before the cursor: a case that
// matches answers and returns, otherwise the options' names are offered.
std::string bashCompletion(const CLI::App& app, const std::string& name) {
    std::string words, cases;
    std::vector<std::string> files, folders, free;
    for (const CLI::Option* o : offeredOptions(app)) {
        for (const auto& l : o->get_lnames()) words += (words.empty() ? "--" : " --") + l;
        const Offer offer = offerAfter(o);
        // The list is asked for before the kind, since offerAfter() calls these options Free.
        // mapfile reads compgen's output a line at a time into the array bash takes the
        // suggestions from.
        if (std::string c = choices(o); offer != Offer::Flag && !c.empty())
            cases += "    " + casePattern(o->get_lnames()) +
                     ") mapfile -t COMPREPLY < <(compgen -W '" + c + "' -- \"$cur\"); return ;;\n";
        else if (offer == Offer::File)
            files.insert(files.end(), o->get_lnames().begin(), o->get_lnames().end());
        else if (offer == Offer::Folder)
            folders.insert(folders.end(), o->get_lnames().begin(), o->get_lnames().end());
        else if (offer == Offer::Free)
            free.insert(free.end(), o->get_lnames().begin(), o->get_lnames().end());
    }
    // "compopt -o filenames" tells bash that the suggestions are file names, so it quotes blanks
    // in them and puts a slash after a folder. Its error output is thrown away so that nothing is
    // printed into the user's command line.
    if (!files.empty())
        cases += "    " + casePattern(files) +
                 ") compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "
                 "\"$cur\"); return ;;\n";
    if (!folders.empty())
        cases += "    " + casePattern(folders) +
                 ") compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "
                 "\"$cur\"); return ;;\n";
    // A value of the caller's own: nothing to offer, and no option name in its place.
    if (!free.empty()) cases += "    " + casePattern(free) + ") COMPREPLY=(); return ;;\n";
    // The function's name is made from the program's, with underscores for hyphens: daypick-demo
    // gives _daypick_demo.
    std::string fn = "_" + name;
    std::replace(fn.begin(), fn.end(), '-', '_');
    std::string t = "# bash completion for " + name + "\n" + fn + "() {\n";
    // cur is the word being typed and prev the one before it; the lines that follow correct both
    // for an option joined to its value.
    t += "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n";
    // "--option=value": bash has split the word at the '='.
    t += "    if [[ $cur == = ]]; then\n        cur=\n";
    // For "--ui=win" bash has the words --ui, = and win: cur is right, but prev is the '=', so the
    // option is found two words back. For "--ui=" the '=' itself is cur and prev already is --ui,
    // so emptying cur is enough.
    t += "    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n";
    t += "        prev=${COMP_WORDS[COMP_CWORD-2]}\n    fi\n";
    t += "    case $prev in\n" + cases + "    esac\n";
    // Reached when no case has returned, that is when the word before is not an option that takes
    // a value.
    t += "    mapfile -t COMPREPLY < <(compgen -W '" + words + "' -- \"$cur\")\n}\n";
    t += "complete -F " + fn + " " + name + "\n";
    return t;
}

// A word in fish's single quotes.
std::string fishQuoted(const std::string& s) {
    // Inside fish's single quotes just the backslash and the quote have to be escaped: day's
    // becomes 'day\'s'.
    std::string out = "'";
    for (char c : s) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + "'";
}

// Writes one "complete" line for an option, with its short names, long names, what may follow and
// its description.
std::string fishCompletion(const CLI::App& app, const std::string& name) {
    // No file names unless an option takes one.
    std::string t = "# fish completion for " + name + "\ncomplete -c " + name + " -f\n";
    for (const CLI::Option* o : offeredOptions(app)) {
        std::string line = "complete -c " + name;
        for (const auto& s : o->get_snames()) line += " -s " + s;
        for (const auto& l : o->get_lnames()) line += " -l " + l;
        // In fish -r says that a value is required, -F that file names are offered in spite of the
        // -f above, and -x is -r together with -f: a value, but no file names. A flag gets none of
        // these.
        const Offer offer = offerAfter(o);
        if (std::string c = choices(o); offer != Offer::Flag && !c.empty())
            line += " -x -a " + fishQuoted(c);
        else if (offer == Offer::File)
            line += " -r -F";
        else if (offer == Offer::Folder)
            line += " -x -a '(__fish_complete_directories)'";
        else if (offer == Offer::Free)
            line += " -x";
        t += line + " -d " + fishQuoted(o->get_description()) + "\n";
    }
    return t;
}

// an option of zsh's _arguments: brackets and colons in a description would end its fields.
std::string zshText(const std::string& s) {
    // The result is meant for the inside of a single-quoted word: day's becomes day'\''s, and
    // DATE[=NOTE] becomes DATE\[=NOTE\].
    std::string out;
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";  // out of the quotes, a quoted quote, back in
            continue;
        }
        if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Writes one argument of _arguments for each long name, in the form
// '--name[description]:type:action'. An option with two names therefore gets two lines; short
// names are not written.
std::string zshCompletion(const CLI::App& app, const std::string& name) {
    std::string t = "#compdef " + name + "\n_arguments \\\n";
    for (const CLI::Option* o : offeredOptions(app)) {
        for (const auto& l : o->get_lnames()) {
            t += "  '--" + l + "[" + zshText(o->get_description()) + "]";
            if (o->get_items_expected_max() > 0) {
                std::string type = o->get_type_name();
                // The action after the second colon tells zsh what to offer: files, folders, a
                // list in parentheses, or a single space for a value about which it can offer
                // nothing.
                t += ":" + zshText(type) + ":" +
                     (type == "FILE"        ? "_files"
                      : type == "DIR"       ? "_files -/"
                      : !choices(o).empty() ? "(" + choices(o) + ")"
                                            : " ");
            }
            t += "' \\\n";
        }
    }
    // Three characters go: the blank, the backslash and the newline. The closing quote before them
    // stays.
    t.resize(t.size() - 3);  // the last line's continuation
    return t + "\n";
}

// Runs the parse; -1 to go on, else the exit code with `text` filled. The footer (the exit
// codes) and the examples end the help and the manual page.
int runParse(CLI::App& app, const DocOptions& doc, const std::string& name,
             const std::string& guide, const std::string& footer, const std::string& examples,
             int argc, const char* const* argv, std::string& text, bool& toStdout) {
    // CLI11 makes the help while app.help() runs, so the footer and the labels below only have to
    // be set before the parse is handled. With no guide its separating newline is left out too.
    app.footer((guide.empty() ? "" : guide + "\n") + footer + examples);
    // CLI11's own words in the help, in the user's language.
    app.get_formatter()->label("Usage", programText("Usage"));
    app.get_formatter()->label("OPTIONS", programText("OPTIONS"));
    // Stays false for a usage error and becomes true for output the user asked for: help, version,
    // manual page or completion.
    toStdout = false;
    // An option of one value given twice takes the last, as most programs do; the repeatable
    // ones (a vector of values) keep them all.
    for (CLI::Option* o : app.get_options())
        if (o->get_expected_max() <= 1) o->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Anything not an option is refused below, listed in the order it was given.
    app.allow_extras();
    // "--name=" gives the empty value, never the next argument: "--prompt= --title x" is an
    // empty prompt and a title.
    std::vector<std::string> args;
    // Copies the arguments after the program's name into args, splitting those of the form
    // "--name=".
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The '=' has to be both the first and the last one. "--mark=12/25/1994=" has an earlier
        // '=' and is left to CLI11; "--=" has no name and is too short.
        if (a.size() > 3 && a.rfind("--", 0) == 0 && a.find('=') == a.size() - 1) {
            args.push_back(a.substr(0, a.size() - 1));
            // The empty value goes in as an argument of its own, so "--prompt=" becomes "--prompt"
            // and "".
            args.emplace_back();
        } else {
            args.push_back(std::move(a));
        }
    }
    // These pointers reach into the strings of args, so args must not change from here until the
    // parse is done. Without a program name in argv the one passed in stands in its place.
    std::vector<const char*> argvWithValues{argc > 0 ? argv[0] : name.c_str()};
    for (const std::string& a : args) argvWithValues.push_back(a.c_str());
    // The order of the handlers matters: in CLI11 the calls for help and version are themselves
    // kinds of ParseError, and the last handler would take them for usage errors.
    try {
        app.parse(static_cast<int>(argvWithValues.size()), argvWithValues.data());
    } catch (const CLI::CallForHelp&) {
        text = app.help();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // Help that was asked for is a success: it goes to standard output and ends with the same
        // code as a chosen date.
        toStdout = true;
        return kExitChosen;
    } catch (const CLI::CallForVersion&) {
        text = name + " " DAYPICK_VERSION;
        toStdout = true;
        return kExitChosen;
    } catch (const CLI::ParseError& e) {
        // CLI11's message can repeat what the user typed, so it goes through safeLine() before it
        // becomes the error line.
        text = name + ": " + safeLine(parseErrorText(e.what()));
        return kExitUsage;
    }
    // The arguments allow_extras() let through end here, in one error line. The sentence is a
    // separate text for one and for several, so that each can be translated properly.
    if (const std::vector<std::string> extra = app.remaining(); !extra.empty()) {
        std::string list;
        for (const std::string& e : extra) list += (list.empty() ? "" : " ") + e;
        text = name + ": " +
               safeLine(extra.size() == 1
                            ? programText("The following argument was not expected: {list}",
                                          {{"list", list}})
                            : programText("The following arguments were not expected: {list}",
                                          {{"list", list}}));
        return kExitUsage;
    }
    // Checked after the parse, so a wrong option beside --man is still reported. With both given,
    // --man wins over --completion.
    if (doc.man || !doc.completion.empty()) {
        toStdout = true;
        text = doc.man                    ? manPage(app, name, guide, footer, examples)
               : doc.completion == "bash" ? bashCompletion(app, name)
               : doc.completion == "fish" ? fishCompletion(app, name)
                                          : zshCompletion(app, name);
        // The help and the version text carry no newline at their end either, so all the texts
        // returned from here end alike.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return kExitChosen;
    }
    // An option given an empty value asks for nothing: refuse it rather than take it as left out.
    for (const CLI::Option* o : app.get_options()) {
        // Passes over flags, options that were not given, and those whose value is ignored anyway.
        if (o->get_items_expected_max() == 0 || o->count() == 0 ||
            o->get_group() == programText(kIgnored))
            continue;
        // An empty prompt is a valid wish. The test is on the full list of names, so another name
        // for --prompt has to be added here as well.
        if (o->get_lnames() == std::vector<std::string>{"prompt", "text"}) continue;
        // Of an option given twice the last value counts; a repeatable one's every value.
        const std::vector<std::string>& given = o->results();
        if (given.empty()) continue;
        // For "--date= --date 12/25/1994" the last value counts and the empty one before it does
        // no harm; an empty --mark is refused wherever it stands among the others.
        const std::size_t first = o->get_expected_max() > 1 ? 0 : given.size() - 1;
        for (std::size_t i = first; i < given.size(); ++i) {
            const std::string& v = given[i];
            if (!v.empty()) continue;
            // The option is named by its first long name.
            text = name + ": " +
                   programText("--{option} '' is empty; leave the option out instead",
                               {{"option", o->get_lnames().front()}});
            return kExitUsage;
        }
    }
    return -1;
}
}  // namespace

// Each control character becomes one blank, so "Pick\na day" turns into "Pick a day". The cast
// keeps the bytes of UTF-8 letters, negative as plain chars, from being taken for control
// characters.
std::string cleanPrompt(const std::string& prompt) {
    std::string out = prompt;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return out;
}

// Turns the '_' that marks a button's Alt key into the '&' used by the form: "_Save & go" becomes
// "&Save && go". An '&' in the text is doubled so that it does not mark a key, and two underscores
// together are taken as a pair, so neither becomes a mark.
std::string ampersandLabel(const std::string& underscored) {
    std::string out;
    for (size_t i = 0; i < underscored.size(); ++i) {
        char c = underscored[i];
        if (c == '&')
            out += "&&";
        else if (c == '_' && i + 1 < underscored.size() && underscored[i + 1] == '_')
            out += "__", ++i;
        else if (c == '_')
            out += '&';
        else
            out += c;
    }
    return out;
}

// Declares the options, lets runParse() do the parse, then checks the values and fills out.
// Returns -1 to go on, else the exit code with text filled; the first error found ends it, and out
// may be partly filled by then. An option left out leaves its field in out as it came. A blank
// today stands for the real one.
int parseCli(int argc, const char* const* argv, CliRequest& out, std::string& text, bool& toStdout,
             const host::Date& today, const host::StopRequest* stop) {
    CLI::App app{programText("choose a date in a calendar window and print it")};
    translateDefaults(app);
    app.set_version_flag("--version", std::string("daypick " DAYPICK_VERSION),
                         programText("Print the version and exit"));
    // Numbers and dates are taken as text and read further down, so that the errors are in this
    // program's words and show the value as typed, and so that empty can mean "not given".
    std::string date, day, month, year, scale, timeout, width, height, okLabel, cancelLabel,
        ignored;
    std::vector<std::string> formPath;
    // Neither is looked at after the parse; the flags bound to them need a place to be stored.
    bool calendar = false, flag = false;
    app.add_flag(
        "--calendar", calendar,
        programText("Accepted for scripts moving from zenity: the calendar is what it shows"));
    app.add_option("--prompt,--text", out.prompt, programText("Prompt shown above the date field"))
        ->type_name("TEXT");
    app.add_option(
           "--date", date,
           programText("Default date: the locale's short date, year-month-day (1994-12-25) or, "
                       "where the locale does not write '/', month/day/year (12/25/1994)"))
        ->type_name("DATE");
    std::string minDate, maxDate;
    app.add_option(
           "--min-date", minDate,
           programText(
               "First day that may be chosen (either date form); the days before are dimmed"))
        ->type_name("DATE");
    app.add_option(
           "--max-date", maxDate,
           programText("Last day that may be chosen (either date form); the days after are dimmed"))
        ->type_name("DATE");
    // A vector makes the option repeatable: runParse() leaves its policy alone, and the marks are
    // kept in the order given.
    std::vector<std::string> markValues;
    std::string marksFile;
    app.add_option(
           "--mark", markValues,
           programText("Mark a day, with a note for the status line (DATE=NOTE); repeatable"))
        ->type_name("DATE[=NOTE]");
    app.add_option(
           "--marks", marksFile,
           programText("Mark the days a file lists, one 'DATE NOTE' a line ('#' begins a comment)"))
        ->type_name("FILE");
    // Held apart from marksFile so that giving both can be refused, and an error can name the
    // option that was used.
    std::string detailsFile;
    app.add_option("--details", detailsFile,
                   programText("The same as --marks, by the name other calendars give it"))
        ->type_name("FILE");
    std::string keys;
    app.add_option(
           "--keys", keys,
           programText("default or common: with common, Enter and Space choose the day, the arrows "
                       "cross into the months around, Home and End go to the week's start and end"))
        ->type_name("KEYS");
    app.add_option("--day", day,
                   programText("Default day of the month; parts left out are today's"))
        ->type_name("DAY");
    app.add_option("--month", month,
                   programText("Default month, 1 to 12 (the day clamps to its last)"))
        ->type_name("MONTH");
    app.add_option("--year", year, programText("Default year, in full"))->type_name("YEAR");
    // Bound directly to out, as are the other options whose text needs no conversion; the pattern
    // is checked after the parse.
    app.add_option("--date-format", out.dateFormat,
                   programText("strftime pattern for the printed date (names follow LC_TIME); "
                               "default the locale's short date"))
        ->type_name("PATTERN");
    app.add_option("--title", out.title, programText("Title of the window"))->type_name("TEXT");
    app.add_option("--width", width, programText("Least width of the window in pixels"))
        ->type_name("PIXELS");
    app.add_option("--height", height, programText("Least height of the window in pixels"))
        ->type_name("PIXELS");
    app.add_option("--ok-label", okLabel,
                   programText("Text of the OK button; '_' marks its Alt key (default O)"))
        ->type_name("TEXT");
    app.add_option("--cancel-label", cancelLabel,
                   programText("Text of the Cancel button; '_' marks its Alt key (default C)"))
        ->type_name("TEXT");
    app.add_option("--timeout", timeout,
                   programText("End with exit code 5 after this many seconds, 0 (none) to 86400"))
        ->type_name("SECONDS");
    app.add_option("--display", out.display, programText("X display to show the window on"))
        ->type_name("DISPLAY");
    app.add_option("--screenshot", out.screenshot,
                   programText("Render the picker as it opens to a PNG and exit"))
        ->type_name("FILE");
    app.add_option("--scale", scale, programText("Integer scale of the window, 1 to 4"))
        ->type_name("SCALE");
    app.add_option("--trace", out.trace,
                   programText("Write the status line and message boxes to this file"))
        ->type_name("FILE");
    app.add_option("--form-path", formPath,
                   programText("Folders to find the form modules in (repeat or separate with ':')"))
        ->type_name("DIR");
    std::string ui;
    app.add_option(
           "--ui", ui,
           programText(
               "window or terminal: where the picker is shown; by default the window when a "
               "display answers, else the terminal (/dev/tty)"))
        ->type_name("UI");
    std::string firstWeekday;
    app.add_option(
           "--first-weekday", firstWeekday,
           programText("The calendar's first column: locale (the default: as LC_TIME says) or "
                       "sunday to saturday"))
        ->type_name("DAY");
    std::string theme;
    app.add_option("--theme", theme, programText(kThemeHelp))->type_name("THEME");
    app.add_flag("--show-weeks", out.showWeeks,
                 programText("Show the ISO week numbers before the calendar's rows"));
    // Options of other programs' scripts are declared so that the parse accepts them. Those that
    // take a value need one declared too, or the value would be left over and refused as an
    // unexpected argument.
    app.add_flag("--modal", flag, programText("The window has no parent to be modal for"))
        ->group(programText(kIgnored));
    app.add_option("--attach", ignored, programText("The window stands on its own"))
        ->type_name("WINDOW")
        ->group(programText(kIgnored));
    app.add_option("--window-icon", ignored, programText("The window shows no icon of its own"))
        ->type_name("ICON")
        ->group(programText(kIgnored));
    // yad's window options: the window already is what some ask for; the rest are the window
    // manager's to decide, as they are for any window of a desktop.
    std::string geometry;
    app.add_flag("--fixed", flag, programText("The window is always the picker's size"))
        ->group(programText(kYad));
    app.add_flag("--center", flag, programText("The window manager places the window"))
        ->group(programText(kYad));
    app.add_flag("--on-top", flag, programText("The window manager stacks the window"))
        ->group(programText(kYad));
    app.add_flag(
           "--undecorated", flag,
           programText(
               "The window manager frames the window; the picker has its own title bar inside"))
        ->group(programText(kYad));
    app.add_option(
           "--geometry", geometry,
           programText("WIDTHxHEIGHT is taken as --width and --height; +X+Y places the window "
                       "(-X-Y from the right and bottom edges), else the window manager does"))
        ->type_name("GEOMETRY")
        ->group(programText(kYad));
    // Declared so that the user gets the reason for the refusal below instead of the line about an
    // unexpected argument.
    std::vector<std::string> extra;
    app.add_option("--extra-button", extra,
                   programText("Refused: a third button's answer cannot be given"))
        ->type_name("TEXT")
        ->group(programText(kRefused));
    DocOptions doc;
    addDocOptions(app, doc);
    // Code 0 is an end as well, as for --help, so the test is for 0 and above. What follows runs
    // only for -1.
    if (int code = runParse(app, doc, "daypick", guideText(), exitCodeHelp(),
                            examplesText(kExamples), argc, argv, text, toStdout);
        code >= 0)
        return code;

    // Fills the error line and gives the code, so a check can end with "return fail(...)".
    // toStdout is still false from runParse() at this point.
    auto fail = [&](const std::string& m) {
        text = "daypick: " + m;
        return kExitUsage;
    };
    if (!extra.empty())
        return fail(
            programText("--extra-button is not supported: the picker has only OK and Cancel, and "
                        "a script would not learn which button was pushed"));
    // runParse() has refused empty values for these options, so an empty string here means that
    // the option was not given.
    if (!date.empty() && (!day.empty() || !month.empty() || !year.empty()))
        return fail(programText("--date cannot be combined with --day, --month or --year"));
    // A date in any of readCliDate's forms into `to`; false with the error line when it is no
    // date. Blanks around it are dropped, as they are around a date typed in the field.
    auto readDate = [&](const char* option, const std::string& textIn, host::Date& to) {
        // For a text of blanks alone both searches give npos; bare is then empty and the text is
        // reported as no date.
        const std::size_t from = textIn.find_first_not_of(" \t"),
                          last = textIn.find_last_not_of(" \t");
        const std::string bare =
            from == std::string::npos ? "" : textIn.substr(from, last - from + 1);
        if (!bare.empty() && readCliDate(bare, to)) return true;
        const std::string forms = cliDateForms();
        // Called for the error line alone; its code is dropped, and the callers return kExitUsage
        // themselves. The value is shown as typed, with its blanks.
        fail(forms.empty()
                 ? programText("{option} {value} is no date; give month/day/year (12/25/1994) or "
                               "year-month-day (1994-12-25)",
                               {{"option", option}, {"value", shownValue(textIn)}})
                 : programText(
                       "{option} {value} is no date; give {forms}",
                       {{"option", option}, {"value", shownValue(textIn)}, {"forms", forms}}));
        return false;
    };
    if (!date.empty() && !readDate("--date", date, out.defaultDate)) return kExitUsage;
    if (!minDate.empty() && !readDate("--min-date", minDate, out.minDate)) return kExitUsage;
    if (!maxDate.empty() && !readDate("--max-date", maxDate, out.maxDate)) return kExitUsage;
    const auto before = [](const host::Date& a, const host::Date& b) { return a.ymd() < b.ymd(); };
    // Equal ends are allowed and leave a single day to choose. The check needs both ends; one
    // alone leaves the other side open.
    if (!out.minDate.isBlank() && !out.maxDate.isBlank() && before(out.maxDate, out.minDate))
        return fail(programText(
            "--min-date {first} comes after --max-date {last}",
            {{"first", host::strVal(out.minDate)}, {"last", host::strVal(out.maxDate)}}));
    if (!day.empty() || !month.empty() || !year.empty()) {
        host::Date now = today.isBlank() ? host::today() : today;
        // The parts start as today's. decimal() writes to one only when it could read the option,
        // so a part left out stays today's.
        int d = now.day(), m = now.month(), y = now.year();
        if (!day.empty() && (!decimal(day, d) || d < 1 || d > 31))
            return fail(programText("--day {value} must be a day of the month, 1 to 31",
                                    {{"value", shownValue(day)}}));
        if (!month.empty() && (!decimal(month, m) || m < 1 || m > 12))
            return fail(programText("--month {value} must be a month, 1 to 12",
                                    {{"value", shownValue(month)}}));
        if (!year.empty() && (!decimal(year, y) || y < host::kMinYear || y > host::kMaxYear))
            return fail(programText("--year {value} must be a year from {first} to {last}",
                                    {{"value", shownValue(year)},
                                     {"first", std::to_string(host::kMinYear)},
                                     {"last", std::to_string(host::kMaxYear)}}));
        // Today's day that the chosen month lacks becomes its last, as a month's step does.
        if (day.empty()) d = std::min(d, host::daysInMonth(y, m));
        // A day that was given is not moved: --day 31 --month 4 is refused, while --month 4 alone
        // on 31 January has become 30 April in the line above.
        auto made = host::Date::tryYMD(y, m, d);
        if (!made)
            return fail(programText("--day {day} does not exist in {month}/{year}",
                                    {{"day", std::to_string(d)},
                                     {"month", std::to_string(m)},
                                     {"year", std::to_string(y)}}));
        out.defaultDate = *made;
    }
    if (!keys.empty() && keys != "default" && keys != "common")
        return fail(
            programText("--keys {value} must be default or common", {{"value", shownValue(keys)}}));
    // False when --keys is left out, as for "default".
    out.commonKeys = keys == "common";
    // The marks of the command line go in before the file is read, and readMarksFile() gets the
    // same list.
    for (const std::string& v : markValues) {
        DayMark m;
        std::string why;
        if (!parseMarkOption(v, m, why)) return fail(why);
        out.marks.push_back(std::move(m));
    }
    // One file of marks: which of the two names to believe is no guess to make.
    if (!marksFile.empty() && !detailsFile.empty())
        return fail(programText("--marks and --details name the same file; give one of them"));
    if (!marksFile.empty() || !detailsFile.empty()) {
        std::string why;
        // Also decides the name in the error: of a message that begins with "--marks " the first 7
        // characters are replaced, and the blank after them stays.
        const bool details = !detailsFile.empty();
        if (!readMarksFile(details ? detailsFile : marksFile, out.marks, why, stop)) {
            // The error names the option as the caller wrote it.
            if (details && why.rfind("--marks ", 0) == 0) why.replace(0, 7, "--details");
            return fail(why);
        }
    }
    // A default outside the range is refused; today outside it starts on the nearest end.
    if (!out.defaultDate.isBlank() &&
        ((!out.minDate.isBlank() && before(out.defaultDate, out.minDate)) ||
         (!out.maxDate.isBlank() && before(out.maxDate, out.defaultDate)))) {
        // An end that is not set is turned into text here too, but the sentence chosen below names
        // just the ends that are set.
        const std::string first = host::strVal(out.minDate), last = host::strVal(out.maxDate),
                          dflt = host::strVal(out.defaultDate);
        return fail(
            out.maxDate.isBlank()
                ? programText("the default date {date} lies outside the range --min-date {first}",
                              {{"date", dflt}, {"first", first}})
            : out.minDate.isBlank()
                ? programText("the default date {date} lies outside the range --max-date {last}",
                              {{"date", dflt}, {"last", last}})
                : programText("the default date {date} lies outside the range --min-date {first} "
                              "to --max-date {last}",
                              {{"date", dflt}, {"first", first}, {"last", last}}));
    }
    std::string why;
    if (!checkDateFormat(out.dateFormat, why))
        return fail(programText("--date-format {value}: {why}",
                                {{"value", shownValue(out.dateFormat)}, {"why", why}}));
    // Written straight into out.scale; the default there stays when the option is left out.
    if (!scale.empty() && (!decimal(scale, out.scale) || out.scale < 1 || out.scale > 4))
        return fail(
            programText("--scale {value} must be 1, 2, 3 or 4", {{"value", shownValue(scale)}}));
    if (!timeout.empty() && (!decimal(timeout, out.timeoutSeconds) || out.timeoutSeconds < 0 ||
                             out.timeoutSeconds > 86400))
        return fail(
            programText("--timeout {value} must be a whole number of seconds, 0 (none) to 86400",
                        {{"value", shownValue(timeout)}}));
    if (!geometry.empty()) {
        // For a geometry with a position alone both stay empty, and the size checks below pass
        // over them.
        std::string w, h;
        if (!readGeometry(geometry, w, h, out.position))
            return fail(
                programText("--geometry {value} must be WIDTHxHEIGHT, +X+Y or both (640x480+10+10)",
                            {{"value", shownValue(geometry)}}));
        // --width and --height, when given, win.
        if (width.empty()) width = w;
        if (height.empty()) height = h;
    }
    // Sizes that came from --geometry are checked here too, so "0x480" is reported as a --width of
    // 0. The pairs hold pointers, through which the checked number reaches out.
    for (auto [name, value, field] :
         {std::tuple{"--width", &width, &out.width}, {"--height", &height, &out.height}})
        if (!value->empty() && (!decimal(*value, *field) || *field < 1 || *field > 16384))
            return fail(programText("{option} {value} must be a number of pixels, 1 to 16384",
                                    {{"option", name}, {"value", shownValue(*value)}}));
    // Control characters are removed before the marks are changed. A label not given leaves the
    // one in out.
    if (!okLabel.empty()) out.okLabel = ampersandLabel(cleanPrompt(okLabel));
    if (!cancelLabel.empty()) out.cancelLabel = ampersandLabel(cleanPrompt(cancelLabel));
    out.formPath = splitFormPath(formPath);
    if (!ui.empty() && !uiFromText(ui, out.ui))
        return fail(
            programText("--ui {value} must be window or terminal", {{"value", shownValue(ui)}}));
    if (!firstWeekday.empty() && !firstWeekdayFromText(firstWeekday, out.firstWeekday))
        return fail(
            programText("--first-weekday {value} must be a weekday (sunday to saturday) or "
                        "locale",
                        {{"value", shownValue(firstWeekday)}}));
    if (!theme.empty() && !themeFromText(theme, out.theme))
        return fail(programText(kThemeError, {{"value", shownValue(theme)}}));
    // Done last because CLI11 wrote these two into out directly, without a step in between.
    out.prompt = cleanPrompt(out.prompt);
    out.title = cleanPrompt(out.title);
    return -1;
}

// Works as parseCli() does, with fewer options: declare, parse, then check the names of --ui and
// --theme. Returns -1 to go on, else the exit code with text filled.
int parseDemoCli(int argc, const char* const* argv, DemoRequest& out, std::string& text,
                 bool& toStdout) {
    CLI::App app{programText("run the Daypick demonstration form in a window")};
    translateDefaults(app);
    app.set_version_flag("--version", std::string("daypick-demo " DAYPICK_VERSION),
                         programText("Print the version and exit"));
    std::vector<std::string> formPath;
    app.add_option(
           "--form-path", formPath,
           programText(
               "Folders of the form modules (repeat or separate with ':'); by default the build's "
               "when run from the build tree, else the installed one"))
        ->type_name("DIR");
    // Bound to an int, so here CLI11 converts and checks the number itself, and parseErrorText()
    // puts its range error into the user's language.
    app.add_option("--scale", out.scale,
                   programText("Scale 1 to 4 (96 DPI times it); 0: from the display"))
        ->check(CLI::Range(0, 4).description(programText("INT in [0 - 4]")))
        ->type_name("SCALE");
    app.add_option("--trace", out.trace,
                   programText("Write each status-line text and message box to FILE as it happens"))
        ->type_name("FILE");
    app.add_option(
           "--screenshot", out.screenshot,
           programText(
               "Render the demonstration form to the PNG FILE and exit (no display needed)"))
        ->type_name("FILE");
    std::string ui;
    app.add_option(
           "--ui", ui,
           programText("window or terminal: where the form is shown; by default the window when a "
                       "display is named, else the terminal (/dev/tty)"))
        ->type_name("UI");
    std::string theme;
    app.add_option("--theme", theme, programText(kThemeHelp))->type_name("THEME");
    app.add_flag(
        "--first-frame-exit", out.firstFrameExit,
        programText("Open the picker at once, print the milliseconds to its first frame on the "
                    "screen, and exit"));
    DocOptions doc;
    addDocOptions(app, doc);
    // The empty guide leaves the keys and the other blocks out of both the help and the manual
    // page of this program.
    if (int code = runParse(app, doc, "daypick-demo", "", programText(kDemoFooter),
                            examplesText(kDemoExamples), argc, argv, text, toStdout);
        code >= 0)
        return code;
    // The values of a repeated --form-path are handed over together; splitFormPath() makes the
    // list of folders.
    out.formPath = splitFormPath(formPath);
    if (!ui.empty() && !uiFromText(ui, out.ui)) {
        text = "daypick-demo: " +
               programText("--ui {value} must be window or terminal", {{"value", shownValue(ui)}});
        return kExitUsage;
    }
    // An empty theme means that none was given, and out keeps the one it came with.
    if (!theme.empty() && !themeFromText(theme, out.theme)) {
        text = "daypick-demo: " + programText(kThemeError, {{"value", shownValue(theme)}});
        return kExitUsage;
    }
    return -1;
}

}  // namespace daypick::apps
