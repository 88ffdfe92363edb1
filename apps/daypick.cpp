// daypick: the picker for scripts. Prints the chosen date and exits 0; exits 1 on Cancel or
// when the user closed the window; see --help (apps/exit_codes.cpp) for the other codes.
//
// The program, not the library, decides about signals (apps/stop_signals.h): SIGINT, SIGTERM,
// SIGHUP and SIGQUIT are stored into the stop request the picker watches, and the program then
// ends by the same signal, so that its caller sees 128 + N; a SIGTSTP from outside stops it as
// Ctrl+Z does, the terminal given back meanwhile. SIGPIPE is ignored: a broken pipe is a
// failed write, reported with exit code 4. A crash, or a signal nothing catches (SIGUSR1,
// SIGALRM...), still gives the terminal back before the signal ends the program
// (apps/fatal_signals.h).
#include "embed/daypick.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "apps/cli_options.h"
#include "apps/exit_codes.h"
#include "apps/fatal_signals.h"
#include "apps/output.h"
#include "apps/program_text.h"
#include "apps/shown_value.h"
#include "apps/stop_signals.h"
#include "backends/offscreen/offscreen.h"
#include "embed/desktop_theme.h"
#include "embed/picker_call.h"
#include "embed/terminal_module.h"
#include "embed/window_module.h"
#include "host/host.h"

namespace {

using namespace daypick;
using namespace daypick::apps;

constexpr int code(ExitCode c) {
    return static_cast<int>(c);
}

// The stop request of the signals, made on first use in main once the standard descriptors are
// secured: its eventfd must never take the number of a closed standard stream.
host::StopRequest& stopRequest() {
    static host::StopRequest stop;
    return stop;
}

// Writes `text` to standard output and closes it; false with the reason in `why`.
bool writeStdout(const std::string& text, bool closedAtStart, std::string& why) {
    if (closedAtStart) {
        why = programText("standard output is closed");
        return false;
    }
    return writeAndClose(stdout, text, why);
}

int oneLine(int exitCode, const std::string& line) {
    noteLastWordSaid();
    std::fprintf(stderr, "daypick: %s\n", inLocaleCodeset(line).c_str());
    if (exitCode == code(ExitCode::CannotShow)) endAtOnceIfCompositorGone(exitCode);
    return exitCode;
}

// The picker as it opens, rendered to a PNG with no display: a picker that cannot be painted
// is "cannot show" (3), a file that cannot be written "cannot write" (4).
int screenshot(const CliRequest& req) {
    host::OffscreenBackend backend;
    host::Host h(backend);
    if (!req.formPath.empty()) h.settings().formPath = req.formPath;
    h.settings().leastWindowWidth = req.width;
    h.settings().leastWindowHeight = req.height;
    host::FormVar picker(h);
    PickerRules rules;
    rules.minDate = req.minDate;
    rules.maxDate = req.maxDate;
    for (const DayMark& m : req.marks) rules.marks.emplace_back(m.day, m.note);
    rules.commonKeys = req.commonKeys;
    rules.showWeeks = req.showWeeks;
    if (!openPicker(picker,
                    PickerDefaults{req.defaultDate, req.prompt, req.okLabel, req.cancelLabel,
                                   static_cast<int>(req.firstWeekday)},
                    rules))
        return oneLine(code(ExitCode::CannotShow),
                       programText("cannot open the picker: {why}", {{"why", h.errorMessage()}}));
    std::string why;
    const WindowModule* window = windowModule(why);
    if (!window)
        return oneLine(code(ExitCode::CannotShow),
                       programText("cannot render the picker: {why}", {{"why", why}}));
    try {
        window->screenshot(
            h, req.scale,
            req.theme == Theme::Dark || (req.theme == Theme::Auto && desktopPrefersDark()),
            req.screenshot);
    } catch (const host::CannotShowError& e) {
        return oneLine(code(ExitCode::CannotShow), e.what());
    } catch (const host::HostError& e) {
        return oneLine(code(ExitCode::WriteFailed), e.what());
    }
    picker.close();
    return code(ExitCode::Chosen);
}

// The trace file: every line written at once; the first failure is kept for the end.
struct TraceFile {
    std::string path;
    std::FILE* f = nullptr;
    int err = 0;
    void write(const std::string& line) {
        if (err) return;
        if (std::fprintf(f, "%s\n", line.c_str()) < 0 || std::fflush(f) != 0)
            err = errno ? errno : EIO;
    }
    // Closes the file; false with the reason when a line or the close failed.
    bool close(std::string& why) {
        if (std::fclose(f) != 0 && !err) err = errno ? errno : EIO;
        f = nullptr;
        if (err)
            why = programText("--trace {file}: cannot write the file: {why}",
                              {{"file", shownValue(path)}, {"why", errnoText(err)}});
        return err == 0;
    }
};

int runPicker(const CliRequest& req, bool stdoutClosed) {
    PickOptions o;
    o.prompt = req.prompt;
    o.scale = req.scale;
    o.formPath = req.formPath;
    o.timeoutSeconds = static_cast<int>(req.timeoutSeconds);
    o.stop = &stopRequest();
    o.title = req.title;
    o.minWidth = req.width;
    o.minHeight = req.height;
    o.position = req.position;
    o.okLabel = req.okLabel;
    o.cancelLabel = req.cancelLabel;
    o.ui = req.ui;
    o.firstWeekday = req.firstWeekday;
    o.theme = req.theme;
    if (!req.minDate.isBlank()) o.minDate = req.minDate.ymd();
    if (!req.maxDate.isBlank()) o.maxDate = req.maxDate.ymd();
    for (const DayMark& m : req.marks) o.marks.push_back({m.day.ymd(), m.note});
    o.commonKeys = req.commonKeys;
    o.showWeeks = req.showWeeks;
    // This program's own environment: the window may start the faster way.
    o.fastStart = true;
    // The display is SDL's choice from the environment: this program's own, so set it here.
    if (!req.display.empty()) setenv("DISPLAY", req.display.c_str(), 1);
    TraceFile trace{req.trace};
    if (!req.trace.empty()) {
        trace.f = std::fopen(req.trace.c_str(), "w");
        if (!trace.f) {
            const std::string why = errnoText(errno);
            return oneLine(code(ExitCode::WriteFailed),
                           programText("--trace {file}: cannot write the file: {why}",
                                       {{"file", shownValue(req.trace)}, {"why", why}}));
        }
        o.trace = [&trace](const std::string& line) { trace.write(line); };
    }
    std::optional<std::chrono::year_month_day> dflt;
    if (!req.defaultDate.isBlank()) dflt = req.defaultDate.ymd();
    PickResult r = pick(dflt, o);
    std::string why;
    bool traceOk = !trace.f || trace.close(why);
    // A signal, or the terminal hung up under the picker: the program ends by that signal.
    if (r.status == PickStatus::Interrupted ||
        (r.status == PickStatus::CannotShow && r.signal == SIGHUP))
        return endBySignal(r.signal);
    if (!traceOk) return oneLine(code(ExitCode::WriteFailed), why);
    switch (r.status) {
        case PickStatus::Chosen:
            if (!writeStdout(formatDate(host::Date::fromYMD(*r.date), req.dateFormat) + "\n",
                             stdoutClosed, why))
                return oneLine(
                    code(ExitCode::WriteFailed),
                    programText("cannot write the date to standard output: {why}", {{"why", why}}));
            break;
        case PickStatus::CannotShow:
        case PickStatus::BadDefault:
        case PickStatus::Failed:
            return oneLine(exitCodeFor(r), r.error);
        default:
            break;
    }
    return exitCodeFor(r);
}

}  // namespace

int main(int argc, char** argv) {
    // One malloc arena: the window's connect thread would keep one of its own (about 0.2 MiB
    // resident) for a few milliseconds of work. The program's own setting, never the library's.
    mallopt(M_ARENA_MAX, 1);
    bool stdoutClosed = reserveStandardStreams();
    installStopSignals(stopRequest());
    installFatalSignals(&terminalEmergencyRestore, "daypick");
    // The user's whole locale: the calendar's names and first weekday, the translations, the
    // names in --date-format, and the short date form that --date is read and the date printed in.
    std::setlocale(LC_ALL, "");
    bindProgramCatalog(programCatalogFolder());
    // A day pinned in the environment that is no day is bad input, told before anything
    // reads today.
    try {
        (void)host::today();
    } catch (const host::HostError& e) {
        return oneLine(code(ExitCode::Usage), e.what());
    }
    try {
        CliRequest req;
        std::string text;
        bool toStdout = false;
        int c = parseCli(argc, argv, req, text, toStdout, {}, &stopRequest());
        // A signal is never a usage error: one that came while the arguments were read (a
        // --marks FIFO waited for) ends the program by it.
        if (const int sig = stopRequest().signal.load()) return endBySignal(sig);
        if (c >= 0) {
            std::string why;
            if (!toStdout) {
                // One line, naming the option.
                std::fprintf(stderr, "%s\n", inLocaleCodeset(text).c_str());
                return c;
            }
            if (!writeStdout(inLocaleCodeset(text + "\n"), stdoutClosed, why))
                return oneLine(
                    code(ExitCode::WriteFailed),
                    programText("cannot write the help to standard output: {why}", {{"why", why}}));
            return c;
        }
        if (!req.screenshot.empty()) return screenshot(req);
        return runPicker(req, stdoutClosed);
    } catch (const std::exception& e) {
        // Nothing above lets an error through on purpose: what arrives here is the program's
        // own fault, and never looks like the user's choice.
        return oneLine(code(ExitCode::CannotShow),
                       programText("internal error: {why}", {{"why", e.what()}}));
    } catch (...) {
        return oneLine(code(ExitCode::CannotShow), programText("internal error"));
    }
}
