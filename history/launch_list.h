// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launches of a history, a session at the machine each: when it began, how long it played,
// and its games, jackpots and points as the machine's own board counted them at its last game
// stored (each run starts from the start state, so the board is the launch's from 0). Folding a
// day keeps each launch's last game of it, so these hold for launches whose days are folded.

#include "history/counter_tally.h"
#include "history/sqlite.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace marovel::history {

struct LaunchRow {
    std::int64_t id = 0;
    std::int64_t startedAtMs = 0, lastEndedAtMs = 0; // ms since 1970 UTC
    std::string program, seed;
    std::int64_t games = 0, jackpots = 0, points = 0;
    std::string machine; // the machine it played ("" the built-in one; counter_tally.h)
    bool operator==(const LaunchRow&) const = default;
};

// Every launch with a game stored, the oldest first: of every machine, or of `machine` alone.
std::vector<LaunchRow> launchList(Connection& db);
std::vector<LaunchRow> launchList(Connection& db, std::string_view machine);

// A machine that played in the history: its hash ("" the built-in one) and its name as its
// newest launch gave it (empty for the built-in one, whose launches name none).
struct MachinePlayed {
    std::string hash, name;
    bool operator==(const MachinePlayed&) const = default;
};
// Every machine with a game stored, in the order each first played.
std::vector<MachinePlayed> machinesPlayed(Connection& db);

// The launch's games in order as one set, for its slump graph: its points from 0 at its start.
// The games of its folded days are gone but their last: the graph steps over them. `stop` as for
// tallyDay.
GameSetTally launchTally(Connection& db, std::int64_t launch,
                         const std::atomic<bool>* stop = nullptr);

} // namespace marovel::history
