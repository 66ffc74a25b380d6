// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything a run's report, JSON summary and slump graph are made from, saved as a versioned
// JSON file (--state) so that the shards of a run, played anywhere, merge into exactly the
// figures of the whole run.

#include "rules/slump_series.h"
#include "sim/run/shard.h"
#include "sim/stats/statistics.h"
#include "sim/stats/summary.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace marovel::sim {

// Version 3: a chain of a machine with ST or jitan counts its jackpots' fates once the games
// that decide them are played, and `ticks` counts the handlers run; a version-2 state of such a
// machine would mix two countings in a merge, so every version-2 state is refused by name.
inline constexpr int kStateVersion = 3;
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

// The same, taking the states in one at a time: only the running sums and the plotted
// machines' series are kept, so that a merge of many shards needs the memory of one state.
class StateMerge {
  public:
    // `paths`: the files' names, for the messages; it must outlive the merge.
    explicit StateMerge(const std::vector<std::string>& paths);
    // Takes in the state of paths[file]; "" or why it does not belong with those before it
    // (another run, a shard given twice, sums too large).
    std::string add(std::size_t file, RunState state);
    // The union, or why the states do not make one (none, or a shard missing).
    std::variant<RunState, std::string> finish();

  private:
    const std::vector<std::string>& paths_;
    std::optional<RunState> merged_;
    std::size_t first_ = 0;
    std::string options_;      // the first state's options, as its file holds them
    std::vector<long> fileOf_; // each shard's file, -1 while none
};

} // namespace marovel::sim
