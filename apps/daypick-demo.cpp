// daypick-demo: the demonstration form in a window, or rendered to a PNG file with no display.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/cli_options.h"
#include "apps/form_path.h"
#include "apps/shown_value.h"
#include "host/backends/script.h"
#include "host/host.h"
#include "host/paint/offscreen.h"
#include "host/paint/window.h"

namespace {

using namespace daypick::host;

constexpr const char* kDemoForm = "DaypickDemo";
constexpr const char* kPickerForm = "DAYPICK";

using Options = daypick::apps::DemoRequest;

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
    if (!o.formPath.empty()) host.settings().formPath = o.formPath;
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
    return daypick::apps::kExitCannotShow;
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
    if (!o.formPath.empty()) host.settings().formPath = o.formPath;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, &std::fclose);
    if (!o.trace.empty()) {
        trace.reset(std::fopen(o.trace.c_str(), "w"));
        if (!trace) {
            std::fprintf(stderr, "daypick-demo: --trace %s: cannot write the file\n",
                         daypick::apps::shownValue(o.trace).c_str());
            return daypick::apps::kExitUsage;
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
    Options o;
    std::string text;
    bool toStdout = false;
    if (int status = daypick::apps::parseDemoCli(argc, argv, o, text, toStdout); status >= 0) {
        std::fprintf(toStdout ? stdout : stderr, "%s\n", text.c_str());
        return status;
    }
    if (o.formPath.empty())
        o.formPath = daypick::apps::defaultFormPath(DAYPICK_DEMO_BUILD_DIR, DAYPICK_BUILD_FORM_DIR);
    try {
        return o.screenshot.empty() ? runWindow(o, t0) : screenshot(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "daypick-demo: %s\n", e.what());
        return daypick::apps::kExitCannotShow;
    }
}
