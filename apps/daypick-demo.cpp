// daypick-demo: the demonstration form in a window, or rendered to a PNG file with no display.
// Its signals are handled as daypick's are (apps/stop_signals.h): SIGINT, SIGTERM, SIGHUP and
// SIGQUIT end the form with the window closed or the terminal given back, and the program then
// ends by the same signal (128 + N); a SIGTSTP from outside stops it as Ctrl+Z does. A
// crash, or a signal nothing catches, gives the terminal back first (apps/fatal_signals.h).
#include <malloc.h>

#include <cctype>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/cli_options.h"
#include "apps/fatal_signals.h"
#include "apps/output.h"
#include "apps/program_text.h"
#include "apps/shown_value.h"
#include "apps/stop_signals.h"
#include "backends/offscreen/offscreen.h"
#include "embed/desktop_theme.h"
#include "embed/terminal_module.h"
#include "embed/window_module.h"
#include "host/host.h"
#include "host/hotkeys.h"
#include "host/key_names.h"
#include "host/text_keys.h"

namespace {

using namespace daypick::host;
using daypick::apps::programText;

constexpr const char* kDemoForm = "DaypickDemo";
constexpr const char* kPickerForm = "DAYPICK";

using Options = daypick::apps::DemoRequest;

// The stop request of the signals, made on first use in main once the standard descriptors are
// secured: its eventfd must never take the number of a closed standard stream.
StopRequest& stopRequest() {
    static StopRequest stop;
    return stop;
}
// The signal that ended the form, for the program to end by once everything is given back.
int gEndedBy = 0;

// Writes each line of the record as it happens: status-line texts and message boxes.
std::function<void(const std::string&)> traceTo(std::FILE* f) {
    return [f](const std::string& line) {
        std::string one = line;
        for (char& c : one)
            if (c == '\n' || c == '\r') c = ' ';
        std::fprintf(f, "%s\n", one.c_str());
        std::fflush(f);
    };
}

// Whether the form is shown in the dark theme's colours.
bool dark(const Options& o) {
    return o.theme == daypick::Theme::Dark ||
           (o.theme == daypick::Theme::Auto && daypick::desktopPrefersDark());
}

// The demonstration form as it opens, on the desktop, into a PNG file; no display needed.
int screenshot(const Options& o) {
    std::string why;
    const daypick::WindowModule* window = daypick::windowModule(why);
    if (!window) {
        std::fprintf(stderr, "daypick-demo: %s\n",
                     daypick::apps::inLocaleCodeset(
                         programText("cannot render the form: {why}", {{"why", why}}))
                         .c_str());
        return daypick::apps::kExitCannotShow;
    }
    OffscreenBackend backend;
    Host host(backend);
    if (!o.formPath.empty()) host.settings().formPath = o.formPath;
    host.openForm(kDemoForm);
    window->screenshot(host, o.scale, dark(o), o.screenshot);
    return 0;
}

// How a run of the form ended, as the exit code: the form closed, input ended by the user or
// a stop is 0 (a signal: 128 + it, noted in gEndedBy, as for a terminal that hung up: SIGHUP);
// a display or terminal lost otherwise, or one that cannot show the form, is 3 with one line.
int endOfRun(const InputEndInfo& end) {
    switch (end.why) {
        case InputEnd::DisplayLost:
            // The terminal hung up (the user closed it): the program ends by SIGHUP, silent.
            if (end.signal == SIGHUP) {
                gEndedBy = end.signal;
                return 128 + end.signal;
            }
            [[fallthrough]];
        case InputEnd::CannotShow:
            daypick::apps::noteLastWordSaid();
            std::fprintf(
                stderr, "daypick-demo: %s\n",
                daypick::apps::inLocaleCodeset(
                    end.detail.empty() ? programText("the form cannot be shown") : end.detail)
                    .c_str());
            daypick::apps::endAtOnceIfCompositorGone(daypick::apps::kExitCannotShow);
            return daypick::apps::kExitCannotShow;
        case InputEnd::Interrupted:
            gEndedBy = end.signal;
            return 128 + end.signal;
        default:
            return 0;
    }
}

// The --trace file, when one is asked for: every status-line text and message box of `host`.
struct TraceFile {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f{nullptr, &std::fclose};
    // False, with one line on standard error, when the file cannot be written.
    bool open(const std::string& path, Host& host) {
        if (path.empty()) return true;
        f.reset(std::fopen(path.c_str(), "w"));
        if (!f) {
            std::fprintf(stderr, "daypick-demo: %s\n",
                         daypick::apps::inLocaleCodeset(
                             programText("--trace {file}: cannot write the file",
                                         {{"file", daypick::apps::shownValue(path)}}))
                             .c_str());
            return false;
        }
        host.trace = traceTo(f.get());
        return true;
    }
};

int noDisplay(const std::string& why) {
    std::fprintf(stderr, "daypick-demo: %s\n",
                 daypick::apps::inLocaleCodeset(
                     programText("no display to open a window on ({why}).\n"
                                 "To render the form to a PNG file instead, run: daypick-demo "
                                 "--screenshot FILE",
                                 {{"why", why}}))
                     .c_str());
    return daypick::apps::kExitCannotShow;
}

// The demonstration form in a window until it closes; the display is connected while its
// first frame is painted. With firstFrameExit the picker is opened over it at once, and the
// program ends when the picker's first frame is on the screen.
int runWindow(const Options& o, std::chrono::steady_clock::time_point t0) {
    std::string error;
    const daypick::WindowModule* window = daypick::windowModule(error);
    daypick::WindowSession backend;
    daypick::WindowSettings settings;
    settings.scale = o.scale;
    settings.fastStart = true;  // this program's own environment
    settings.dark = dark(o);
    if (!window || !window->startAtFirstFrame(settings, backend, error)) return noDisplay(error);
    backend.backend->setStop(
        &stopRequest());  // the display connects with the first frame, after this
    Host host(*backend.backend);
    if (!o.formPath.empty()) host.settings().formPath = o.formPath;
    TraceFile trace;
    if (!trace.open(o.trace, host)) return daypick::apps::kExitUsage;
    const std::shared_ptr<Form> demoForm = host.openForm(kDemoForm);
    if (o.firstFrameExit) {
        backend.onPresented([&] {
            const Form* top = host.activeForm();
            if (!top || top->moduleName() != kPickerForm || backend.closed()) return;
            auto ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0);
            std::printf("first frame %.1f ms\n", ms.count());
            std::fflush(stdout);
            host.trace = nullptr;
            backend.quit();
        });
        // The Calendar button's hot key, as its caption has it in the user's language (Alt+C
        // in English, Alt+K in German, Alt+ל in Hebrew): the whole character, typed by its US
        // key where it has one and otherwise as a character no key types, as a keyboard of the
        // language sends it.
        const std::string letter = daypick::host::captionHotKey(demoForm->attach("btnCal"), "C");
        const std::vector<char32_t> chars = daypick::host::codePoints(letter);
        char32_t typed = chars.empty() ? U'c' : chars[0];
        if (typed >= U'A' && typed <= U'Z') typed += U'a' - U'A';
        InputEvent altCal;
        altCal.key = daypick::host::keyForChar(typed);
        altCal.ch = daypick::host::ansiCode(typed);
        altCal.cp = typed;
        altCal.alt = true;
        backend.inject(altCal);
    }
    InputEndInfo end = host.run();
    if (std::string e = backend.startError(); !e.empty()) return noDisplay(e);
    return endOfRun(end);
}

// The demonstration form on the terminal until it closes.
int runTerminal(const Options& o) {
    std::string error;
    const daypick::TerminalModule* terminal = daypick::terminalModule(error);
    std::unique_ptr<daypick::host::Backend> backend =
        terminal ? terminal->start(daypick::TerminalSettings{{}, dark(o)}, &stopRequest(), error)
                 : nullptr;
    if (!backend) {
        std::fprintf(stderr, "daypick-demo: %s\n", daypick::apps::inLocaleCodeset(error).c_str());
        return daypick::apps::kExitCannotShow;
    }
    Host host(*backend);
    if (!o.formPath.empty()) host.settings().formPath = o.formPath;
    TraceFile trace;
    if (!trace.open(o.trace, host)) return daypick::apps::kExitUsage;
    host.openForm(kDemoForm);
    InputEndInfo end = host.run();
    host.trace = nullptr;
    terminal->restore(*backend);
    return endOfRun(end);
}

// Whether a display is named for the window; without one the terminal is used.
bool displayNamed() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* d = std::getenv(v); d && *d) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    auto t0 = std::chrono::steady_clock::now();
    // One malloc arena: the painter's start-up thread would keep one of its own (about
    // 0.2 MiB resident) for a few milliseconds of work.
    mallopt(M_ARENA_MAX, 1);
    daypick::apps::reserveStandardStreams();
    daypick::apps::installStopSignals(stopRequest());
    daypick::apps::installFatalSignals(&daypick::terminalEmergencyRestore, "daypick-demo");
    // The user's whole locale: the calendar's names, the translations.
    std::setlocale(LC_ALL, "");
    daypick::apps::bindProgramCatalog(daypick::apps::programCatalogFolder());
    // A day pinned in the environment that is no day is bad input, told before the form opens.
    try {
        (void)daypick::host::today();
    } catch (const daypick::host::HostError& e) {
        std::fprintf(stderr, "daypick-demo: %s\n",
                     daypick::apps::inLocaleCodeset(e.what()).c_str());
        return daypick::apps::kExitUsage;
    }
    Options o;
    std::string text;
    bool toStdout = false;
    if (int status = daypick::apps::parseDemoCli(argc, argv, o, text, toStdout); status >= 0) {
        std::fprintf(toStdout ? stdout : stderr, "%s\n",
                     daypick::apps::inLocaleCodeset(text).c_str());
        return status;
    }
    try {
        if (!o.screenshot.empty()) return screenshot(o);
        const int status =
            o.ui == daypick::Ui::Terminal || (o.ui == daypick::Ui::Auto && !displayNamed())
                ? runTerminal(o)
                : runWindow(o, t0);
        // The window closed or the terminal given back: the signal ends the program now.
        return gEndedBy ? daypick::apps::endBySignal(gEndedBy) : status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "daypick-demo: %s\n",
                     daypick::apps::inLocaleCodeset(e.what()).c_str());
        return daypick::apps::kExitCannotShow;
    }
}
