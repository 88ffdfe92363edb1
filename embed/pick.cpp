// The picker exchange for C++ callers and the daypick command.
#include <atomic>

#include "embed/backend_choice.h"
#include "embed/daypick.h"
#include "embed/desktop_theme.h"
#include "embed/pick_outcome.h"
#include "host/host.h"

namespace daypick {

namespace {

// Whether a pick() is running in this process. Xlib and SDL's video are the process's, not a
// thread's: a second window started beside the first from another thread would end the program.
std::atomic<bool> gPickerOpen{false};

// Holds the process's one picker for the life of a pick(); `held` is false when another
// thread holds it.
class OnePicker {
  public:
    OnePicker() : held(!gPickerOpen.exchange(true)) {}
    ~OnePicker() {
        if (held) gPickerOpen = false;
    }
    OnePicker(const OnePicker&) = delete;
    OnePicker& operator=(const OnePicker&) = delete;
    const bool held;
};

// A pick's own deadline in the caller's stop request, for that pick only: the deadline it
// found there is put back when the pick ends, unless the caller has set another meanwhile.
class OwnDeadline {
  public:
    OwnDeadline(host::StopRequest& stop, int timeoutSeconds) : stop_(stop) {
        if (timeoutSeconds <= 0) return;
        had_ = stop_.deadlineMs.load();
        set_ = host::StopRequest::nowMs() + std::int64_t{timeoutSeconds} * 1000;
        if (had_ == 0 || set_ < had_)
            stop_.deadlineMs = set_;
        else
            set_ = 0;  // the caller's is sooner: it stays as it is
    }
    ~OwnDeadline() {
        if (set_ != 0) stop_.deadlineMs.compare_exchange_strong(set_, had_);
    }
    OwnDeadline(const OwnDeadline&) = delete;
    OwnDeadline& operator=(const OwnDeadline&) = delete;

  private:
    host::StopRequest& stop_;
    std::int64_t had_ = 0, set_ = 0;
};

}  // namespace

PickResult pickOn(host::Host& h, std::optional<std::chrono::year_month_day> defaultDate,
                  const std::string& prompt) {
    PickOptions o;
    o.prompt = prompt;
    return exchange(h, defaultDate, o);
}

PickResult pickOn(host::Host& h, std::optional<std::chrono::year_month_day> defaultDate,
                  const PickOptions& options) {
    return exchange(h, defaultDate, options);
}

// Sets the deadline first, then starts the window or the terminal (their waits honour the
// stop request from the first instant), runs the exchange and maps every end to a status.
PickResult pick(std::optional<std::chrono::year_month_day> defaultDate,
                const PickOptions& options) {
    host::StopRequest own;
    host::StopRequest& stop = options.stop ? *options.stop : own;
    OwnDeadline deadline(stop, options.timeoutSeconds);
    if (PickResult bad; !checkDefault(defaultDate, bad) || !checkRange(defaultDate, options, bad))
        return bad;
    OnePicker one;
    if (!one.held) return {PickStatus::CannotShow, std::nullopt, "a picker is already open", 0};
    try {
        const bool dark =
            options.theme == Theme::Dark || (options.theme == Theme::Auto && desktopPrefersDark());
        WindowSettings window{options.scale,     options.title,     options.minWidth,
                              options.minHeight, options.fastStart, dark};
        if (const auto& p = options.position)
            window.position = {p->x, p->y, p->fromRight, p->fromBottom};
        StartedUi ui = startUi(options.ui, window, &stop);
        if (!ui.backend) return resultOfInputEnd(ui.failure);
        host::Host h(*ui.backend);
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
