// The picker's busiest key: PgDn in a day cell, headless. One key event through the form's
// pre-filter pass, IncreaseDate, the redraw of the 37 cells and the caption, and the arrive
// that the redraw's move raises. The goal is a median of 5 microseconds or less.
#include <benchmark/benchmark.h>

#include <string>

#include "backends/script/script.h"
#include "host/host.h"
#include "picker/protocol.h"

namespace {

using namespace daypick::host;

std::string buildFormDir() {
    return DAYPICK_BENCH_FORM_DIR;
}

// A picker opened by name, with its defaults, the way a caller opens it.
struct OpenPicker {
    ScriptBackend script;
    Host host{script};
    FormVar picker{host};
    bool ok = false;

    OpenPicker() {
        host.settings().formPath.insert(host.settings().formPath.begin(), buildFormDir());
        picker.declare(daypick::picker::kSetDefaults, daypick::picker::setDefaultsSignature());
        ok = picker.open("DAYPICK");
        if (ok) start();
    }
    // January 15, 2000, the focus on its day cell.
    void start() { picker.call("SetDefaults", {Date::fromYMD(2000, 1, 15), std::string()}); }
};

void BM_PgDnInADayCell(benchmark::State& state) {
    OpenPicker p;
    if (!p.ok) {
        state.SkipWithError(("DAYPICK did not open: " + p.host.errorMessage()).c_str());
        return;
    }
    InputEvent pgDn;
    pgDn.type = InputEvent::Type::Key;
    pgDn.key = Key::PageDown;
    Object& caption = p.picker.form()->attach("txtMthYr");
    int steps = 0;
    for (auto _ : state) {
        p.host.process(pgDn);
        // A century of months, then back to the start, outside the timing.
        if (++steps == 1200) {
            state.PauseTiming();
            p.start();
            steps = 0;
            state.ResumeTiming();
        }
    }
    if (caption.value() == "January 2000" && steps != 0) state.SkipWithError("PgDn did not step");
    if (!p.script.messages.empty()) state.SkipWithError("a message box was shown");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PgDnInADayCell)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
