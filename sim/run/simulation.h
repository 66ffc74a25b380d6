// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run: one machine per simulated machine, each on its own virtual clock with its own draws,
// spread over worker threads. Every figure is a sum of whole numbers over games, so the results
// depend on the seed and the number of machines, never on the threads.

#include "machine/game_record.h"
#include "machine/game_recorder.h"
#include "machine/timer_service.h"
#include "rules/slump_series.h"
#include "sim/run/run_layout.h"
#include "sim/run/shard.h"
#include "sim/stats/statistics.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace marovel::sim {

// Where the games go besides the figures (a trace, for one): each machine's games in order, on
// the thread that plays the machine; machines play at once on several threads. A sink that
// fails throws, which stops the run and is thrown again by simulate().
class MachineGames {
  public:
    virtual ~MachineGames() = default;
    // Before the run: the machines this process plays, in the order the run takes them up.
    virtual void begin(const std::vector<int>& machines) = 0;
    // The k-th of them is about to play: where its games go.
    virtual GameSink* machineBegins(std::size_t k) = 0;
    // It has played its last game.
    virtual void machineEnds(std::size_t k) = 0;
    // From the calling thread now and then while the machines play, and once after them.
    virtual void poll() = 0;
};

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
    bool fastForward = true;               // spin steps between moments that matter made at once
    std::istream* drawScript = nullptr;    // replay: one machine, every draw from this script
    MachineGames* gameOutput = nullptr;    // every game of every machine (not with `precise`)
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
    std::int64_t gamesEach = 0; // a run until precise: the games each machine played
    bool precise = false;       // and whether it got there
    std::string scriptError;    // a replay stopped on a script line that does not fit: exit 2
    std::string scriptRanOut;   // a replay whose script ran out before the run's end
};

SimulationResult simulate(const SimulationConfig& config);

} // namespace marovel::sim
