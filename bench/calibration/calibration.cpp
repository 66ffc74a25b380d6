// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The verdict's calibration: K fair seeds for each shape of run, how many were judged not
// consistent at the 1% level and a histogram of the runs' p-values (the smallest p-value of a
// run's tests times their number, at most 1); then its power: the reach hit chance outside
// kakuhen mode off by 5%, 10% and 20%, caught in how many of K runs.
//
//   bench-calibration [K] [--power-only|--fair-only]     (K = 10 unless given)

#include "machine/game_recorder.h"
#include "machine/machine.h"
#include "machine/random_source.h"
#include "machine/splitmix64.h"
#include "sim/run/simulation.h"
#include "sim/stats/summary.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace marovel;
using namespace marovel::sim;

namespace {

// Both halves of the benchmark end in a Summary whose verdict main counts. The fair half hands a
// shape and a seed to the simulator. The biased half drives one Machine itself, since the altered
// draws go in as its RandomSource and the ended games come out through a GameRecorder into a
// tally. The seed fixes the draws of either kind of run, so a count can be repeated; the times
// cannot. This constant only feeds the printed heading: verdict.consistent() decides what is
// flagged.
constexpr double kLevel = 0.01;

struct Shape {
    const char* name;
    int machines;
    std::int64_t games;
};

Summary fairRun(const Shape& shape, std::uint64_t seed) {
    SimulationConfig c;
    c.seed = seed;
    c.machines = shape.machines;
    c.games = shape.games;
    // hardware_concurrency() may return 0 when the count is unknown; one thread is used then.
    c.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const SimulationResult r = simulate(c);
    RunInfo info;
    info.seed = seed;
    info.machines = shape.machines;
    info.gamesEach = shape.games;
    info.games = r.games;
    return summarize(r.stats, info);
}

// Fair draws, except that the reach lottery outside kakuhen mode (Draw(9), 0 a hit) hits with
// `factor` times its chance.
class BiasedHits final : public RandomSource {
  public:
    // The coin starts from another state than fair_, so the hit decision does not reuse the
    // numbers behind the other draws.
    BiasedHits(std::uint64_t seed, double factor) : fair_(seed), coin_(seed ^ 0x9e3779b97f4a7c15), factor_(factor) {}
    std::int16_t draw(std::int16_t n) override {
        // The range 9 is all that marks the reach lottery here, so another draw from 9 would be
        // biased as well.
        if (n != 9) return fair_.draw(n);
        // The top 53 bits, as many as a double holds exactly, scaled to 0 up to but not including
        // 1.
        const double u = static_cast<double>(splitmix64(coin_) >> 11) * 0x1.0p-53;
        // With factor 1.05 the hit chance is 1.05/9, about 0.1167 instead of 0.1111. A miss is
        // drawn evenly from 1 to 8, so only the balance of hits and misses shifts.
        return u < factor_ / 9 ? 0 : static_cast<std::int16_t>(1 + fair_.draw(8));
    }

  private:
    SeededSource fair_;
    std::uint64_t coin_;
    double factor_;
};

class Tallying final : public GameSink {
  public:
    explicit Tallying(std::int64_t games) : stats(segmentsPerMachine(1)), games_(games) {}
    void gameEnded(const GameRecord& g) override {
        // The last time step can play past the target; those games are left out, so the tally
        // holds exactly games_ games.
        if (g.game > games_) return;
        // Splits the run into equal stretches, numbered from 0. Were there 10 segments in 100000
        // games, game 10001 would give 10000 * 10 / 100000 = 1 and game 100000 would give 9.
        stats.add(g, static_cast<int>((g.game - 1) * segmentsPerMachine(1) / games_));
        ++played;
    }
    Statistics stats;
    std::int64_t played = 0;

  private:
    std::int64_t games_;
};

Summary biasedRun(std::int64_t games, double factor, std::uint64_t seed) {
    BiasedHits source(seed, factor);
    Machine machine(source);
    Tallying sink(games);
    GameRecorder recorder(0, sink);
    machine.setObserver(&recorder);
    machine.setSkipIdlePolls(true);
    machine.setFastForward(true);
    machine.clickStart();
    // Time goes forward a minute of machine time at a step, because how long the wanted number of
    // games takes is not known beforehand.
    for (Ms t = 60'000; sink.played < games; t += 60'000)
        machine.advanceTo(t);
    RunInfo info;
    info.seed = seed;
    info.gamesEach = games;
    info.games = games;
    return summarize(sink.stats, info);
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

// K has to come first: an option in its place reads as 0 and is refused. An unknown second
// argument runs both halves.
int main(int argc, char** argv) {
    const int k = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string only = argc > 2 ? argv[2] : "";
    if (k < 1) {
        std::fprintf(stderr, "bench-calibration: K must be a whole number from 1 on\n");
        return 2;
    }
    if (only != "--power-only") {
        const std::array<Shape, 4> shapes{{{"1 x 1000000", 1, 1'000'000},
                                           {"8 x 100000", 8, 100'000},
                                           {"1000 x 1000", 1000, 1000},
                                           {"10000 x 20", 10000, 20}}};
        std::printf("Fair machines: %d seeds per shape, verdict at the %g%% level\n", k,
                    kLevel * 100);
        std::printf("%-14s %9s   p-value histogram (tenths from 0 to 1)       %s\n", "shape",
                    "flagged", "median s");
        for (const Shape& shape : shapes) {
            int flagged = 0;
            std::array<int, 10> bins{};
            std::vector<double> times;
            for (int i = 0; i < k; ++i) {
                const auto start = std::chrono::steady_clock::now();
                // Each shape gets the same K seeds. The power runs count from 2'000'000, apart
                // from these for K up to a million.
                const Summary s = fairRun(shape, 1'000'000 + static_cast<std::uint64_t>(i));
                times.push_back(seconds(start));
                if (!s.verdict.consistent()) ++flagged;
                // p = 0.37 falls in bin 3; p = 1 would give 10 and is put in the last bin.
                ++bins[static_cast<std::size_t>(std::min(9, static_cast<int>(s.verdict.p * 10)))];
            }
            std::sort(times.begin(), times.end());
            std::string hist;
            for (const int b : bins)
                hist += std::to_string(b) + " ";
            // The median is the upper of the middle two for an even K: with K = 10, element 5 of
            // the sorted times.
            std::printf("%-14s %4d/%-4d   %-44s %.2f\n", shape.name, flagged, k, hist.c_str(),
                        times[times.size() / 2]);
            // Shows each finished row at once, even when the output goes to a pipe or a file.
            std::fflush(stdout);
        }
    }
    if (only != "--fair-only") {
        std::printf("\nPower: reach hit chance outside kakuhen mode times a factor, caught in K = %d "
                    "runs of one machine\n",
                    k);
        std::printf("%-10s  factor:caught/K for each factor\n", "games");
        // The runs go one after another: K = 10 means 60 runs of each length, 66 million games in
        // all.
        for (const std::int64_t games : {std::int64_t{100'000}, std::int64_t{1'000'000}}) {
            std::string line;
            char cell[64];
            std::snprintf(cell, sizeof cell, "%-10lld", static_cast<long long>(games));
            line = cell;
            for (const double factor : {0.80, 0.90, 0.95, 1.05, 1.10, 1.20}) {
                int caught = 0;
                // Every factor meets the same seeds, so the cells of a row differ by the factor
                // and not by the choice of seeds.
                for (int i = 0; i < k; ++i)
                    if (!biasedRun(games, factor, 2'000'000 + static_cast<std::uint64_t>(i))
                             .verdict.consistent())
                        ++caught;
                std::snprintf(cell, sizeof cell, " %5.2f:%3d/%-3d", factor, caught, k);
                line += cell;
            }
            std::printf("%s\n", line.c_str());
        }
    }
    return 0;
}
