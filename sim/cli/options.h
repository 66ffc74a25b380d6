// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of marovel-sim.

#include "sim/run/shard.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace marovel::sim {

enum class TraceFormat { Json, Csv };

struct Options {
    std::int64_t games = 100'000; // per machine
    bool gamesGiven = false;
    std::optional<double> hours;       // per machine, instead of games
    std::optional<std::uint64_t> seed; // nullopt: chosen at random
    int machines = 1;
    int threads = 0;   // 0: one per core
    std::string trace; // "" none, "-" stdout
    TraceFormat traceFormat = TraceFormat::Json;
    std::string drawScript;
    std::string plot;
    bool json = false;
    std::int64_t session = 0;           // 0: no session figures
    std::optional<std::int64_t> budget; // with session: the ruin risk of this budget
    std::string history;                // "" none: the history database to write the games into
    std::optional<std::int64_t> historyStartMs; // wall clock of machine time 0; nullopt: now
    std::string shard;                          // "" the whole run, "I/N", or "auto"
    std::optional<int> shards;
    std::string state;               // where to save the run's state
    std::optional<double> precision; // run until the target's interval is this narrow
    std::string target = "jackpot_rate_outside";
    std::string machine; // "" the built-in machine, else its machine file
    bool check = false;  // only check the machine file

    // marovel-sim merge STATE...
    bool merge = false;
    std::vector<std::string> states;
};

struct ParsedOptions {
    Options options;
    std::optional<int> exitCode; // set: stop at once with this status (help, or bad input)
};

// Parses the arguments; help goes to `out`, a bad argument to `err` as one line.
ParsedOptions parseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace marovel::sim
