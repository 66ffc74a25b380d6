// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a run was set up, as JSON: the head of the JSON report and the options of a state file.

#include "sim/stats/summary.h"

#include <nlohmann/json.hpp>

namespace marovel::sim {

enum class RunInfoFor {
    // For the reader: no seed for a replay, the shard, no session length when there are none.
    Report,
    // To merge by: every option as given, the shard saved apart.
    State,
};

// The run's options in a fixed order: seed, seed_chosen_at_random, draw_script, machines,
// (shard,) games_per_machine, hours_per_machine, session_games.
nlohmann::ordered_json runInfoJson(const RunInfo& run, RunInfoFor form);

} // namespace marovel::sim
