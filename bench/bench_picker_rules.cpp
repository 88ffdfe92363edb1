// PgDn in a day cell with what a caller may add (a range of allowed days and a hundred marked
// days) against the same key without: the goal is within twice the plain key's time. Each
// PgDn redraws the month, dims the days outside the range and marks the marked ones.
#include <benchmark/benchmark.h>

#include <string>

#include "backends/script/script.h"
#include "host/host.h"
#include "picker/protocol.h"

namespace {

using namespace daypick::host;
namespace pk = daypick::picker;

struct OpenPicker {
    ScriptBackend script;
    Host host{script};
    FormVar picker{host};
    bool ok = false;

    explicit OpenPicker(bool rules) {
        host.settings().formPath.insert(host.settings().formPath.begin(), DAYPICK_BENCH_FORM_DIR);
        picker.declare(pk::kSetDefaults, pk::setDefaultsSignature());
        picker.declare(pk::kSetRange, pk::setRangeSignature());
        picker.declare(pk::kSetMark, pk::setMarkSignature());
        ok = picker.open(pk::kFormName);
        if (!ok || !rules) return;
        // The range starts and ends inside a month; a marked 15th in each of 100 months.
        picker.call(pk::kSetRange, {Date::fromYMD(2000, 1, 10), Date::fromYMD(2100, 2, 20)});
        for (int i = 0; i < 100; ++i)
            picker.call(pk::kSetMark,
                        {Date::fromYMD(2000 + i / 12, 1 + i % 12, 15), std::string("Holiday")});
    }
    // January 15, 2000, the focus on its day cell.
    void start() { picker.call(pk::kSetDefaults, {Date::fromYMD(2000, 1, 15), std::string()}); }
};

void pgDn(benchmark::State& state, bool rules) {
    OpenPicker p(rules);
    if (!p.ok) {
        state.SkipWithError(("DAYPICK did not open: " + p.host.errorMessage()).c_str());
        return;
    }
    p.start();
    InputEvent key;
    key.type = InputEvent::Type::Key;
    key.key = Key::PageDown;
    int steps = 0;
    for (auto _ : state) {
        p.host.process(key);
        // A century of months, then back to the start, outside the timing.
        if (++steps == 1200) {
            state.PauseTiming();
            p.start();
            steps = 0;
            state.ResumeTiming();
        }
    }
    if (p.script.beeps) state.SkipWithError("a step left the range");
    if (!p.script.messages.empty()) state.SkipWithError("a message box was shown");
    state.SetItemsProcessed(state.iterations());
}

void BM_PgDnPlain(benchmark::State& state) {
    pgDn(state, false);
}
void BM_PgDnWithRangeAndMarks(benchmark::State& state) {
    pgDn(state, true);
}

BENCHMARK(BM_PgDnPlain)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PgDnWithRangeAndMarks)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
