// The picker exchange for C++ callers and the daypick command.
#include <SDL.h>

#include "embed/daypick.h"
#include "embed/pick_outcome.h"
#include "host/host.h"
#include "host/paint/window.h"

namespace daypick {

namespace {
using host::Date;
using host::InputEnd;

// SDL's hint that it installs no signal handlers of its own, set for the picker's time only
// and then given back as the caller had it.
class NoSdlSignalHandlers {
  public:
    NoSdlSignalHandlers() {
        if (const char* old = SDL_GetHint(SDL_HINT_NO_SIGNAL_HANDLERS)) old_ = old;
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    ~NoSdlSignalHandlers() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, old_ ? old_->c_str() : nullptr);
    }
    NoSdlSignalHandlers(const NoSdlSignalHandlers&) = delete;
    NoSdlSignalHandlers& operator=(const NoSdlSignalHandlers&) = delete;

  private:
    std::optional<std::string> old_;
};

// Why the window could not start, from the backend's word, the stop request and SDL's text.
PickResult startFailure(const host::Backend& backend, const host::StopRequest& stop,
                        const std::string& error) {
    host::InputEndInfo why = stop.due();
    if (why.why == InputEnd::None) why = backend.inputEnd();
    if (why.why == InputEnd::None || why.why == InputEnd::Closed)
        why = {InputEnd::CannotShow, "no display to open a window on (" + error + ")", 0};
    else if (why.detail.empty())
        why.detail = "no display to open a window on (" + error + ")";
    return resultOfInputEnd(why);
}
}  // namespace

PickResult pickOn(host::Host& h, std::optional<std::chrono::year_month_day> defaultDate,
                  const std::string& prompt) {
    PickOptions o;
    o.prompt = prompt;
    return exchange(h, defaultDate, o);
}

// Sets the deadline first, then starts the window (its wait honours the stop request from
// the first instant), runs the exchange and maps every end to a status.
PickResult pick(std::optional<std::chrono::year_month_day> defaultDate,
                const PickOptions& options) {
    host::StopRequest own;
    host::StopRequest& stop = options.stop ? *options.stop : own;
    if (options.timeoutSeconds > 0) {
        std::int64_t at = host::StopRequest::nowMs() + std::int64_t{options.timeoutSeconds} * 1000;
        std::int64_t had = stop.deadlineMs.load();
        if (had == 0 || at < had) stop.deadlineMs = at;
    }
    if (PickResult bad; !checkDefault(defaultDate, bad)) return bad;
    NoSdlSignalHandlers hint;
    try {
        host::WindowOptions wo;
        wo.scale = options.scale;
        if (!options.title.empty()) {
            wo.title = options.title;
            wo.keepTitle = true;
        }
        wo.minWidth = options.minWidth;
        wo.minHeight = options.minHeight;
        host::WindowBackend backend(wo);
        backend.setStop(&stop);
        std::string error;
        if (!backend.start(error)) return startFailure(backend, stop, error);
        host::Host h(backend);
        backend.attach(h);
        if (!options.formPath.empty()) h.settings().formPath = options.formPath;
        if (options.trace) h.trace = options.trace;
        PickResult r = exchange(h, defaultDate, options);
        h.trace = nullptr;
        return r;
    } catch (const host::CannotShowError& e) {
        return {PickStatus::CannotShow, std::nullopt, e.what(), 0};
    } catch (const host::HostError& e) {
        // The painter or the window could not start (a font, the pixel format).
        return {PickStatus::CannotShow, std::nullopt, e.what(), 0};
    } catch (const std::exception& e) {
        return {PickStatus::Failed, std::nullopt, std::string("internal error: ") + e.what(), 0};
    }
}

std::optional<std::chrono::year_month_day> pickDate(
    std::optional<std::chrono::year_month_day> defaultDate, const std::string& prompt) {
    PickOptions o;
    o.prompt = prompt;
    return pick(defaultDate, o).date;
}

}  // namespace daypick
