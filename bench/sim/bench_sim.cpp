// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's speed: a million games with a fixed seed and no trace, on one thread (one
// machine) and on two (two machines of half a million games each), and the same on one thread
// without each of the two shortcuts, fast-forward through spin steps and the skipping of idle
// polls, for comparison (a tenth of the games).
//
//   build/bin/bench-sim
//
// Counters: games_per_s (all threads together), ns_per_tick (thread time per tick handler
// run), ticks_per_game. A run of spin steps made at once counts as one tick, as it runs the
// step once; a skipped idle poll counts as none.
#include "sim/run/simulation.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void runGames(benchmark::State& state, int threads, std::int64_t games, bool skip,
              bool fastForward) {
    marovel::sim::SimulationConfig config;
    config.seed = 20240501;
    config.machines = threads;
    config.threads = threads;
    config.games = games / threads;
    config.skipIdlePolls = skip;
    config.fastForward = fastForward;
    std::uint64_t ticks = 0;
    std::int64_t played = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const marovel::sim::SimulationResult result = marovel::sim::simulate(config);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ticks += result.ticks;
        played += result.games;
        benchmark::DoNotOptimize(result.games);
    }
    const double allTicks = static_cast<double>(ticks), allGames = static_cast<double>(played);
    state.counters["games_per_s"] = allGames / seconds;
    // Thread time per tick: wall time times threads, over the ticks.
    state.counters["ns_per_tick"] = seconds * 1e9 * threads / allTicks;
    state.counters["ticks_per_game"] = allTicks / allGames;
}

void BM_MillionGames_OneThread(benchmark::State& state) {
    runGames(state, 1, 1'000'000, true, true);
}
void BM_MillionGames_TwoThreads(benchmark::State& state) {
    runGames(state, 2, 1'000'000, true, true);
}
void BM_HundredThousandGames_NoFastForward(benchmark::State& state) {
    runGames(state, 1, 100'000, true, false);
}
void BM_HundredThousandGames_NoPollSkip(benchmark::State& state) {
    runGames(state, 1, 100'000, false, true);
}

} // namespace

BENCHMARK(BM_MillionGames_OneThread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MillionGames_TwoThreads)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HundredThousandGames_NoFastForward)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_HundredThousandGames_NoPollSkip)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
