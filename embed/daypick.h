// daypick for C++ applications: ask the user for a date in the picker form.
//
//   #include <daypick/daypick.h>
//   auto day = daypick::pickDate(std::chrono::year{2027} / 3 / 8, "Delivery date");
//   if (day) ...   // empty after Cancel or when the window was closed
//
// pick() opens a window of its own; pickOn() runs the same exchange (open the form module
// DAYPICK by name, SetDefaults, wait, close) on a host the application already runs.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace daypick {

namespace host {
class Host;
struct StopRequest;
}

struct PickOptions {
    std::string prompt;                   // empty: "Select a date"
    int scale = 0;                        // window scale 1..4; 0: from the display
    std::vector<std::string> formPath;    // empty: the installed form modules
    int timeoutSeconds = 0;               // 0: wait for the user however long it takes
    std::function<void(const std::string&)> trace;  // status-line texts and message boxes
    const host::StopRequest* stop = nullptr;  // a stop the caller may ask for (signals, deadline)
    int ui = 0;  // 0: the window when a display answers, else the terminal; 1: window; 2: terminal
};

enum class PickStatus { Chosen, Cancelled, TimedOut, CannotShow };

struct PickResult {
    PickStatus status = PickStatus::Cancelled;
    std::optional<std::chrono::year_month_day> date;  // set when Chosen
    std::string error;                                // why, when CannotShow
};

// In a window of its own; the default date is today when empty.
PickResult pick(std::optional<std::chrono::year_month_day> defaultDate, const PickOptions& options = {});

// The short form: the chosen day, or empty for Cancel and every failure.
std::optional<std::chrono::year_month_day> pickDate(
    std::optional<std::chrono::year_month_day> defaultDate = {}, const std::string& prompt = {});

// On the caller's own host, with whatever backend it runs.
PickResult pickOn(host::Host& host, std::optional<std::chrono::year_month_day> defaultDate,
                  const std::string& prompt);

}  // namespace daypick
