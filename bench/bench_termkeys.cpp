// The terminal's input decoder on what a terminal sends, and on what no terminal sends: the
// cost of a key, of a mouse report, and of long runs (ESC bytes, a sequence of endless
// parameters) that must cost time in proportion to their length, read 512 bytes at a time as
// the backend reads them.
#include <benchmark/benchmark.h>

#include <string>

#include "backends/terminal/term_input.h"

namespace {

using daypick::terminal::InputDecoder;
using daypick::terminal::TermInput;

std::size_t decodeAll(const std::string& bytes) {
    InputDecoder d;
    TermInput in;
    std::size_t inputs = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 512) {
        d.feed(std::string_view(bytes).substr(at, 512));
        while (d.next(in, false)) ++inputs;
    }
    while (d.next(in, true)) ++inputs;
    return inputs;
}

void run(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) benchmark::DoNotOptimize(decodeAll(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_KeysAndMouse(benchmark::State& state) {
    std::string s;
    for (int i = 0; i < 1000; ++i) s += "\x1b[6;5~\x1b[<35;80;24Ma\xc3\xa9";
    run(state, s);
}
BENCHMARK(BM_KeysAndMouse);

void BM_EscapeRun(benchmark::State& state) {
    run(state, std::string(static_cast<std::size_t>(state.range(0)), '\x1b'));
}
BENCHMARK(BM_EscapeRun)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_EndlessParameters(benchmark::State& state) {
    std::string s = "\x1b[";
    while (s.size() < static_cast<std::size_t>(state.range(0))) s += "1;";
    run(state, s + "A");
}
BENCHMARK(BM_EndlessParameters)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
