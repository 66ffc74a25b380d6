#pragma once
// The command line of marovel-sim.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace marovel::sim {

struct Options {
    std::int64_t games = 100'000;      // per machine
    std::optional<double> hours;       // per machine, instead of games
    std::optional<std::uint64_t> seed; // nullopt: chosen at random
    int machines = 1;
    int threads = 0;   // 0: one per core
    std::string trace; // "" none, "-" stdout
    std::string drawScript;
    std::string plot;
    bool json = false;
    std::int64_t session = 0; // 0: no session figures
    std::string history;      // "" none: the history database to write the games into
    std::optional<std::int64_t> historyStartMs; // wall clock of machine time 0; nullopt: now
};

struct ParsedOptions {
    Options options;
    std::optional<int> exitCode; // set: stop at once with this status (help, or bad input)
};

// Parses the arguments; help goes to `out`, a bad argument to `err` as one line.
ParsedOptions parseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace marovel::sim
