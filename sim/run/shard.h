// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of a run's machines this process plays: machine m belongs to shard I of N when
// m mod N = I - 1, and keeps the seed it has in the whole run.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace marovel::sim {

struct Shard {
    int index = 0; // 0-based: shard I of the command line is index I - 1
    int count = 1;

    bool holds(int machine) const { return machine % count == index; }
    // The machines of the run that this shard plays, in order.
    std::vector<int> machinesOf(int machines) const {
        std::vector<int> mine;
        // In 64 bits: the step after the last machine may pass the largest int.
        for (std::int64_t m = index; m < machines; m += count)
            mine.push_back(static_cast<int>(m));
        return mine;
    }
    std::string str() const { return std::to_string(index + 1) + "/" + std::to_string(count); }
    bool operator==(const Shard&) const = default;
};

// "I/N" with 1 <= I <= N; an error message otherwise.
std::variant<Shard, std::string> parseShard(const std::string& text);

// `--shard auto`: I and N from the batch engine's variables. A Slurm array job gives
// SLURM_ARRAY_TASK_ID (counted from SLURM_ARRAY_TASK_MIN, 0 unless given) and
// SLURM_ARRAY_TASK_COUNT; a Kubernetes Indexed Job gives JOB_COMPLETION_INDEX (from 0) and
// leaves N to `shards` (--shards N).
using Environment = std::function<std::optional<std::string>(const std::string& name)>;
std::variant<Shard, std::string> shardFromEnvironment(const Environment& env,
                                                      std::optional<int> shards);

Environment processEnvironment();

} // namespace marovel::sim
