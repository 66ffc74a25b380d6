// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What chance allows a day's points: the exact law of the points over the games played, from
// the mode of the day's first game, and where the day's points fall in it.

#include <cstdint>

namespace marovel {

struct Rules;

// After `games` games: the mean points and the band that holds 95 % of days of that length,
// from the law's 2.5 % quantile to its 97.5 % quantile.
struct ChanceBand {
    double mean = 0, lowEdge = 0, highEdge = 0;
    double low() const { return lowEdge; }
    double high() const { return highEdge; }
};
// Of the played machine, and of the machine of `rules`. A day begun in kakuhen mode is taken
// from kakuhen mode's first game (with ST: all its ST games left); a day's first game in jitan
// as one outside kakuhen mode.
ChanceBand chanceBand(std::int64_t games, bool startsInKakuhen = false);
ChanceBand chanceBand(const Rules& rules, std::int64_t games, bool startsInKakuhen = false);

// Where `points` after `games` games lie: within the band, above or below it, with the exact
// two-sided chance of a day at least as far out on its side, and the share of days of that
// length the day did better than (ties counted half).
struct ChanceReading {
    enum class Side { Within, Above, Below } side = Side::Within;
    double p = 1;
    double standing = 0.5;
};
ChanceReading readChance(std::int64_t games, std::int64_t points, bool startsInKakuhen = false);
ChanceReading readChance(const Rules& rules, std::int64_t games, std::int64_t points,
                         bool startsInKakuhen = false);

} // namespace marovel
