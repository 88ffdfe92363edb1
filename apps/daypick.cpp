// daypick: the picker for scripts. Prints the chosen date and exits 0; exits 1 on Cancel or
// when the window is closed; see --help for the other exit codes.
#include <csignal>
#include <cstdio>

#include "apps/cli_options.h"
#include "apps/form_path.h"
#include "embed/daypick.h"
#include "host/backends/script.h"
#include "host/host.h"
#include "embed/window_module.h"

namespace {

using namespace daypick;
using namespace daypick::apps;


std::optional<std::chrono::year_month_day> ymdOf(const host::Date& d) {
    if (d.isBlank()) return std::nullopt;
    return d.ymd();
}

// The picker as it opens, rendered to a PNG with no display.
int screenshot(const CliRequest& req) {
    host::ScriptBackend backend;
    host::Host h(backend);
    backend.attach(h);
    if (!req.formPath.empty()) h.settings().formPath = req.formPath;
    host::FormVar picker(h);
    picker.declare("SetDefaults",
                   host::Signature{{host::ValueType::Date, host::ValueType::String}, host::ValueType::Void});
    if (!picker.open("DAYPICK")) {
        std::fprintf(stderr, "daypick: cannot open the picker: %s\n", h.errorMessage().c_str());
        return kExitCannotShow;
    }
    picker.call("SetDefaults", {req.defaultDate, req.prompt});
    std::string why;
    const WindowModule* window = windowModule(why);
    if (!window) {
        std::fprintf(stderr, "daypick: cannot render the picker: %s\n", why.c_str());
        return kExitCannotShow;
    }
    window->screenshot(h, req.scale, req.screenshot);
    picker.close();
    return kExitChosen;
}

// SIGINT, SIGTERM and SIGHUP ask the picker to stop, so that it ends the normal way (the
// terminal given back as it was) and the program exits 128 + the signal.
host::StopRequest gStop;

void onStopSignal(int sig) { gStop.signal.store(sig, std::memory_order_relaxed); }

void catchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = &onStopSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    CliRequest req;
    std::string text;
    bool toStdout = false;
    int code = parseCli(argc, argv, req, text, toStdout);
    if (code >= 0) {
        std::fprintf(toStdout ? stdout : stderr, "%s\n", text.c_str());
        return code;
    }
    if (req.formPath.empty())
        req.formPath = defaultFormPath(DAYPICK_APPS_BUILD_DIR, DAYPICK_BUILD_FORM_DIR);
    try {
        if (!req.screenshot.empty()) return screenshot(req);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, &std::fclose);
        PickOptions o;
        o.prompt = req.prompt;
        o.scale = req.scale;
        o.ui = req.ui;
        catchStopSignals();
        o.stop = &gStop;
        if (req.timeoutSeconds > 0)
            gStop.deadlineMs = host::StopRequest::nowMs() + static_cast<std::int64_t>(req.timeoutSeconds * 1000);
        o.formPath = req.formPath;
        o.timeoutSeconds = static_cast<int>(req.timeoutSeconds);
        if (!req.trace.empty()) {
            trace.reset(std::fopen(req.trace.c_str(), "w"));
            if (!trace) {
                std::fprintf(stderr, "daypick: --trace '%s': cannot write the file\n", req.trace.c_str());
                return kExitUsage;
            }
            std::FILE* f = trace.get();
            o.trace = [f](const std::string& line) {
                std::fprintf(f, "%s\n", line.c_str());
                std::fflush(f);
            };
        }
        PickResult r = pick(ymdOf(req.defaultDate), o);
        if (int sig = gStop.signal.load()) return 128 + sig;
        switch (r.status) {
            case PickStatus::Chosen: {
                std::printf("%s\n", formatDate(host::Date::fromYMD(*r.date), req.dateFormat).c_str());
                return kExitChosen;
            }
            case PickStatus::Cancelled: return kExitCancelled;
            case PickStatus::TimedOut: return kExitTimeout;
            case PickStatus::CannotShow:
                std::fprintf(stderr, "daypick: %s\n", r.error.c_str());
                return kExitCannotShow;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "daypick: %s\n", e.what());
        return kExitCannotShow;
    }
    return kExitCancelled;
}
