// daypick-demo: the demonstration form in a window, or rendered to a PNG file with no display.
#include <malloc.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/backends/script.h"
#include "host/host.h"
#include "host/paint/offscreen.h"
#include "host/paint/window.h"

namespace {

namespace fs = std::filesystem;
using namespace daypick::host;

constexpr const char* kDemoForm = "DaypickDemo";
constexpr const char* kPickerForm = "DAYPICK";

struct Options {
    std::vector<std::string> formPath;
    int scale = 0;
    std::string trace;
    std::string screenshot;
    bool firstFrameExit = false;
};

// The build's form folder when this program runs from the build tree, else the installed one.
std::vector<std::string> defaultFormPath() {
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    fs::path buildDir = fs::weakly_canonical(DAYPICK_DEMO_BUILD_DIR, ec);
    if (!exe.empty() && exe.parent_path() == buildDir) return {DAYPICK_BUILD_FORM_DIR};
    return {DAYPICK_INSTALLED_FORM_DIR};
}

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
    ScriptBackend backend;
    Host host(backend);
    backend.attach(host);
    host.settings().formPath = o.formPath;
    Painter painter(96 * (o.scale > 0 ? o.scale : 1));
    auto form = host.openForm(kDemoForm);
    auto [x, y] = painter.placeWindow(DesktopView{});
    form->windowX = x;
    form->windowY = y;
    renderDesktopPng(painter, desktopView(host), o.screenshot);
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
    WindowBackend backend(WindowOptions{o.scale, "Daypick"});
    std::string error;
    if (!backend.startAtFirstFrame(error)) return noDisplay(error);
    Host host(backend);
    backend.attach(host);
    host.settings().formPath = o.formPath;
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
        backend.onPresented = [&] {
            const Form* top = host.activeForm();
            if (!top || top->moduleName() != kPickerForm || backend.closed()) return;
            auto ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0);
            std::printf("first frame %.1f ms\n", ms.count());
            std::fflush(stdout);
            host.trace = nullptr;
            backend.quit();
        };
        InputEvent altC;  // the demonstration form's hot key for Calendar
        altC.vk = "C";
        altC.ch = 'c';
        altC.alt = true;
        backend.inject(altC);
    }
    host.run();
    if (!backend.startError().empty()) return noDisplay(backend.startError());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto t0 = std::chrono::steady_clock::now();
    // One malloc arena: the painter's start-up thread would keep one of its own (about
    // 0.2 MiB resident) for a few milliseconds of work.
    mallopt(M_ARENA_MAX, 1);
    CLI::App app{"Runs the Daypick demonstration form in a window."};
    Options o;
    app.add_option("--form-path", o.formPath,
                   "Folder of the form modules (repeat or separate with ':'); by default the "
                   "build's when run from the build tree, else the installed one")
        ->delimiter(':');
    app.add_option("--scale", o.scale, "Scale 1 to 4 (96 DPI times it); 0: from the display")
        ->check(CLI::Range(0, 4));
    app.add_option("--trace", o.trace,
                   "Write each status-line text and message box to FILE as it happens");
    app.add_option("--screenshot", o.screenshot,
                   "Render the demonstration form to the PNG FILE and exit (no display needed)");
    app.add_flag("--first-frame-exit", o.firstFrameExit,
                 "Open the picker at once, print the milliseconds to its first frame on the "
                 "screen, and exit");
    CLI11_PARSE(app, argc, argv);
    if (o.formPath.empty()) o.formPath = defaultFormPath();
    try {
        return o.screenshot.empty() ? runWindow(o, t0) : screenshot(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "daypick-demo: %s\n", e.what());
        return 1;
    }
}
