// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A day's points are a skewed sum: 11 a game outside kakuhen mode, 370 a jackpot, jackpots
// clustered by kakuhen mode. So the band is the law itself, not a normal one around the mean:
// its quantiles, exact up to the rounding of doubles, for every number of games the graph
// draws. A day's first game may already be in kakuhen mode (the machine went on from the day
// before), and the law starts there.
//
// The graph asks for the same lengths again at every refresh while a day grows; the laws are
// kept, a few thousand bands at most, so a refresh works out only the lengths that are new.
// Beyond 20,000 games (a day at Max) the law is not worked out, a tenth of a second a length,
// and the band is the normal one of the long-run spread around the exact mean from the day's
// first mode: there the law's skew has fallen to where its quantiles lie within a few
// hundredths of a standard deviation of the normal ones.
#include "rules/chance_band.h"

#include "rules/law/built_in_chain.h"
#include "rules/law/session_law.h"
#include "rules/theory.h"

#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace marovel {
namespace {

constexpr std::int64_t kExactGames = 20'000;
constexpr std::size_t kKept = 4096;

std::vector<double> startOf(bool inKakuhen) {
    std::vector<double> v(2, 0.0);
    v[inKakuhen ? rules::kChainInside : rules::kChainOutside] = 1;
    return v;
}

// The law of one length, kept while it is the last one asked for.
const rules::PointsLaw& lawOf(std::int64_t games, bool inKakuhen) {
    static std::pair<std::int64_t, bool> key{-1, false};
    static rules::PointsLaw law;
    if (key != std::pair{games, inKakuhen}) {
        law = rules::pointsAfter(rules::builtInChain(), games, startOf(inKakuhen));
        key = {games, inKakuhen};
    }
    return law;
}

// The exact mean points of `games` games from the day's first mode: a game's mean in each mode
// weighed by the chance of that mode, game by game until the mix stands still to the last
// digit (a few hundred games), then the long run's. A day begun in kakuhen mode is ahead of the
// long run by the free games its spell still holds, some 600 points, and stays so.
double meanFrom(std::int64_t games, bool inKakuhen) {
    const rules::SessionChain& chain = rules::builtInChain();
    const auto perGame = [&chain](const std::vector<double>& mix) {
        double m = 0;
        for (std::size_t s = 0; s < mix.size(); ++s) {
            const rules::SessionState& st = chain.states[s];
            m += mix[s] * (st.jackpot.value() * static_cast<double>(st.payout) -
                           static_cast<double>(st.cost));
        }
        return m;
    };
    std::vector<double> mix = startOf(inKakuhen);
    double total = 0;
    for (std::int64_t g = 0; g < games; ++g) {
        std::vector<double> next = chain.mixAfter(mix, 1);
        total += perGame(mix);
        if (next == mix) return total + perGame(mix) * static_cast<double>(games - g - 1);
        mix = std::move(next);
    }
    return total;
}

ChanceBand normalBand(std::int64_t games, bool startsInKakuhen) {
    const auto n = static_cast<double>(games);
    const double mean = meanFrom(games, startsInKakuhen);
    const double half = 1.959964 * std::sqrt(n * pointsVariancePerGame().toDouble());
    return {mean, mean - half, mean + half};
}

// The kept laws and bands are one store: whichever thread asks, one at a time.
std::mutex& keeping() {
    static std::mutex m;
    return m;
}

ChanceBand bandOf(std::int64_t games, bool startsInKakuhen) {
    if (games <= 0) return {};
    if (games > kExactGames) return normalBand(games, startsInKakuhen);
    static std::map<std::pair<std::int64_t, bool>, ChanceBand> kept;
    const std::pair key{games, startsInKakuhen};
    if (const auto it = kept.find(key); it != kept.end()) return it->second;
    const rules::PointsLaw& law = lawOf(games, startsInKakuhen);
    const ChanceBand band{law.mean(), static_cast<double>(law.quantile(0.025)),
                          static_cast<double>(law.quantile(0.975))};
    if (kept.size() >= kKept) kept.clear();
    kept.emplace(key, band);
    return band;
}

} // namespace

ChanceBand chanceBand(std::int64_t games, bool startsInKakuhen) {
    const std::lock_guard lock(keeping());
    return bandOf(games, startsInKakuhen);
}

ChanceReading readChance(std::int64_t games, std::int64_t points, bool startsInKakuhen) {
    if (games <= 0) return {};
    const std::lock_guard lock(keeping());
    const ChanceBand band = bandOf(games, startsInKakuhen);
    ChanceReading r;
    const auto x = static_cast<double>(points);
    r.side = x > band.high()  ? ChanceReading::Side::Above
             : x < band.low() ? ChanceReading::Side::Below
                              : ChanceReading::Side::Within;
    if (games > kExactGames) {
        const double sd = (band.high() - band.mean) / 1.959964;
        const double z = (x - band.mean) / sd;
        r.p = std::erfc(std::abs(z) / std::sqrt(2.0));
        r.standing = 0.5 * std::erfc(-z / std::sqrt(2.0));
        return r;
    }
    const rules::PointsLaw& law = lawOf(games, startsInKakuhen);
    r.p = law.twoSidedP(points);
    r.standing = law.standing(points);
    return r;
}

} // namespace marovel
