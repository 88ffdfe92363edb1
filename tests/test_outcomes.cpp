// How each end of a pick becomes a status and an exit code: every end made to happen on the
// script backend (the user's keys, input ending for a reason, a stop request, a missing
// module, a bad default date, a programmer's misuse), then the daypick command's table.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/exit_codes.h"
#include "apps/output.h"
#include "apps/stop_signals.h"
#include "backends/script/script.h"
#include "embed/daypick.h"
#include "host/host.h"

namespace daypick::testing {
namespace {

using namespace daypick::host;
using apps::exitCodeFor;
using std::chrono::year_month_day;
namespace chr = std::chrono;

const year_month_day kJan31{chr::year{2001}, chr::January, chr::day{31}};

// The script backend, which can fail as a window's drawing fails: a HostError out of the
// backend while it shows the picker (a font or picture the painter needs).
struct FailingScript : ScriptBackend {
    std::string failWith;  // empty: it does not fail
    bool nextInput(InputEvent& out) override {
        const bool more = ScriptBackend::nextInput(out);
        if (!failWith.empty()) throw HostError(failWith);
        return more;
    }
};

struct Rig {
    FailingScript script;
    Host host{script};
    StopRequest stop;
    Rig() {
        script.setStop(&stop);
        host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
    }
};

// A form with nothing but a page, and no methods.
const char* const kBareLayout = R"({"form": "DAYPICK", "name": "frmDAYPICK", "title": "Bare",
  "tabOrder": [], "page": {"class": "Page", "name": "pgMain", "x": 0, "y": 0, "width": 2000,
  "height": 1000, "children": []}})";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(PickOutcomes, EveryEndHasItsStatusAndExitCode) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> provoke;
        std::optional<year_month_day> dflt;
        PickStatus status;
        int exit;
        const char* error;  // a part of PickResult::error; "" for none
        int signal;
    };
    using S = PickStatus;
    auto keys = [](std::vector<std::pair<std::string, Mods>> ks) {
        return [ks](Rig& r) {
            for (auto& [k, m] : ks) r.script.key(k, m);
        };
    };
    auto ends = [](InputEndInfo why) { return [why](Rig& r) { r.script.endInput(why); }; };
    auto signals = [](int sig) {
        return [sig](Rig& r) {
            r.script.key("VK_NEXT");
            r.script.call([&r, sig] { r.stop.signal = sig; });
            r.script.key("O", kAlt);  // never reached: the stop comes first
        };
    };
    const Case cases[] = {
        {"PgDn, Alt+O", keys({{"VK_NEXT", {}}, {"O", kAlt}}), kJan31, S::Chosen, 0, "", 0},
        {"Alt+C", keys({{"C", kAlt}}), kJan31, S::Cancelled, 1, "", 0},
        {"the user closes the window", [](Rig& r) { r.script.closeWindow(); }, kJan31, S::Cancelled,
         1, "", 0},
        {"input ends as closed", ends({InputEnd::Closed, "", 0}), kJan31, S::Cancelled, 1, "", 0},
        {"input ends by the timeout", ends({InputEnd::TimedOut, "", 0}), kJan31, S::TimedOut, 5, "",
         0},
        {"the stop request's deadline has passed", [](Rig& r) { r.stop.deadlineMs = 1; }, kJan31,
         S::TimedOut, 5, "", 0},
        {"SIGTERM", signals(SIGTERM), kJan31, S::Interrupted, 143, "", SIGTERM},
        {"SIGINT", signals(SIGINT), kJan31, S::Interrupted, 130, "", SIGINT},
        {"SIGHUP", signals(SIGHUP), kJan31, S::Interrupted, 129, "", SIGHUP},
        {"the display goes away", ends({InputEnd::DisplayLost, "the display :7 went away", 0}),
         kJan31, S::CannotShow, 3, "the display :7 went away", 0},
        {"the terminal hangs up", ends({InputEnd::DisplayLost, "the terminal hung up", SIGHUP}),
         kJan31, S::CannotShow, 129, "the terminal hung up", SIGHUP},
        {"the window is destroyed, no detail", ends({InputEnd::DisplayLost, "", 0}), kJan31,
         S::CannotShow, 3, "the display went away", 0},
        {"fonts go missing", ends({InputEnd::CannotShow, "no font for \"Arial\"", 0}), kJan31,
         S::CannotShow, 3, "no font for \"Arial\"", 0},
        {"the form module is missing",
         [](Rig& r) { r.host.settings().formPath = {"/nonexistent/daypick-forms"}; }, kJan31,
         S::CannotShow, 3, "Unable to open the DAYPICK window: The form DAYPICK was not found", 0},
        {"a default date past the supported years",
         {},
         year_month_day{chr::year{10000}, chr::January, chr::day{1}},
         S::BadDefault,
         2,
         "bad default date",
         0},
        {"a default date that is no calendar day",
         {},
         year_month_day{chr::year{1993}, chr::February, chr::day{30}},
         S::BadDefault,
         2,
         "bad default date",
         0},
        {"a DAYPICK without SetDefaults (misuse)",
         [](Rig& r) {
             r.host.registerModule({"DAYPICK", "", kBareLayout,
                                    [](Form&) { return std::make_unique<FormModule>(); }});
         },
         kJan31, S::Failed, 3, "internal error: The form DAYPICK has no method SetDefaults", 0},
        {"a host error while the picker shows (a picture the painter needs)",
         [](Rig& r) {
             r.script.call([&r] { r.script.failWith = "cannot read the picture bmpYrBack.bmp"; });
         },
         kJan31, S::CannotShow, 3, "cannot read the picture bmpYrBack.bmp", 0},
        {"a method's misuse while the picker waits",
         [](Rig& r) { r.script.call([&r] { r.host.activeForm()->attach("noSuchObject"); }); },
         kJan31, S::Failed, 3,
         "internal error: The form DAYPICK has no object named 'noSuchObject'", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.provoke) c.provoke(rig);
        PickResult r = pickOn(rig.host, c.dflt, "Pick a day");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(exitCodeFor(r), c.exit);
        EXPECT_EQ(r.signal, c.signal);
        EXPECT_EQ(r.date.has_value(), c.status == S::Chosen);
        if (*c.error)
            EXPECT_TRUE(contains(r.error, c.error)) << r.error;
        else
            EXPECT_EQ(r.error, "");
        EXPECT_TRUE(rig.host.forms().empty()) << "the picker is left open";
    }
}

TEST(PickOutcomes, TheChosenDateIsTheOneShown) {
    Rig rig;
    rig.script.key("VK_NEXT");
    rig.script.key("VK_NEXT");
    rig.script.key("O", kAlt);
    PickResult r = pickOn(rig.host, kJan31, "");
    ASSERT_EQ(r.status, PickStatus::Chosen);
    EXPECT_EQ(*r.date, (year_month_day{chr::year{2001}, chr::March, chr::day{28}}));
}

// Codes that no pick on the script backend can reach: an out-of-range signal never looks
// like a signal's end, a status is never success unless a date was chosen.
TEST(ExitCodes, StatusesWithoutAPick) {
    EXPECT_EQ(exitCodeFor({PickStatus::Interrupted, std::nullopt, "", 0}), 3);
    EXPECT_EQ(exitCodeFor({PickStatus::Interrupted, std::nullopt, "", 9}), 137);
    EXPECT_EQ(exitCodeFor({PickStatus::Failed, std::nullopt, "x", 0}), 3);
    EXPECT_EQ(static_cast<int>(apps::ExitCode::WriteFailed), 4);
}

// A failed write of the date is exit code 4 in daypick: each way it fails is seen.
TEST(ExitCodes, EveryFailedWriteIsSeen) {
    auto old = std::signal(SIGPIPE, SIG_IGN);
    struct Case {
        const char* name;
        std::function<std::FILE*()> open;
        bool ok;
        const char* why;
    };
    const Case cases[] = {
        {"a full device", [] { return std::fopen("/dev/full", "w"); }, false,
         "No space left on device"},
        {"a pipe nobody reads",
         [] {
             int fds[2];
             if (::pipe(fds) != 0) return static_cast<std::FILE*>(nullptr);
             ::close(fds[0]);
             return ::fdopen(fds[1], "w");
         },
         false, "Broken pipe"},
        {"a closed descriptor",
         [] {
             std::FILE* f = std::fopen("/dev/null", "w");
             if (f) ::close(::fileno(f));
             return f;
         },
         false, "Bad file descriptor"},
        {"/dev/null", [] { return std::fopen("/dev/null", "w"); }, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* f = c.open();
        ASSERT_NE(f, nullptr);
        std::string why;
        EXPECT_EQ(apps::writeAndClose(f, "3/28/2001\n", why), c.ok);
        EXPECT_EQ(why, c.why);
    }
    std::signal(SIGPIPE, old);
}

// The programs' signals, each in a child process of its own: the first asks the pick to stop
// and the program goes on; a second of the same kind ends it at once, by that signal (the
// user's way out of a program that does not stop); one ignored when the program started
// stays ignored. A hang-up the program ends by is SIGHUP's end even where SIGHUP was ignored.
struct SignalCase {
    const char* name;
    int sig;
    bool ignoredAtStart;
};

const SignalCase kSignals[] = {
    {"Interrupt", SIGINT, false},       {"Terminate", SIGTERM, false},
    {"HangUp", SIGHUP, false},          {"Quit", SIGQUIT, false},
    {"IgnoredInterrupt", SIGINT, true}, {"IgnoredHangUp", SIGHUP, true},
};

class StopSignals : public ::testing::TestWithParam<SignalCase> {};

// In the child: the signal given twice; exits 0 when the program outlives both, 10 when the
// first one was not stored as it should be.
[[noreturn]] void twice(const SignalCase& c) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // As a terminal starts a program, whatever the test runner was started with.
    std::signal(c.sig, c.ignoredAtStart ? SIG_IGN : SIG_DFL);
    static host::StopRequest stop;
    apps::installStopSignals(stop);
    std::raise(c.sig);
    if (stop.signal.load() != (c.ignoredAtStart ? 0 : c.sig)) std::_Exit(10);
    std::raise(c.sig);
    std::_Exit(0);
}

TEST_P(StopSignals, TheFirstAsksTheSecondEnds) {
    const SignalCase& c = GetParam();
    if (c.ignoredAtStart)
        EXPECT_EXIT(twice(c), ::testing::ExitedWithCode(0), "");
    else
        EXPECT_EXIT(twice(c), ::testing::KilledBySignal(c.sig), "");
}

TEST_P(StopSignals, EndBySignalEndsByIt) {
    const SignalCase& c = GetParam();
    const auto end = [&c] {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(c.sig, c.ignoredAtStart ? SIG_IGN : SIG_DFL);
        static host::StopRequest stop;
        apps::installStopSignals(stop);
        std::_Exit(apps::endBySignal(c.sig));
    };
    EXPECT_EXIT(end(), ::testing::KilledBySignal(c.sig), "");
}

INSTANTIATE_TEST_SUITE_P(Table, StopSignals, ::testing::ValuesIn(kSignals),
                         [](const auto& i) { return std::string(i.param.name); });

// In the child: one SIGWINCH, as a terminal sends it on a resize. Caught, it wakes the stop
// request's descriptor and stops nothing, and the request says resizes are told; ignored when
// the program started, it stays ignored and the request says they are not. Exits 0 when so.
[[noreturn]] void resizeOnce(bool ignoredAtStart) {
    std::signal(SIGWINCH, ignoredAtStart ? SIG_IGN : SIG_DFL);
    static host::StopRequest stop;
    apps::installStopSignals(stop);
    if (stop.tellsResize.load() == ignoredAtStart) std::_Exit(10);
    std::raise(SIGWINCH);
    pollfd p{stop.wakeFd(), POLLIN, 0};
    if ((::poll(&p, 1, 0) == 1) == ignoredAtStart) std::_Exit(11);
    if (stop.due().why != host::InputEnd::None || stop.takeSuspend()) std::_Exit(12);
    std::_Exit(0);
}

TEST(ResizeSignal, WakesTheWaitAndStopsNothing) {
    for (bool ignoredAtStart : {false, true})
        EXPECT_EXIT(resizeOnce(ignoredAtStart), ::testing::ExitedWithCode(0), "")
            << (ignoredAtStart ? "ignored at start" : "caught");
}

// --help gives each row of the table, and the manual's exit-code table is the same table.
TEST(ExitCodes, HelpAndManualGiveTheTable) {
    std::ifstream in(DAYPICK_SOURCE_DIR "/docs/usage.md");
    ASSERT_TRUE(in.is_open());
    std::stringstream manual;
    manual << in.rdbuf();
    std::string help = apps::exitCodeHelp();
    ASSERT_EQ(apps::exitTable().size(), 7u);
    for (const apps::ExitRow& r : apps::exitTable()) {
        std::string row = "| " + std::string(r.end) + " | " + std::string(r.code) + " | " +
                          std::string(r.out) + " | " + std::string(r.err) + " |";
        EXPECT_TRUE(contains(manual.str(), row)) << "docs/usage.md lacks: " << row;
        EXPECT_TRUE(contains(help, std::string(r.end))) << "--help lacks: " << r.end;
    }
}

}  // namespace
}  // namespace daypick::testing
