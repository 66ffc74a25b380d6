// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The games of one local day as the counter needs them, read through the index on ended_at.

#include "history/local_day.h"
#include "history/sqlite.h"
#include "machine/game_record.h"

#include <cstdint>
#include <map>
#include <vector>

namespace marovel::history {

struct CounterGame {
    std::int64_t id = 0;
    std::int64_t launch = 0;
    std::int64_t endedAtMs = 0;
    std::int64_t game = 0;
    bool kakuhen = false; // kakuhen mode when the game began
    JackpotKind jackpot = JackpotKind::None;
    std::int64_t boardPoints = 0;
};

struct DayGames {
    DayRange range;
    std::vector<CounterGame> games; // by end time, then id
    // The board's points before the day's first game of each launch, so the day's points
    // count from zero.
    std::map<std::int64_t, std::int64_t> pointsBefore;
    std::int64_t lastId = 0; // the highest id read
};

// One row of `SELECT id, launch, ended_at, game, kakuhen, jackpot, board_points`.
CounterGame counterGameOf(const Statement& row);
// The launch's board points after its last game before `game`, or 0 if it has none.
std::int64_t pointsBefore(Connection& db, std::int64_t launch, std::int64_t game);

DayGames loadDay(Connection& db, const DayRange& range);
// Adds the games stored since the day was loaded (ids above day.lastId).
// Returns whether any came.
bool loadNewGames(Connection& db, DayGames& day);

} // namespace marovel::history
