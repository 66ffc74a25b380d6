// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The points of n games have the mean n g and, as n grows, the variance n sigma^2, where sigma^2
// counts that kakuhen mode carries from game to game (pointsVariancePerGame). The band is the
// mean path plus and minus two standard deviations; a day outside it is one that chance gives
// less than about one time in twenty, by the normal approximation to the points' sum.
#include "rules/chance_band.h"

#include "rules/theory.h"

#include <cmath>

namespace marovel {
namespace {

struct PerGame {
    double mean, variance;
};

const PerGame& perGame() {
    static const PerGame g{theory().pointsPerGame.toDouble(), theory().pointsVariance.toDouble()};
    return g;
}

} // namespace

ChanceBand chanceBand(std::int64_t games) {
    if (games <= 0) return {};
    const auto n = static_cast<double>(games);
    return {n * perGame().mean, 2 * std::sqrt(n * perGame().variance)};
}

ChanceReading readChance(std::int64_t games, std::int64_t points) {
    if (games <= 0) return {};
    const ChanceBand band = chanceBand(games);
    ChanceReading r;
    r.z = (static_cast<double>(points) - band.mean) / (band.halfWidth / 2);
    r.p = std::erfc(std::abs(r.z) / std::sqrt(2.0));
    r.side = r.z > 2    ? ChanceReading::Side::Above
             : r.z < -2 ? ChanceReading::Side::Below
                        : ChanceReading::Side::Within;
    return r;
}

} // namespace marovel
