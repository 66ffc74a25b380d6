// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run: one machine per simulated machine, each on its own virtual clock with its own draws,
// spread over worker threads. Every figure is a sum of whole numbers over games, so the results
// depend on the seed and the number of machines, never on the threads.

#include "machine/game_record.h"
#include "machine/game_recorder.h"
#include "machine/timer_service.h"
#include "sim/shard.h"
#include "sim/slump_plot.h"
#include "sim/statistics.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace marovel::sim {

using TraceLineWriter = void (*)(std::string& out, const GameRecord& game);

struct SimulationConfig {
    std::uint64_t seed = 0;
    int machines = 1;
    Shard shard; // the machines this process plays; the seeds and batches are the whole run's
    int threads = 1;
    std::optional<std::int64_t> games; // per machine: stop once this many games have ended
    std::optional<Ms> limitMs;         // per machine, instead: stop at this machine time
    std::int64_t sessionGames = 0;
    bool plot = false;
    bool skipIdlePolls = true;
    bool fastForward = true; // spin steps between moments that matter made at once
    std::istream* drawScript = nullptr; // replay: one machine, every draw from this script
    std::ostream* trace = nullptr;      // one line per game, grouped by machine
    TraceLineWriter traceLine = appendTraceLine;
    GameSink* firstMachineGames = nullptr; // told each game of machine 0 as it ends
    // Run until precise: the machines play rounds of kRoundGames games each, all of them, until
    // `precise` says the figures so far are enough (or `games`, if given, is reached). Batches
    // are then the machines' rounds, neighbours joined as they grow many.
    std::function<bool(const Statistics&)> precise;
    // Called now and then from the calling thread with the work done and the work in all.
    std::function<void(double done, double total)> progress;
};

inline constexpr std::int64_t kRoundGames = 1000;

struct SimulationResult {
    Statistics stats;
    std::vector<SlumpSeries> plots; // the first kMaxPlotted machines; empty those of other shards
    std::uint64_t ticks = 0;        // tick handlers run
    std::int64_t games = 0;
    Ms machineMs = 0;
    double machineHours = 0;
    std::int64_t gamesEach = 0; // a run until precise: the games each machine played
    bool precise = false;       // and whether it got there
    std::string scriptError;    // a replay stopped on a script line that does not fit: exit 2
    std::string scriptRanOut;   // a replay whose script ran out before the run's end
};

// The trace could not be written: to the output (what() says so; the caller knows its name and
// the reason), or to a temporary file (what() names it and the reason).
class TraceFailed : public std::runtime_error {
  public:
    TraceFailed(const std::string& what, bool output)
        : std::runtime_error(what), toOutput(output) {}
    bool toOutput;
};

inline constexpr int kMaxPlotted = 100;

SimulationResult simulate(const SimulationConfig& config);

// How the games are split into batches for the intervals: with fewer than 128 machines each
// is cut into equal parts by game number (or machine time), at least 128 batches in all; more
// machines are grouped whole into 128 batches.
inline constexpr int kBatches = 128;
int batchCount(int machines);
int segmentsPerMachine(int machines);
int firstBatch(int machine, int machines);

} // namespace marovel::sim
