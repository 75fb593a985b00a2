// The input decoder on one long read: arrow keys, as a held key or a paste of them sends,
// and a terminal's keys added as ncurses would. The time per key should not grow with
// the length of the burst.

#include <benchmark/benchmark.h>

#include <string>

#include "services/terminal/input_decoder.h"

namespace {

using krx::term::InputDecoder;
using krx::term::Key;
using krx::term::KeyEvent;

void decodeBurst(benchmark::State& state) {
    const auto keys = static_cast<std::size_t>(state.range(0));
    std::string burst;
    for (std::size_t i = 0; i < keys; ++i) burst += i % 2 == 0 ? "\x1b[A" : "\x1bOB";
    for (auto _ : state) {
        InputDecoder decoder;
        decoder.addKey("\x1bOA", KeyEvent{Key::Up, 0, {}});
        decoder.addKey("\x1bOB", KeyEvent{Key::Down, 0, {}});
        decoder.addKey("\x1b[3~", KeyEvent{Key::Delete, 0, {}});
        decoder.feed(burst, 0);
        std::size_t taken = 0;
        while (decoder.take()) ++taken;
        benchmark::DoNotOptimize(taken);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys));
}
BENCHMARK(decodeBurst)->Arg(100)->Arg(1365)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
