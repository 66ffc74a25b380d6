// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What chance allows a day's points: the machine's mean path and its spread over the games
// played, from the rules (rules/theory.h), and where the day's points fall against them.

#include <cstdint>

namespace marovel {

// After `games` games: the mean points the rules give, and the half-width of the band, two
// standard deviations of the points over that many games.
struct ChanceBand {
    double mean = 0, halfWidth = 0;
    double low() const { return mean - halfWidth; }
    double high() const { return mean + halfWidth; }
};
ChanceBand chanceBand(std::int64_t games);

// Where `points` after `games` games lie: within the band, above or below it, with the
// standard score and the two-sided chance of a day at least as far from the mean.
struct ChanceReading {
    enum class Side { Within, Above, Below } side = Side::Within;
    double z = 0;
    double p = 1;
};
ChanceReading readChance(std::int64_t games, std::int64_t points);

} // namespace marovel
