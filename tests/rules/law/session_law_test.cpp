// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The law of a session's points against exact rationals, closed forms and its own other
// programmes.
#include "rules/chance_band.h"
#include "rules/law/built_in_chain.h"
#include "rules/law/machine_chain.h"
#include "rules/law/session_law.h"
#include "rules/machine_file.h"
#include "rules/theory.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace marovel::rules::testing {
namespace {

using Exact = boost::multiprecision::cpp_rational;

Exact exactOf(const Chance& c) {
    return Exact(c.num, c.den);
}

// Per state, points -> chance, played game by game in exact arithmetic.
using ExactLaw = std::vector<std::map<std::int64_t, Exact>>;

ExactLaw exactStep(const SessionChain& chain, const ExactLaw& now) {
    ExactLaw next(chain.states.size());
    for (std::size_t s = 0; s < chain.states.size(); ++s) {
        const SessionState& st = chain.states[s];
        const Exact j = exactOf(st.jackpot);
        for (const auto& [x, p] : now[s]) {
            next[static_cast<std::size_t>(st.onMiss)][x - st.cost] += (1 - j) * p;
            for (const SessionState::Next& n : st.onJackpot)
                next[static_cast<std::size_t>(n.state)][x - st.cost + st.payout] +=
                    j * exactOf(n.chance) * p;
        }
    }
    return next;
}

// The exact long-run mix of the built-in machine, from its theory.
std::vector<Exact> exactLongRun() {
    const Rational k = theory().kakuhenGames;
    const Exact inside(static_cast<long long>(k.num()), static_cast<long long>(k.den()));
    return {1 - inside, inside};
}

std::map<std::int64_t, Exact> exactPoints(const SessionChain& chain, std::int64_t games,
                                          const std::vector<Exact>& from) {
    ExactLaw law(chain.states.size());
    for (std::size_t s = 0; s < from.size(); ++s)
        law[s][0] = from[s];
    for (std::int64_t g = 0; g < games; ++g)
        law = exactStep(chain, law);
    std::map<std::int64_t, Exact> total;
    for (const auto& m : law)
        for (const auto& [x, p] : m)
            total[x] += p;
    return total;
}

// The chance to fall below -budget within the games, the barrier absorbing, exactly.
Exact exactRuin(const SessionChain& chain, std::int64_t games, const std::vector<Exact>& from,
                std::int64_t budget) {
    ExactLaw law(chain.states.size());
    for (std::size_t s = 0; s < from.size(); ++s)
        law[s][0] = from[s];
    Exact ruined = 0;
    for (std::int64_t g = 0; g < games; ++g) {
        ExactLaw next(chain.states.size());
        for (std::size_t s = 0; s < chain.states.size(); ++s) {
            const SessionState& st = chain.states[s];
            const Exact j = exactOf(st.jackpot);
            for (const auto& [x, p] : law[s]) {
                if (x - st.cost < -budget) {
                    ruined += p;
                    continue;
                }
                next[static_cast<std::size_t>(st.onMiss)][x - st.cost] += (1 - j) * p;
                for (const SessionState::Next& n : st.onJackpot)
                    next[static_cast<std::size_t>(n.state)][x - st.cost + st.payout] +=
                        j * exactOf(n.chance) * p;
            }
        }
        law = std::move(next);
    }
    return ruined;
}

std::vector<double> doubles(const std::vector<Exact>& v) {
    std::vector<double> d;
    for (const Exact& x : v)
        d.push_back(x.convert_to<double>());
    return d;
}

// The largest gap between the law and the exact chances, over every point of its span.
double largestGap(const PointsLaw& law, const std::map<std::int64_t, Exact>& exact) {
    double gap = 0;
    for (std::size_t i = 0; i < law.mass.size(); ++i) {
        const std::int64_t x = law.lowest + static_cast<std::int64_t>(i);
        const auto it = exact.find(x);
        const double want = it == exact.end() ? 0.0 : it->second.convert_to<double>();
        gap = std::max(gap, std::abs(law.mass[i] - want));
    }
    for (const auto& [x, p] : exact) // every exact point lies within the span
        if (x < law.lowest || x >= law.lowest + static_cast<std::int64_t>(law.mass.size()))
            gap = std::max(gap, p.convert_to<double>());
    return gap;
}

// The ruin risk of one budget by a programme forwards over (state, points), the barrier
// absorbing: the other way round from the library's backward programme.
double forwardRuin(const SessionChain& chain, std::int64_t games, const std::vector<double>& from,
                   std::int64_t budget) {
    std::vector<std::map<std::int64_t, double>> mass(chain.states.size());
    for (std::size_t s = 0; s < from.size(); ++s)
        mass[s][0] = from[s];
    double ruined = 0;
    for (std::int64_t g = 0; g < games; ++g) {
        std::vector<std::map<std::int64_t, double>> next(chain.states.size());
        for (std::size_t s = 0; s < chain.states.size(); ++s) {
            const SessionState& st = chain.states[s];
            const double j = st.jackpot.value();
            for (const auto& [x, p] : mass[s]) {
                if (x - st.cost < -budget) {
                    ruined += p;
                    continue;
                }
                next[static_cast<std::size_t>(st.onMiss)][x - st.cost] += (1 - j) * p;
                for (const SessionState::Next& n : st.onJackpot)
                    next[static_cast<std::size_t>(n.state)][x - st.cost + st.payout] +=
                        j * n.chance.value() * p;
            }
        }
        mass = std::move(next);
    }
    return ruined;
}

// The points after 1, 2, ... games by a plain programme forwards in doubles.
std::map<std::int64_t, double> forwardStep(const SessionChain& chain,
                                           std::vector<std::map<std::int64_t, double>>& mass) {
    std::vector<std::map<std::int64_t, double>> next(chain.states.size());
    for (std::size_t s = 0; s < chain.states.size(); ++s) {
        const SessionState& st = chain.states[s];
        const double j = st.jackpot.value();
        for (const auto& [x, p] : mass[s]) {
            next[static_cast<std::size_t>(st.onMiss)][x - st.cost] += (1 - j) * p;
            for (const SessionState::Next& n : st.onJackpot)
                next[static_cast<std::size_t>(n.state)][x - st.cost + st.payout] +=
                    j * n.chance.value() * p;
        }
    }
    mass = std::move(next);
    std::map<std::int64_t, double> total;
    for (const auto& m : mass)
        for (const auto& [x, p] : m)
            total[x] += p;
    return total;
}

// Every chance of the built-in machine's law within 1e-13 of the exact fraction, from the
// machine's start and from its long-run state, up to 60 games.
TEST(SessionLaw, pointsAfterKGamesAreTheExactRationalsUpToRounding) {
    const SessionChain& chain = builtInChain();
    const std::vector<std::pair<const char*, std::vector<Exact>>> starts{
        {"start", {Exact(1), Exact(0)}}, {"long run", exactLongRun()}};
    for (const auto& [name, from] : starts)
        for (const std::int64_t k : {1, 2, 3, 17, 60}) {
            const PointsLaw law = pointsAfter(chain, k, doubles(from));
            EXPECT_LT(largestGap(law, exactPoints(chain, k, from)), 1e-13) << name << ", K = " << k;
        }
}

TEST(SessionLaw, ruinRisksAreTheExactRationalsUpToRounding) {
    const SessionChain& chain = builtInChain();
    const std::vector<std::pair<const char*, std::vector<Exact>>> starts{
        {"start", {Exact(1), Exact(0)}}, {"long run", exactLongRun()}};
    for (const auto& [name, from] : starts) {
        const std::int64_t k = 60;
        const LowestLaw lowest = lowestPoint(chain, k, doubles(from));
        // At the edges of a game's cost, in the middle, and at the deepest reach of 60 games.
        for (const std::int64_t budget : {0, 10, 200, 659}) {
            const double want = exactRuin(chain, k, from, budget).convert_to<double>();
            EXPECT_NEAR(lowest.ruin(budget), want, 1e-13) << name << ", budget " << budget;
            EXPECT_NEAR(forwardRuin(chain, k, doubles(from), budget), want, 1e-13)
                << name << ", budget " << budget;
        }
    }
}

// A one-state machine whose game costs 1 and pays 2 with chance p walks +1 or -1 a game.
SessionChain twoPointWalk(Chance p) {
    SessionChain c;
    c.states.push_back({"walk", 1, p, 2, 0, {{0, {1, 1}}}});
    return c;
}

// After K games the walk stands at 2J - K with J binomial: at 10,000 games the transform
// spans 30,001 points, every one within 1e-13 of the binomial law.
TEST(SessionLaw, aTwoPointWalkEndsBinomially) {
    const std::int64_t k = 10'000;
    const SessionChain walk = twoPointWalk({3, 5});
    const PointsLaw law = pointsAfter(walk, k, walk.startMix());
    const boost::math::binomial_distribution<double> binomial(static_cast<double>(k), 0.6);
    double gap = 0;
    for (std::size_t i = 0; i < law.mass.size(); ++i) {
        const std::int64_t x = law.lowest + static_cast<std::int64_t>(i);
        const double want = (x + k) % 2 != 0 || x < -k || x > k
                                ? 0.0
                                : boost::math::pdf(binomial, static_cast<double>((x + k) / 2));
        gap = std::max(gap, std::abs(law.mass[i] - want));
    }
    EXPECT_LT(gap, 1e-13);
    EXPECT_NEAR(law.mean(), k * 0.2, 1e-9);
    EXPECT_NEAR(law.sd(), std::sqrt(k * (1 - 0.2 * 0.2)), 1e-9);
}

// Gambler's ruin: a walk that goes up with chance p > 1/2 ever reaches -B with chance
// ((1 - p) / p)^B. It falls below -B at the cost of the game begun at -B; 3,000 games leave
// an unreached ruin far below the rounding.
TEST(SessionLaw, aTwoPointWalkIsRuinedAsTheGamblersRuinSays) {
    const SessionChain walk = twoPointWalk({3, 5});
    const std::int64_t k = 3'000;
    const LowestLaw lowest = lowestPoint(walk, k, walk.startMix());
    for (const std::int64_t budget : {0, 1, 2, 5, 20, 60}) {
        const double want = std::pow(2.0 / 3.0, static_cast<double>(budget));
        EXPECT_NEAR(lowest.ruin(budget), want, 1e-12) << "budget " << budget;
        EXPECT_NEAR(forwardRuin(walk, k, walk.startMix(), budget), want, 1e-12) << budget;
    }
    // The smallest budget for 5 %: (2/3)^B <= 0.05 from B = 8 on.
    EXPECT_EQ(lowest.budgetFor(0.05), 8);
    EXPECT_NEAR(lowest.lowestAt(3), std::pow(2.0 / 3.0, 2) - std::pow(2.0 / 3.0, 3), 1e-12);
}

// The built-in machine's long-run law has the theory's mean, and its spread per game tends to
// the theory's asymptotic variance (the start's weight falls as 1/K).
TEST(SessionLaw, theBuiltInLawHasTheTheorysMeanAndSpread) {
    const SessionChain& chain = builtInChain();
    const std::int64_t k = 5'000;
    const PointsLaw law = pointsAfter(chain, k, chain.longRunMix());
    const double g = theory().pointsPerGame.toDouble();
    EXPECT_NEAR(law.mean(), static_cast<double>(k) * g, 1e-6);
    const double perGame = law.sd() * law.sd() / static_cast<double>(k);
    EXPECT_NEAR(perGame / pointsVariancePerGame().toDouble(), 1, 0.01);
    double total = 0;
    for (const double m : law.mass)
        total += m;
    EXPECT_NEAR(total, 1, 1e-12);
}

// Beyond the lengths the rationals reach: every chance of the transform's law against a plain
// programme forwards, game by game up to 171 games, from a game in kakuhen mode.
TEST(SessionLaw, theTransformAgreesWithAPlainProgrammeForwards) {
    const SessionChain& chain = builtInChain();
    std::vector<std::map<std::int64_t, double>> mass(2);
    mass[kChainInside][0] = 1;
    for (std::int64_t k = 1; k <= 171; ++k) {
        const std::map<std::int64_t, double> want = forwardStep(chain, mass);
        if (k % 57 != 0) continue;
        const PointsLaw law = pointsAfter(chain, k, {0.0, 1.0});
        double gap = 0;
        for (std::size_t i = 0; i < law.mass.size(); ++i) {
            const auto it = want.find(law.lowest + static_cast<std::int64_t>(i));
            gap = std::max(gap, std::abs(law.mass[i] - (it == want.end() ? 0.0 : it->second)));
        }
        EXPECT_LT(gap, 1e-13) << "K = " << k;
    }
}

TEST(SessionLaw, quantilesPValuesAndStandingReadTheLaw) {
    const PointsLaw law{-2, {0.25, 0.0, 0.5, 0.25}}; // -2, 0, 1
    EXPECT_EQ(law.quantile(0.25), -2);
    EXPECT_EQ(law.quantile(0.26), 0);
    EXPECT_EQ(law.quantile(0.75), 0);
    EXPECT_EQ(law.quantile(0.99), 1);
    EXPECT_DOUBLE_EQ(law.above(0), 0.25);
    EXPECT_DOUBLE_EQ(law.twoSidedP(-2), 0.5);
    EXPECT_DOUBLE_EQ(law.twoSidedP(0), 1.0);
    EXPECT_DOUBLE_EQ(law.twoSidedP(1), 0.5);
    EXPECT_DOUBLE_EQ(law.standing(0), 0.5);
    EXPECT_DOUBLE_EQ(law.standing(1), 0.875);
}

// Past 20,000 games the counter's band is the normal one; at the switch it goes on from the
// exact one, whichever mode the day began in: the mean path by about one game's mean (a day
// begun in kakuhen mode stays ahead of the long run by the free games of its first spell), and
// each edge within a twentieth of a standard deviation.
TEST(ChanceBand, goesOnFromTheExactLawAtTheSwitchToTheNormalOne) {
    for (const bool inKakuhen : {false, true}) {
        const ChanceBand exact = chanceBand(20'000, inKakuhen),
                         normal = chanceBand(20'001, inKakuhen);
        const double sd = (normal.high() - normal.mean) / 1.959964;
        EXPECT_LT(std::abs(normal.mean - exact.mean), 2.0) << "kakuhen start " << inKakuhen;
        EXPECT_LT(std::abs(exact.low() - normal.low()), 0.05 * sd) << "kakuhen start " << inKakuhen;
        EXPECT_LT(std::abs(exact.high() - normal.high()), 0.05 * sd)
            << "kakuhen start " << inKakuhen;
    }
    // Far beyond it the start still counts: the mean from kakuhen mode stays ahead by the same.
    const double ahead = chanceBand(20'000, true).mean - chanceBand(20'000, false).mean;
    EXPECT_NEAR(chanceBand(1'000'000, true).mean - chanceBand(1'000'000, false).mean, ahead, 1.0);
}

// A machine with ST and jitan small enough for exact arithmetic: 4 ST games, 3 jitan games.
Rules smallStJitan() {
    Rules r = kMarovel;
    r.stGames = 4;
    r.jitanGames = 3;
    return r;
}

std::vector<Exact> evenly(std::size_t n) {
    return std::vector<Exact>(n, Exact(1, static_cast<long long>(n)));
}

// The built-in rules make the built-in chain, state by state.
TEST(MachineChain, theBuiltInRulesMakeTheBuiltInChain) {
    const SessionChain c = chainOf(kMarovel, solve(kMarovel));
    const SessionChain& b = builtInChain();
    ASSERT_EQ(c.states.size(), b.states.size());
    EXPECT_EQ(c.start, b.start);
    for (std::size_t s = 0; s < c.states.size(); ++s) {
        const SessionState &x = c.states[s], &y = b.states[s];
        EXPECT_EQ(x.cost, y.cost);
        EXPECT_EQ(x.payout, y.payout);
        EXPECT_EQ(x.onMiss, y.onMiss);
        EXPECT_EQ(x.jackpot.num * y.jackpot.den, y.jackpot.num * x.jackpot.den);
        ASSERT_EQ(x.onJackpot.size(), y.onJackpot.size());
        for (std::size_t i = 0; i < x.onJackpot.size(); ++i) {
            EXPECT_EQ(x.onJackpot[i].state, y.onJackpot[i].state);
            EXPECT_EQ(x.onJackpot[i].chance.num * y.onJackpot[i].chance.den,
                      y.onJackpot[i].chance.num * x.onJackpot[i].chance.den);
        }
        EXPECT_DOUBLE_EQ(x.meanMs, y.meanMs);
    }
}

// Each shipped machine's chain holds its theory: the long run's shares of kakuhen mode and of
// jitan, and the points per game; and an ST's first game brings a jackpot before kakuhen mode
// ends with the theory's chance.
TEST(MachineChain, eachShippedMachinesChainHoldsItsTheory) {
    for (const char* file : {"marovel.toml", "st-163.toml", "loop-jitan-100.toml", "sweet-99.toml",
                             "marovel-450.toml"}) {
        const MachineFile m = readMachineFile(std::string(MAROVEL_MACHINES_DIR) + "/" + file);
        const Theory t = solve(m.rules);
        const SessionChain c = chainOf(m.rules, t);
        ASSERT_EQ(c.problem(), "") << file;
        const ChainPlaces at = placesOf(m.rules);
        const std::vector<double> pi = c.longRunMix();
        double kakuhen = 0, jitan = 0, points = 0;
        for (std::size_t s = 0; s < pi.size(); ++s) {
            const auto state = static_cast<int>(s);
            if (at.inKakuhen(state))
                kakuhen += pi[s];
            else if (state != at.outside)
                jitan += pi[s];
            const SessionState& st = c.states[s];
            points += pi[s] * (st.jackpot.value() * static_cast<double>(st.payout) -
                               static_cast<double>(st.cost));
        }
        EXPECT_NEAR(kakuhen, t.kakuhenGames.toDouble(), 1e-12) << file;
        EXPECT_NEAR(jitan, t.jitanGames.toDouble(), 1e-12) << file;
        EXPECT_NEAR(points, t.pointsPerGame.toDouble(), 1e-10) << file;
        // From kakuhen mode's first game, the ST's games: a jackpot in one of them or none.
        if (m.rules.stGames > 0) {
            std::vector<double> mix(c.states.size(), 0.0);
            mix[static_cast<std::size_t>(at.kakuhenTop)] = 1;
            const std::vector<double> after = c.mixAfter(mix, m.rules.stGames);
            EXPECT_NEAR(after[static_cast<std::size_t>(at.outside)], 1 - t.stContinues.toDouble(),
                        1e-12)
                << file;
        }
    }
}

// The law of a chain with ST and jitan games, through its runs of states, against exact
// rationals: from the start, from every state at once (the start deep in each run), up to 60
// games, past every run's end.
TEST(MachineChain, theLawOfAnStAndJitanChainIsTheExactRationalsUpToRounding) {
    const Rules r = smallStJitan();
    const SessionChain c = chainOf(r, solve(r));
    ASSERT_EQ(c.states.size(), 8u);
    std::vector<Exact> start(c.states.size(), Exact(0));
    start[0] = 1;
    for (const auto& [name, from] : std::vector<std::pair<const char*, std::vector<Exact>>>{
             {"start", start}, {"every state", evenly(8)}})
        for (const std::int64_t k : {1, 2, 5, 17, 60}) {
            const PointsLaw law = pointsAfter(c, k, doubles(from));
            EXPECT_LT(largestGap(law, exactPoints(c, k, from)), 1e-13) << name << ", K = " << k;
        }
}

// The same for the shipped ST machine's 164 states, from its ST's last two games, which hand
// the next games outside kakuhen mode.
TEST(MachineChain, theShippedStMachinesLawIsTheExactRationalsUpToRounding) {
    const MachineFile m = readMachineFile(std::string(MAROVEL_MACHINES_DIR) + "/st-163.toml");
    const SessionChain c = chainOf(m.rules, solve(m.rules));
    const ChainPlaces at = placesOf(m.rules);
    std::vector<Exact> from(c.states.size(), Exact(0));
    from[static_cast<std::size_t>(at.kakuhenLast)] = Exact(1, 2);
    from[static_cast<std::size_t>(at.kakuhenLast + 1)] = Exact(1, 2);
    for (const std::int64_t k : {3, 40}) {
        const PointsLaw law = pointsAfter(c, k, doubles(from));
        EXPECT_LT(largestGap(law, exactPoints(c, k, from)), 1e-13) << "K = " << k;
    }
}

// Beyond the rationals: the runs' law against a plain programme forwards, 150 games of the
// shipped sweet machine (30 jitan games) from its long run, every chance within 1e-13.
TEST(MachineChain, theRunsLawAgreesWithAPlainProgrammeForwards) {
    const MachineFile m = readMachineFile(std::string(MAROVEL_MACHINES_DIR) + "/sweet-99.toml");
    const SessionChain c = chainOf(m.rules, solve(m.rules));
    const std::vector<double> from = c.longRunMix();
    std::vector<std::map<std::int64_t, double>> mass(c.states.size());
    for (std::size_t s = 0; s < from.size(); ++s)
        mass[s][0] = from[s];
    std::map<std::int64_t, double> want;
    for (int g = 0; g < 150; ++g)
        want = forwardStep(c, mass);
    const PointsLaw law = pointsAfter(c, 150, from);
    double gap = 0;
    for (std::size_t i = 0; i < law.mass.size(); ++i) {
        const auto it = want.find(law.lowest + static_cast<std::int64_t>(i));
        gap = std::max(gap, std::abs(law.mass[i] - (it == want.end() ? 0.0 : it->second)));
    }
    EXPECT_LT(gap, 1e-13);
}

// The counter's band of a machine file's day is that machine's law, from outside kakuhen mode
// or from kakuhen mode's first game; asking for another machine in between changes nothing
// (the kept bands are the machine's own).
TEST(ChanceBand, aMachineFilesBandIsItsOwnLaw) {
    const MachineFile m = readMachineFile(std::string(MAROVEL_MACHINES_DIR) + "/st-163.toml");
    const SessionChain c = chainOf(m.rules, solve(m.rules));
    const ChainPlaces at = placesOf(m.rules);
    const ChanceBand builtIn = chanceBand(kMarovel, 300);
    for (const bool inKakuhen : {false, true}) {
        std::vector<double> from(c.states.size(), 0.0);
        from[static_cast<std::size_t>(inKakuhen ? at.kakuhenTop : at.outside)] = 1;
        const PointsLaw law = pointsAfter(c, 300, from);
        const ChanceBand band = chanceBand(m.rules, 300, inKakuhen);
        EXPECT_EQ(band.low(), static_cast<double>(law.quantile(0.025))) << inKakuhen;
        EXPECT_EQ(band.high(), static_cast<double>(law.quantile(0.975))) << inKakuhen;
        EXPECT_NEAR(band.mean, law.mean(), 1e-6) << inKakuhen;
        const ChanceReading r = readChance(m.rules, 300, 2000, inKakuhen);
        EXPECT_DOUBLE_EQ(r.p, law.twoSidedP(2000)) << inKakuhen;
        EXPECT_DOUBLE_EQ(r.standing, law.standing(2000)) << inKakuhen;
        const ChanceBand again = chanceBand(kMarovel, 300);
        EXPECT_EQ(again.low(), builtIn.low());
        EXPECT_EQ(again.high(), builtIn.high());
    }
    EXPECT_NE(chanceBand(m.rules, 300).low(), builtIn.low());
}

// The counter asks for the band of a day's first game (length 0) and of days past the exact
// lengths too: a change of machine seen by such a call still drops the other machine's bands.
TEST(ChanceBand, aChangeOfMachineSeenByAnyCallDropsTheOtherMachinesBands) {
    Rules rich = kMarovel;
    rich.payout = 450;
    const ChanceBand built = chanceBand(kMarovel, 8), own = chanceBand(rich, 8);
    ASSERT_NE(built.high(), own.high());
    for (const std::int64_t first : {std::int64_t{0}, std::int64_t{30'000}}) {
        chanceBand(kMarovel, 8);
        chanceBand(rich, first);
        EXPECT_EQ(chanceBand(rich, 8).high(), own.high()) << first;
        readChance(kMarovel, first, 0);
        EXPECT_EQ(chanceBand(kMarovel, 8).high(), built.high()) << first;
    }
}

TEST(SessionChain, aMalformedChainIsRefusedWithWhatIsWrong) {
    const SessionChain good = twoPointWalk({1, 2});
    EXPECT_EQ(good.problem(), "");
    struct Case {
        const char* what;
        void (*spoil)(SessionChain&);
    };
    const Case cases[] = {
        {"no states", [](SessionChain& c) { c.states.clear(); }},
        {"start", [](SessionChain& c) { c.start = 3; }},
        {"negative", [](SessionChain& c) { c.states[0].cost = -1; }},
        {"not a chance",
         [](SessionChain& c) {
             c.states[0].jackpot = {3, 2};
         }},
        {"miss state", [](SessionChain& c) { c.states[0].onMiss = 1; }},
        {"no state follows", [](SessionChain& c) { c.states[0].onJackpot.clear(); }},
        {"do not sum",
         [](SessionChain& c) {
             c.states[0].onJackpot[0].chance = {2, 3};
         }},
    };
    for (const Case& k : cases) {
        SessionChain c = good;
        k.spoil(c);
        EXPECT_NE(c.problem().find(k.what), std::string::npos) << k.what << ": " << c.problem();
        EXPECT_THROW(pointsAfter(c, 3, std::vector<double>(c.states.size(), 0.0)),
                     std::invalid_argument);
    }
}

} // namespace
} // namespace marovel::rules::testing
