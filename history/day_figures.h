// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the hall counter shows for one day (tallied from that day's games by DayTally,
// counter_tally.h).
//
// A jackpot's games are counted the hall's way: the games since the previous jackpot of the
// day (or since the day's first game), the hit game included. The current dry spell is the
// games played since the day's last jackpot. A chain is a run of jackpots each won in kakuhen
// mode after the one before; a jackpot outside kakuhen mode begins a new chain. The counter
// starts afresh each day, as a hall's does at opening.

#include "machine/game_record.h"

#include <cstdint>
#include <vector>

namespace marovel::history {

struct DayJackpot {
    std::int64_t endedAtMs = 0;
    std::int64_t gamesSince = 0; // games since the previous jackpot, this one included
    JackpotKind kind = JackpotKind::None;
    int chainPlace = 1;       // 1 for the first of its chain
    std::int64_t dayGame = 0; // its place among the day's games, from 1
    bool operator==(const DayJackpot&) const = default;
};

struct DayFigures {
    std::int64_t games = 0;
    std::int64_t jackpots = 0, kakuhenJackpots = 0, normalJackpots = 0, relotteryJackpots = 0;
    std::int64_t drySpell = 0;        // games since the last jackpot
    std::int64_t longestDrySpell = 0; // the most games to a jackpot, or the current spell
    int longestChain = 0;
    std::int64_t points = 0, highestPoints = 0, lowestPoints = 0; // counted from 0 at opening
    // The jackpot rate seen, outside kakuhen mode and in it.
    std::int64_t gamesOutside = 0, jackpotsOutside = 0, gamesInKakuhen = 0, jackpotsInKakuhen = 0;
    std::vector<DayJackpot> jackpotList; // in the order they came
    std::vector<std::int64_t> slump;     // points after each game
    bool folded = false;                 // kept as a day summary, its games no longer one by one
    bool startsInKakuhen = false;        // the day's first game began in kakuhen mode
    bool operator==(const DayFigures&) const = default;
};

// The games between the last `n` jackpots, oldest first.
std::vector<std::int64_t> lastGamesBetween(const DayFigures& figures, std::size_t n = 20);

} // namespace marovel::history
