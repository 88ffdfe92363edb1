// The picker exchange for C++ callers and the daypick command.
#include "embed/backend_choice.h"
#include "embed/daypick.h"
#include "host/host.h"

namespace daypick {

namespace {
using host::Date;

Date toDate(const std::optional<std::chrono::year_month_day>& d) { return d ? Date::fromYMD(*d) : Date{}; }
}  // namespace

// Opens DAYPICK by name, hands it the defaults, waits once and closes it.
PickResult pickOn(host::Host& h, std::optional<std::chrono::year_month_day> defaultDate,
                  const std::string& prompt) {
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
    if (!fDaypick.open("DAYPICK")) {
        r.status = PickStatus::CannotShow;
        r.error = "Unable to open the DAYPICK window: " + h.errorMessage();
        return r;
    }
    Date chosen;
    try {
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

PickResult pick(std::optional<std::chrono::year_month_day> defaultDate, const PickOptions& options) {
    PickResult r;
    StartedUi ui = startUi(static_cast<Ui>(options.ui), options.scale, options.timeoutSeconds);
    if (!ui.backend) {
        r.status = PickStatus::CannotShow;
        r.error = ui.error;
        return r;
    }
    host::StopRequest stop;
    if (options.timeoutSeconds > 0 && !ui.window && !options.stop)
        stop.deadlineMs = host::StopRequest::nowMs() + options.timeoutSeconds * 1000LL;
    ui.backend->setStop(options.stop ? options.stop : &stop);
    host::Host h(*ui.backend);
    ui.attach(h);
    if (!options.formPath.empty()) h.settings().formPath = options.formPath;
    if (options.trace) h.trace = options.trace;
    r = pickOn(h, defaultDate, options.prompt);
    if (host::InputEndInfo end = ui.backend->inputEnd();
        end.why == host::InputEnd::DisplayLost && r.status != PickStatus::Chosen) {
        r.status = PickStatus::CannotShow;
        r.error = end.detail;
    }
    if (ui.backend->inputEnd().why == host::InputEnd::TimedOut && r.status != PickStatus::Chosen) {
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
