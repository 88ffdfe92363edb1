// daypick-demo: the demonstration form in a window, or rendered to a PNG file with no display.
#include <malloc.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/form_path.h"
#include "host/backends/script.h"
#include "host/host.h"
#include "embed/window_module.h"
#include "backends/terminal/terminal.h"

namespace {

using namespace daypick::host;

constexpr const char* kDemoForm = "DaypickDemo";
constexpr const char* kPickerForm = "DAYPICK";

struct Options {
    std::vector<std::string> formPath;
    int scale = 0;
    std::string trace;
    std::string screenshot;
    bool firstFrameExit = false;
    std::string ui = "auto";
};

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

// The demonstration form as it opens, on the desktop, into a PNG file; no display needed.
int screenshot(const Options& o) {
    std::string why;
    const daypick::WindowModule* window = daypick::windowModule(why);
    if (!window) {
        std::fprintf(stderr, "daypick-demo: cannot render the form: %s\n", why.c_str());
        return 1;
    }
    ScriptBackend backend;
    Host host(backend);
    backend.attach(host);
    if (!o.formPath.empty()) host.settings().formPath = o.formPath;
    host.openForm(kDemoForm);
    window->screenshot(host, o.scale, o.screenshot);
    return 0;
}

int noDisplay(const std::string& why) {
    std::fprintf(stderr,
                 "daypick-demo: no display to open a window on (%s).\n"
                 "To render the form to a PNG file instead, run: daypick-demo --screenshot FILE\n",
                 why.c_str());
    return 1;
}

// The demonstration form in a window until it closes; the display is connected while its
// first frame is painted. With firstFrameExit the picker is opened over it at once, and the
// program ends when the picker's first frame is on the screen.
int runWindow(const Options& o, std::chrono::steady_clock::time_point t0) {
    std::string error;
    const daypick::WindowModule* window = daypick::windowModule(error);
    daypick::WindowSession backend;
    if (!window || !window->startAtFirstFrame(o.scale, backend, error)) return noDisplay(error);
    Host host(*backend.backend);
    backend.attach(host);
    if (!o.formPath.empty()) host.settings().formPath = o.formPath;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, &std::fclose);
    if (!o.trace.empty()) {
        trace.reset(std::fopen(o.trace.c_str(), "w"));
        if (!trace) {
            std::fprintf(stderr, "daypick-demo: cannot write the trace file %s\n", o.trace.c_str());
            return 1;
        }
        host.trace = traceTo(trace.get());
    }
    host.openForm(kDemoForm);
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
        InputEvent altC;  // the demonstration form's hot key for Calendar
        altC.vk = "C";
        altC.ch = 'c';
        altC.alt = true;
        backend.inject(altC);
    }
    host.run();
    if (std::string e = backend.startError(); !e.empty()) return noDisplay(e);
    return 0;
}

// The demonstration form on the terminal until it closes.
int runTerminal(const Options& o) {
    daypick::terminal::TerminalBackend backend;
    std::string error;
    if (!backend.start(error)) {
        std::fprintf(stderr, "daypick-demo: %s\n", error.c_str());
        return 3;
    }
    Host host(backend);
    backend.attach(host);
    if (!o.formPath.empty()) host.settings().formPath = o.formPath;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, &std::fclose);
    if (!o.trace.empty()) {
        trace.reset(std::fopen(o.trace.c_str(), "w"));
        if (!trace) {
            std::fprintf(stderr, "daypick-demo: cannot write the trace file %s\n", o.trace.c_str());
            return 1;
        }
        host.trace = traceTo(trace.get());
    }
    host.openForm(kDemoForm);
    host.run();
    host.trace = nullptr;
    backend.restore();
    if (backend.inputEnd().why == InputEnd::DisplayLost) {
        std::fprintf(stderr, "daypick-demo: %s\n", backend.inputEnd().detail.c_str());
        return 3;
    }
    return 0;
}

// Whether a display is named for the window; without one the terminal is used.
bool displayNamed() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* d = std::getenv(v); d && *d) return true;
    return false;
}

// The command line, parsed by hand: five options do not warrant an option library, and the
// usual ones bring the iostreams along (their start-up and pages cost about 0.3 MiB).
constexpr const char* kHelp =
    "Runs the Daypick demonstration form in a window.\n"
    "Usage: %s [OPTIONS]\n"
    "\n"
    "Options:\n"
    "  -h,--help                   Print this help message and exit\n"
    "  --form-path TEXT ...        Folder of the form modules (repeat or separate with ':'); by "
    "default the build's when run from the build tree, else the installed one\n"
    "  --scale INT:INT in [0 - 4]  Scale 1 to 4 (96 DPI times it); 0: from the display\n"
    "  --trace TEXT                Write each status-line text and message box to FILE as it "
    "happens\n"
    "  --screenshot TEXT           Render the demonstration form to the PNG FILE and exit (no "
    "display needed)\n"
    "  --ui TEXT                   window or terminal; by default the window when a display is "
    "named, else the terminal\n"
    "  --first-frame-exit          Open the picker at once, print the milliseconds to its first "
    "frame on the screen, and exit\n"
    "\n";

// Exit statuses of a bad command line, one for each kind of mistake.
constexpr int kExitBadFlag = 104;
constexpr int kExitInvalidValue = 105;
constexpr int kExitUnexpected = 109;
constexpr int kExitMissingValue = 114;

int usageError(const std::string& what, int status) {
    std::fprintf(stderr, "%s\nRun with --help for more information.\n", what.c_str());
    return status;
}

// Fills `o` from the arguments; -1 to go on, else the exit status (0 after the help).
int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::printf(kHelp, argv[0]);
            return 0;
        }
        std::string name = arg, value;
        bool inlineValue = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        if (name == "--first-frame-exit") {
            if (inlineValue && value != "1" && value != "true" && value != "0" && value != "false")
                return usageError(name + ": Value " + value + " is not a flag value", kExitBadFlag);
            o.firstFrameExit = !inlineValue || value == "1" || value == "true";
            continue;
        }
        const bool known = name == "--form-path" || name == "--scale" || name == "--trace" ||
                           name == "--screenshot" || name == "--ui";
        if (!known) return usageError("The following argument was not expected: " + arg,
                                      kExitUnexpected);
        if (!inlineValue) {
            if (i + 1 >= argc) {
                const char* kind = name == "--scale" ? "INT:INT in [0 - 4]" : "TEXT";
                return usageError(name + ": 1 required " + kind + " missing", kExitMissingValue);
            }
            value = argv[++i];
        }
        if (name == "--form-path") {
            // Folders separated by ':'; the arguments that follow, up to the next option, too.
            for (;;) {
                for (std::size_t at = 0;;) {
                    std::size_t colon = value.find(':', at);
                    o.formPath.push_back(value.substr(at, colon - at));
                    if (colon == std::string::npos) break;
                    at = colon + 1;
                }
                if (inlineValue || i + 1 >= argc || argv[i + 1][0] == '-') break;
                value = argv[++i];
            }
        } else if (name == "--scale") {
            char* end = nullptr;
            errno = 0;
            long v = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || errno != 0 || v < 0 || v > 4)
                return usageError("--scale: Value " + value + " not in range 0 to 4",
                                  kExitInvalidValue);
            o.scale = static_cast<int>(v);
        } else if (name == "--ui") {
            if (value != "window" && value != "terminal" && value != "auto")
                return usageError("--ui: Value " + value + " is not window or terminal",
                                  kExitInvalidValue);
            o.ui = value;
        } else if (name == "--trace") {
            o.trace = value;
        } else {
            o.screenshot = value;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    auto t0 = std::chrono::steady_clock::now();
    // One malloc arena: the painter's start-up thread would keep one of its own (about
    // 0.2 MiB resident) for a few milliseconds of work.
    mallopt(M_ARENA_MAX, 1);
    Options o;
    if (int status = parseOptions(argc, argv, o); status >= 0) return status;
    if (o.formPath.empty())
        o.formPath = daypick::apps::defaultFormPath(DAYPICK_DEMO_BUILD_DIR, DAYPICK_BUILD_FORM_DIR);
    try {
        if (!o.screenshot.empty()) return screenshot(o);
        if (o.ui == "terminal" || (o.ui == "auto" && !displayNamed())) return runTerminal(o);
        return runWindow(o, t0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "daypick-demo: %s\n", e.what());
        return 1;
    }
}
