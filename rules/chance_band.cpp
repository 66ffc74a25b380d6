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
// (beyond 2,000 games for a machine with ST or jitan, whose law takes ten times as long) and
// the band is the normal one of the long-run spread around the exact mean from the day's
// first mode: there the law's skew has fallen to where its quantiles lie within a few
// hundredths of a standard deviation of the normal ones.
#include "rules/chance_band.h"

#include "rules/law/built_in_chain.h"
#include "rules/law/machine_chain.h"
#include "rules/law/session_law.h"
#include "rules/machine_file.h"
#include "rules/theory.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace marovel {
namespace {

constexpr std::int64_t kExactGames = 20'000, kExactGamesOfRuns = 2'000;
constexpr std::size_t kKept = 4096;

// The machine whose bands are kept: its rules (without the label texts, which the law does not
// read and which live in the machine's own storage), its chain, its spread per game and what
// was worked out for it. A machine other than the last one asked for drops all of that.
struct Kept {
    Rules rules;
    const rules::SessionChain* chain = nullptr;
    std::unique_ptr<const rules::SessionChain> own;
    double variance = 0;
    int kakuhenTop = 1;
    std::int64_t exactGames = kExactGames;
    // What was worked out for this machine: its bands by length and first mode, and the law of
    // the last length asked for. They go with the machine, whichever call saw it change.
    std::map<std::pair<std::int64_t, bool>, ChanceBand> bands;
    std::pair<std::int64_t, bool> lawKey{-1, false};
    rules::PointsLaw law;
};

Rules lawOnly(const Rules& r) {
    Rules out = r;
    out.labels = {};
    return out;
}

Kept& machineOf(const Rules& rules) {
    static std::optional<Kept> kept;
    const Rules key = lawOnly(rules);
    if (kept && kept->rules == key) return *kept;
    kept.emplace();
    kept->rules = key;
    if (key == lawOnly(kMarovel)) {
        kept->chain = &rules::builtInChain();
        kept->variance = pointsVariancePerGame().toDouble();
    } else {
        const Theory t = solve(rules);
        kept->own = std::make_unique<const rules::SessionChain>(rules::chainOf(rules, t));
        kept->chain = kept->own.get();
        kept->variance = t.pointsVariance.toDouble();
    }
    kept->kakuhenTop = rules::placesOf(rules).kakuhenTop;
    if (kept->chain->states.size() > 2) kept->exactGames = kExactGamesOfRuns;
    return *kept;
}

std::vector<double> startOf(const Kept& m, bool inKakuhen) {
    std::vector<double> v(m.chain->states.size(), 0.0);
    v[static_cast<std::size_t>(inKakuhen ? m.kakuhenTop : m.chain->start)] = 1;
    return v;
}

// The law of one length, kept while it is the last one asked for.
const rules::PointsLaw& lawOf(Kept& m, std::int64_t games, bool inKakuhen) {
    if (m.lawKey != std::pair{games, inKakuhen}) {
        m.law = rules::pointsAfter(*m.chain, games, startOf(m, inKakuhen));
        m.lawKey = {games, inKakuhen};
    }
    return m.law;
}

// The exact mean points of `games` games from the day's first mode: a game's mean in each mode
// weighed by the chance of that mode, game by game until the mix stands still to the last
// digit (a few hundred games), then the long run's. A day begun in kakuhen mode is ahead of the
// long run by the free games its spell still holds, some 600 points, and stays so.
double meanFrom(const Kept& m, std::int64_t games, bool inKakuhen) {
    const rules::SessionChain& chain = *m.chain;
    const auto perGame = [&chain](const std::vector<double>& mix) {
        double mean = 0;
        for (std::size_t s = 0; s < mix.size(); ++s) {
            const rules::SessionState& st = chain.states[s];
            mean += mix[s] * (st.jackpot.value() * static_cast<double>(st.payout) -
                              static_cast<double>(st.cost));
        }
        return mean;
    };
    std::vector<double> mix = startOf(m, inKakuhen);
    double total = 0;
    for (std::int64_t g = 0; g < games; ++g) {
        std::vector<double> next = chain.mixAfter(mix, 1);
        total += perGame(mix);
        if (next == mix) return total + perGame(mix) * static_cast<double>(games - g - 1);
        mix = std::move(next);
    }
    return total;
}

ChanceBand normalBand(const Kept& m, std::int64_t games, bool startsInKakuhen) {
    const auto n = static_cast<double>(games);
    const double mean = meanFrom(m, games, startsInKakuhen);
    const double half = 1.959964 * std::sqrt(n * m.variance);
    return {mean, mean - half, mean + half};
}

// The kept laws and bands are one store: whichever thread asks, one at a time.
std::mutex& keeping() {
    static std::mutex m;
    return m;
}

ChanceBand bandOf(Kept& m, std::int64_t games, bool startsInKakuhen) {
    if (games <= 0) return {};
    if (games > m.exactGames) return normalBand(m, games, startsInKakuhen);
    auto& kept = m.bands;
    const std::pair key{games, startsInKakuhen};
    if (const auto it = kept.find(key); it != kept.end()) return it->second;
    const rules::PointsLaw& law = lawOf(m, games, startsInKakuhen);
    const ChanceBand band{law.mean(), static_cast<double>(law.quantile(0.025)),
                          static_cast<double>(law.quantile(0.975))};
    if (kept.size() >= kKept) kept.clear();
    kept.emplace(key, band);
    return band;
}

} // namespace

ChanceBand chanceBand(std::int64_t games, bool startsInKakuhen) {
    return chanceBand(playedRules(), games, startsInKakuhen);
}

ChanceBand chanceBand(const Rules& rules, std::int64_t games, bool startsInKakuhen) {
    const std::lock_guard lock(keeping());
    return bandOf(machineOf(rules), games, startsInKakuhen);
}

ChanceReading readChance(std::int64_t games, std::int64_t points, bool startsInKakuhen) {
    return readChance(playedRules(), games, points, startsInKakuhen);
}

ChanceReading readChance(const Rules& rules, std::int64_t games, std::int64_t points,
                         bool startsInKakuhen) {
    if (games <= 0) return {};
    const std::lock_guard lock(keeping());
    Kept& m = machineOf(rules);
    const ChanceBand band = bandOf(m, games, startsInKakuhen);
    ChanceReading r;
    const auto x = static_cast<double>(points);
    r.side = x > band.high()  ? ChanceReading::Side::Above
             : x < band.low() ? ChanceReading::Side::Below
                              : ChanceReading::Side::Within;
    if (games > m.exactGames) {
        const double sd = (band.high() - band.mean) / 1.959964;
        const double z = (x - band.mean) / sd;
        r.p = std::erfc(std::abs(z) / std::sqrt(2.0));
        r.standing = 0.5 * std::erfc(-z / std::sqrt(2.0));
        return r;
    }
    const rules::PointsLaw& law = lawOf(m, games, startsInKakuhen);
    r.p = law.twoSidedP(points);
    r.standing = law.standing(points);
    return r;
}

} // namespace marovel
