// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything a run's report, JSON summary and slump graph are made from, saved as a versioned
// JSON file (--state) so that the shards of a run, played anywhere, merge into exactly the
// figures of the whole run.

#include "sim/run/shard.h"
#include "sim/stats/slump_series.h"
#include "sim/stats/statistics.h"
#include "sim/stats/summary.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace marovel::sim {

inline constexpr int kStateVersion = 2;
// The longest a state file can be: its batches and a hundred machines' slump series of at most
// 2048 buckets take a few MiB.
inline constexpr std::size_t kMaxStateBytes = std::size_t{64} << 20;

struct RunState {
    RunInfo run; // as the run was asked for; games and machineHours: this shard's
    Shard shard; // which machines were played
    std::int64_t machineMs = 0;
    std::uint64_t ticks = 0;
    Statistics stats;
    std::map<int, SlumpSeries> plots; // by machine, the first kMaxPlotted machines of the run
};

// The state as one JSON object whose last field, "sha256", is the SHA-256 of the object
// without it (as nlohmann::ordered_json::dump() writes it): a file cut short or edited shows.
std::string stateJson(const RunState& state);
// The state in `text`, or what is wrong with it: another format, version or program, a
// checksum that does not match, counts that cannot come from a run (below 0, above the games,
// sums that disagree, batches outside the shard's machines or given twice, plots of another
// machine), numbers too large to add up.
std::variant<RunState, std::string> parseState(const std::string& text);

// The SHA-256 of `bytes` in lower-case hexadecimal.
std::string sha256Hex(std::string_view bytes);

struct StateFile {
    std::string path;
    RunState state;
};

// The union of the shards of one run, or why they do not make one: different seeds, options
// or versions, a shard given twice, a shard missing.
std::variant<RunState, std::string> mergeStates(std::vector<StateFile> files);

} // namespace marovel::sim
