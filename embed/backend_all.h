// The backends libdaypick shows the picker on, one row each in the order the automatic choice
// tries them: the row names its module and adapts the module's own start to one call.
#pragma once
#include <memory>
#include <span>
#include <string>

#include "embed/daypick.h"
#include "embed/window_module.h"
#include "host/backend.h"

namespace daypick {

struct BackendRow {
    Ui ui;                                  // the caller's name of it
    const char* name;                       // "window", "terminal": as errors call it
    const char* file;                       // its module, from the folder of libdaypick
    const char* entry;                      // the module's entry point, `const Table* entry()`
    const void* (*callEntry)(void* entry);  // calls the entry point for its table
    // Whether it can run here at all, for the automatic choice; false with why not.
    bool (*canRun)(std::string& why);
    // The started backend, its module loaded on first use; or null with `failure` saying why:
    // CannotShow with one line, or the stop (Interrupted, TimedOut) that came first.
    std::unique_ptr<host::Backend> (*start)(const WindowSettings& settings,
                                            const host::StopRequest* stop,
                                            host::InputEndInfo& failure);
};

// The rows, in the order the automatic choice tries them.
std::span<const BackendRow> backendRows();

// The row of `ui` (Window, Terminal); null for Auto.
const BackendRow* backendRow(Ui ui);

// How a start that failed ends: by the stop when one came meanwhile (a signal, the deadline),
// which is what the caller asked for; else as "cannot show", for `why`.
host::InputEndInfo failedStart(const host::StopRequest* stop, const std::string& why);

}  // namespace daypick
