// The picker exchange for C++ callers and the daypick command.
#include <SDL.h>

#include <atomic>

#include "embed/daypick.h"
#include "host/host.h"
#include "host/paint/window.h"

namespace daypick {

namespace {
using host::Date;

Date toDate(const std::optional<std::chrono::year_month_day>& d) { return d ? Date::fromYMD(*d) : Date{}; }

std::atomic<bool> gTimedOut{false};

// Runs on SDL's timer thread: asks the window to close, which ends the wait.
Uint32 onTimeout(Uint32, void*) {
    gTimedOut = true;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    return 0;
}
}  // namespace

// Opens DAYPICK by name, hands it the defaults (and the captions, when given), waits once
// and closes it.
static PickResult pickWith(host::Host& h, std::optional<std::chrono::year_month_day> defaultDate,
                           const PickOptions& options) {
    const std::string& prompt = options.prompt;
    PickResult r;
    Date dDefault;
    try {
        dDefault = toDate(defaultDate);
    } catch (const host::HostError& e) {
        r.status = PickStatus::CannotShow;
        r.error = e.what();
        return r;
    }
    host::FormVar fDaypick(h);
    fDaypick.declare("SetDefaults",
                     host::Signature{{host::ValueType::Date, host::ValueType::String}, host::ValueType::Void});
    fDaypick.declare(
        "SetLabels",
        host::Signature{{host::ValueType::String, host::ValueType::String}, host::ValueType::Void});
    if (!fDaypick.open("DAYPICK")) {
        r.status = PickStatus::CannotShow;
        r.error = "Unable to open the DAYPICK window: " + h.errorMessage();
        return r;
    }
    Date chosen;
    try {
        if (!options.okLabel.empty() || !options.cancelLabel.empty())
            fDaypick.call("SetLabels", {options.okLabel, options.cancelLabel});
        fDaypick.call("SetDefaults", {dDefault, prompt});
        chosen = host::asDate(fDaypick.wait());
    } catch (const host::HostError& e) {
        fDaypick.close();
        r.status = PickStatus::Cancelled;
        r.error = e.what();
        return r;
    }
    fDaypick.close();
    if (!chosen.isBlank()) {
        r.status = PickStatus::Chosen;
        r.date = chosen.ymd();
    }
    return r;
}

PickResult pickOn(host::Host& h, std::optional<std::chrono::year_month_day> defaultDate,
                  const std::string& prompt) {
    PickOptions o;
    o.prompt = prompt;
    return pickWith(h, defaultDate, o);
}

PickResult pick(std::optional<std::chrono::year_month_day> defaultDate, const PickOptions& options) {
    host::WindowOptions wo;
    wo.scale = options.scale;
    if (!options.title.empty()) {
        wo.title = options.title;
        wo.keepTitle = true;
    }
    wo.minWidth = options.minWidth;
    wo.minHeight = options.minHeight;
    host::WindowBackend backend(wo);
    PickResult r;
    std::string error;
    if (!backend.start(error)) {
        r.status = PickStatus::CannotShow;
        r.error = backend.inputEnd().why == host::InputEnd::CannotShow
                      ? "no display to open a window on (" + error + ")"
                      : error;
        return r;
    }
    host::Host h(backend);
    backend.attach(h);
    if (!options.formPath.empty()) h.settings().formPath = options.formPath;
    if (options.trace) h.trace = options.trace;
    SDL_TimerID timer = 0;
    gTimedOut = false;
    if (options.timeoutSeconds > 0 && SDL_InitSubSystem(SDL_INIT_TIMER) == 0)
        timer = SDL_AddTimer(static_cast<Uint32>(options.timeoutSeconds) * 1000u, &onTimeout, nullptr);
    r = pickWith(h, defaultDate, options);
    if (timer) SDL_RemoveTimer(timer);
    // The window stopped being shown (display lost, no fonts): never a cancel.
    if (host::InputEnd why = backend.inputEnd().why;
        why == host::InputEnd::DisplayLost || why == host::InputEnd::CannotShow) {
        r.status = PickStatus::CannotShow;
        r.error = backend.inputEnd().detail;
        r.date.reset();
    }
    if (gTimedOut && r.status != PickStatus::Chosen) {
        r.status = PickStatus::TimedOut;
        r.date.reset();
    }
    h.trace = nullptr;
    return r;
}

std::optional<std::chrono::year_month_day> pickDate(std::optional<std::chrono::year_month_day> defaultDate,
                                                    const std::string& prompt) {
    PickOptions o;
    o.prompt = prompt;
    return pick(defaultDate, o).date;
}

}  // namespace daypick
