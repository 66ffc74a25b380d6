// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The theoretical figures, exact, and the game lengths they rest on against the machine.
#include "machine/game_recorder.h"
#include "machine/machine.h"
#include "rules/theory.h"
#include "sim/run/simulation.h"
#include "sim/stats/statistics.h"
#include "tests/support/played_games.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

namespace marovel {
// Failures show the fraction.
void PrintTo(const Rational& r, std::ostream* os) {
    *os << r.str();
}
} // namespace marovel

namespace marovel::sim::testing {
namespace {

TEST(Theory, perGameOddsFollowFromTheDraws) {
    const Theory& t = theory();
    const ModeTheory& out = t.mode[kOutside];
    const ModeTheory& in = t.mode[kInside];
    EXPECT_EQ(out.reach, Rational(25, 168));
    EXPECT_EQ(in.reach, Rational(8, 21));
    EXPECT_EQ(out.hit, Rational(1, 9));
    EXPECT_EQ(in.hit, Rational(1, 3));
    EXPECT_EQ(out.jackpot, Rational(25, 1512));
    EXPECT_EQ(in.jackpot, Rational(8, 63));
    EXPECT_NEAR(1 / out.jackpot.toDouble(), 60.48, 1e-9);
    EXPECT_NEAR(1 / in.jackpot.toDouble(), 7.875, 1e-9);
}

TEST(Theory, reachActionsSplitTwentyDrawsOnEachSide) {
    const ModeTheory& out = theory().mode[kOutside];
    // Hit side 1, 1, 4, 2, 8, 4 of 20, times 1/9; miss side 12, 6, 2 of 20, times 8/9.
    const std::array<Rational, kActions> expected{
        Rational(1, 180), Rational(1, 180), Rational(1, 45), Rational(1, 90), Rational(2, 45),
        Rational(1, 45),  Rational(8, 15),  Rational(4, 15), Rational(4, 45)};
    for (int a = 0; a < kActions; ++a)
        EXPECT_EQ(out.action[static_cast<std::size_t>(a)], expected[static_cast<std::size_t>(a)])
            << a;
    // A reach shown as normal hits 1 time in 49 (13 in kakuhen mode), a super reach 1 in 9
    // (1 in 3), a notice super reach 3 in 7 (3 in 4).
    EXPECT_EQ(out.shownHit[0], Rational(1, 49));
    EXPECT_EQ(out.shownHit[1], Rational(1, 9));
    EXPECT_EQ(out.shownHit[2], Rational(3, 7));
    const ModeTheory& in = theory().mode[kInside];
    EXPECT_EQ(in.shownHit[0], Rational(1, 13));
    EXPECT_EQ(in.shownHit[1], Rational(1, 3));
    EXPECT_EQ(in.shownHit[2], Rational(3, 4));
}

TEST(Theory, jackpotKindsKakuhenSpellsAndStreaks) {
    const Theory& t = theory();
    EXPECT_EQ(t.kind[0], Rational(25, 70));
    EXPECT_EQ(t.kind[1], Rational(9, 70));
    EXPECT_EQ(t.kind[2], Rational(36, 70));
    EXPECT_EQ(t.streakContinues, Rational(34, 70)); // the label's 48.6/100
    EXPECT_EQ(t.gamesPerSpell, Rational(70, 36) * Rational(63, 8));
    EXPECT_EQ(t.meanStreak, Rational(35, 18));
    EXPECT_EQ(t.streakShare(1), Rational(36, 70));
    EXPECT_EQ(t.streakShare(3), Rational(34, 70) * Rational(34, 70) * Rational(36, 70));
    Rational sum = 0;
    for (int k = 1; k < 10; ++k)
        sum += t.streakShare(k);
    EXPECT_EQ(sum + t.streakAtLeast(10), Rational(1));
    // Stationary share of kakuhen games: a / (a + b), a = 25/1512 * 34/70, b = 8/63 * 36/70.
    const Rational a = Rational(25, 1512) * Rational(34, 70),
                   b = Rational(8, 63) * Rational(36, 70);
    EXPECT_EQ(t.kakuhenGames, a / (a + b));
    EXPECT_EQ(t.pointsPerGame,
              Rational(-11) * (Rational(1) - t.kakuhenGames) + Rational(370) * t.jackpotPerGame);
}

TEST(Theory, gameLengthsWithoutReachAndTheirBounds) {
    EXPECT_EQ(gameLengthMs(kOutside, -1, 0, 0, false), 4000);
    EXPECT_EQ(gameLengthMs(kInside, -1, 0, 0, false), 2400);
    // A normal reach miss whose target shows at the first poll, and one 13 steps away.
    const int shownFirst = (0 + 171) % 14;
    EXPECT_EQ(gameLengthMs(kOutside, static_cast<int>(Action::NormalMiss), 0, shownFirst, false),
              3002 + 5001);
    EXPECT_EQ(gameLengthMs(kOutside, static_cast<int>(Action::NormalMiss), 0,
                           (shownFirst + 13) % 14, false),
              3002 + 11500);
    EXPECT_EQ(
        gameLengthMs(kInside, static_cast<int>(Action::SuperRevival), 5, (5 + 128) % 14, true),
        1702 + 5001 + 2000 + 10100);
    const Theory& t = theory();
    EXPECT_GT(t.mode[kOutside].meanCycleMs.toDouble(), 5500);
    EXPECT_GT(t.mode[kInside].meanCycleMs.toDouble(), 3900);
}

// Every game of a seeded run lasts exactly what the rules give for its centre counter at the
// start (set by the game before) and the symbol its first stop wanted, and the next game starts
// 1500 ms after it ends: the building blocks of the mean game length.
class Lengths final : public GameSink {
  public:
    explicit Lengths(const Rules& rules = kMarovel) : rules_(rules) {}
    void gameEnded(const GameRecord& g) override {
        // The centre counter: 0 at first, then the centre stop's symbol, a jackpot's left
        // symbol (moved on by a re-lottery spin's steps), or one past the symbol a miss stopped
        // on.
        const GameRecord* before = previous_ ? &*previous_ : nullptr;
        const int spun = (rules_.stages.relotteryEnd - 1) / rules_.stages.relotteryStep;
        const int c = !before                                     ? 0
                      : before->reach == ReachAction::None        ? before->reels[1]
                      : before->jackpot == JackpotKind::Relottery ? (before->left + spun) % 14
                      : before->jackpot != JackpotKind::None      ? before->left
                                                                  : (before->reels[1] + 1) % 14;
        check(g, c);
        if (before) {
            EXPECT_EQ(g.startMs - before->endMs, rules_.stages.nextGame) << "game " << g.game;
        }
        previous_ = g;
    }
    int games = 0, reaches = 0;

  private:
    void check(const GameRecord& g, int c) {
        ++games;
        const int mode = g.kakuhen ? kInside : kOutside;
        const Ms length = g.endMs - g.startMs;
        if (g.reach == ReachAction::None) {
            EXPECT_EQ(length, gameLengthMs(rules_, mode, -1, c, 0, false)) << "game " << g.game;
            return;
        }
        ++reaches;
        const int action = actionIndex(g);
        const auto a = static_cast<Action>(action);
        // What the first stop wanted: the left symbol, the miss's stop, one of the two near
        // misses beside the left symbol, or any symbol for the normal revival's free target.
        std::vector<int> wanted;
        if (a == Action::NormalRevival) {
            for (int s = 0; s < 14; ++s)
                wanted.push_back(s);
        } else if (a == Action::SuperRevival || a == Action::NoticeSuperRevival) {
            for (const int o : rules_.nearMissOffsets)
                wanted.push_back(std::abs(g.left + o) % 14);
        } else if (isHit(a)) {
            wanted = {g.left};
        } else {
            wanted = {g.reels[1]};
        }
        bool fits = false;
        for (int w : wanted)
            fits = fits || gameLengthMs(rules_, mode, action, c, w,
                                        g.jackpot == JackpotKind::Relottery) == length;
        EXPECT_TRUE(fits) << "game " << g.game << " lasted " << length << " ms";
    }
    const Rules& rules_;
    std::optional<GameRecord> previous_;
};

TEST(Theory, everyGameLastsWhatTheRulesGiveForItsStopPosition) {
    for (std::uint64_t seed : {4u, 5u}) {
        SeededSource draws(seed);
        Machine m(draws);
        m.setSkipIdlePolls(true);
        Lengths lengths;
        marovel::testing::playGames(m, lengths, 400);
        EXPECT_EQ(lengths.games, 400);
        EXPECT_GT(lengths.reaches, 50);
    }
}

// Another table's timing, with intervals that are no multiples of one another, is what its
// machine plays too.
constexpr Rules kOtherTiming = [] {
    Rules r = kMarovel;
    r.mode[kOutside].stops = {1700, 900, 800};
    r.mode[kInside].stops = {1100, 650, 500};
    r.mode[kOutside].forcedReach = {4, 0, 1}; // reaches often, to see many of them
    r.nearMissOffsets = {3, -2};
    r.stages.nextGame = 1300;
    r.stages.spinStep = 35;
    r.stages.slowSpin = 450;
    r.stages.opening = 1900;
    r.stages.wait = 3100;
    r.stages.restart = 900;
    r.stages.landing = 1100;
    r.stages.relotteryStart = 1200;
    r.stages.relotteryEnd = 1300;
    r.stages.relotteryStep = 90;
    r.stages.displayStart = 1400;
    r.stages.display = 5000;
    return r;
}();

TEST(Theory, everyGameOfAnotherTableLastsWhatItsRulesGive) {
    for (std::uint64_t seed : {6u, 7u}) {
        SeededSource draws(seed);
        Machine m(draws, kOtherTiming);
        m.setSkipIdlePolls(true);
        Lengths lengths(kOtherTiming);
        marovel::testing::playGames(m, lengths, 400);
        EXPECT_EQ(lengths.games, 400);
        EXPECT_GT(lengths.reaches, 100);
    }
}

// The mean game cycles, games and points per hour, worked out a second way: every game from
// every state (mode, centre counter c) of the machine at a game start, enumerated draw by draw
// with its left symbol, its first stop's symbol and its jackpot kind jointly (where the theory
// takes the stop symbols' distributions over all left symbols), gives the chain of game-start
// states, its stationary shares and the mean length and points a game.
struct Outcome {
    Rational p;
    int length; // ms from the game's start to its end
    int mode;   // at the next game's start
    int c;      // the centre counter at the next game's start
    int points;
};

bool kakuhenSymbol(int s) {
    return kMarovel.kakuhenSymbols.contains(s);
}

std::vector<Outcome> gamesFrom(int mode, int c) {
    std::vector<Outcome> out;
    // The table's draws, each read as one winning value of its size.
    const ModeRules& rules = kMarovel.mode[static_cast<std::size_t>(mode)];
    EXPECT_EQ(rules.forcedReach.count, 1);
    EXPECT_EQ(rules.reachHit.count, 1);
    const Rational forced(1, rules.forcedReach.size);
    const Rational reach = forced + (Rational(1) - forced) * Rational(1, 14);
    const Rational hit(1, rules.reachHit.size);
    const int cost = -static_cast<int>(rules.cost);
    for (int stop = 0; stop < 14; ++stop) // no reach: the centre stop is a free Draw(14)
        out.push_back({(Rational(1) - reach) * Rational(1, 14),
                       static_cast<int>(gameLengthMs(mode, -1, c, 0, false)), mode, stop, cost});
    std::array<int, kActions> draws{}; // of Draw(20)
    for (const Action a : kMarovel.hitRows)
        ++draws[static_cast<std::size_t>(a)];
    for (const Action a : kMarovel.missRows)
        ++draws[static_cast<std::size_t>(a)];
    for (int a = 0; a < kActions; ++a) {
        const auto action = static_cast<Action>(a);
        const Rational pAction = reach * (isHit(action) ? hit : Rational(1) - hit) *
                                 Rational(draws[static_cast<std::size_t>(a)], 20);
        for (int left = 0; left < 14; ++left) {
            // The first stop's symbol, with its chance, for this left symbol.
            std::vector<std::pair<int, Rational>> firstStops;
            if (action == Action::NormalRevival || action == Action::NormalMiss) {
                for (int b = 0; b < 14; ++b) {
                    const int target =
                        action == Action::NormalMiss && b == left ? (left == 0 ? 1 : left - 1) : b;
                    firstStops.push_back({target, Rational(1, 14)});
                }
            } else if (isHit(action) && action != Action::SuperRevival &&
                       action != Action::NoticeSuperRevival) {
                firstStops.push_back({left, Rational(1)});
            } else {
                for (int o : {-1, 1})
                    firstStops.push_back({std::abs(left + o) % 14, Rational(1, 2)});
            }
            const Rational pLeft = pAction * Rational(1, 14);
            for (const auto& [first, pFirst] : firstStops) {
                if (!isHit(action)) { // the miss ends on its first stop
                    out.push_back({pLeft * pFirst,
                                   static_cast<int>(gameLengthMs(mode, a, c, first, false)), mode,
                                   (first + 1) % 14, cost});
                    continue;
                }
                const bool kakuhen = kakuhenSymbol(left);
                // kakuhen jackpot; else the re-lottery with one value of its draw, or a
                // normal jackpot
                const Rational relottery(1, kMarovel.relottery.size);
                for (int kind = 0; kind < 3; ++kind) {
                    const Rational pKind = kakuhen     ? Rational(kind == 0 ? 1 : 0)
                                           : kind == 0 ? Rational(0)
                                           : kind == 1 ? relottery
                                                       : Rational(1) - relottery;
                    if (pKind == Rational(0)) continue;
                    out.push_back({pLeft * pFirst * pKind,
                                   static_cast<int>(gameLengthMs(mode, a, c, first, kind == 1)),
                                   kind == 2 ? kOutside : kInside, left,
                                   cost + static_cast<int>(kMarovel.payout)});
                }
            }
        }
    }
    return out;
}

TEST(Theory, meanCyclesGamesAndPointsPerHourAgreeWithTheChainOfGameStarts) {
    // P(next mode, next c) and the mean length and points from every state.
    std::array<std::array<std::array<Rational, 14>, kModes>, kModes> next{}; // [from][to][c]
    std::array<std::array<Rational, 14>, kModes> length{}, points{};
    for (int m = 0; m < kModes; ++m)
        for (int c = 0; c < 14; ++c) {
            std::array<std::array<Rational, 14>, kModes> row{};
            Rational total = 0;
            for (const Outcome& o : gamesFrom(m, c)) {
                total += o.p;
                row[static_cast<std::size_t>(o.mode)][static_cast<std::size_t>(o.c)] += o.p;
                length[static_cast<std::size_t>(m)][static_cast<std::size_t>(c)] += o.p * o.length;
                points[static_cast<std::size_t>(m)][static_cast<std::size_t>(c)] += o.p * o.points;
            }
            ASSERT_EQ(total, Rational(1)) << "mode " << m << ", c " << c;
            // Where a game leads does not depend on c, so the shares of the modes make a
            // chain of their own, and c at a start follows from the mode of the game before.
            if (c == 0)
                next[static_cast<std::size_t>(m)] = row;
            else
                ASSERT_EQ(row, next[static_cast<std::size_t>(m)]) << "mode " << m << ", c " << c;
        }
    const auto flow = [&](int from, int to) {
        Rational sum = 0;
        for (const Rational& p : next[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)])
            sum += p;
        return sum;
    };
    const Rational toK = flow(kOutside, kInside), toN = flow(kInside, kOutside);
    const std::array<Rational, kModes> share{toN / (toK + toN), toK / (toK + toN)};
    std::array<Rational, kModes> cycle{};
    Rational meanCycle = 1500, perGame = 0;
    for (int m = 0; m < kModes; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        for (int c = 0; c < 14; ++c) {
            const auto ci = static_cast<std::size_t>(c);
            // P(mode m and counter c at a game start)
            const Rational p =
                share[kOutside] * next[kOutside][mi][ci] + share[kInside] * next[kInside][mi][ci];
            cycle[mi] += p / share[mi] * length[mi][ci];
            meanCycle += p * length[mi][ci];
            perGame += p * points[mi][ci];
        }
        cycle[mi] += 1500;
    }

    const Theory& t = theory();
    EXPECT_EQ(t.mode[kOutside].meanCycleMs, cycle[kOutside]);
    EXPECT_EQ(t.mode[kInside].meanCycleMs, cycle[kInside]);
    EXPECT_EQ(t.meanCycleMs, meanCycle);
    EXPECT_EQ(t.pointsPerGame, perGame);
    EXPECT_EQ(t.gamesPerHour, Rational(3'600'000) / meanCycle);
    EXPECT_EQ(t.pointsPerHour, perGame * Rational(3'600'000) / meanCycle);
    // The figures themselves, so that the two ways cannot drift together: 6714.50 ms outside
    // kakuhen mode, 7816.87 ms in it, 6835.22 ms over all games; 526.68 games and 420.03 points
    // an hour.
    EXPECT_EQ(cycle[kOutside], Rational(6'769'488'824'075, 1'008'189'504));
    EXPECT_EQ(cycle[kInside], Rational(25'843'942'856, 3'306'177));
    EXPECT_EQ(meanCycle, Rational(15'477'273'362'350, 2'264'342'283));
    EXPECT_EQ(t.gamesPerHour, Rational(163'032'644'376'000, 309'545'467'247));
    EXPECT_EQ(t.pointsPerHour, Rational(130'019'105'664'000, 309'545'467'247));
}

// The spread of the points over many games, against a long seeded run. Batch means: the run's
// games cut into k batches of b consecutive games; the batches' sums are nearly independent and
// each has the variance b sigma^2 less 2 sum_k k gamma_k (gamma the lag-k covariance of the
// games' points), a bias under 0.5 % at b = 2000 (the chain of modes forgets within some
// 14 games). The sample variance of k batch sums has a standard error of about
// sigma^2 sqrt(2 / (k - 1)); the run must agree within four of them. Counted as independent
// games, the variance would be 3,906.6, a third of the true figure: the test tells them apart
// by more than forty standard errors.
class BatchSums final : public GameSink {
  public:
    explicit BatchSums(std::int64_t batchGames) : batchGames_(batchGames) {}
    void gameEnded(const GameRecord& g) override {
        sum_ += g.board.points - points_;
        points_ = g.board.points;
        if (++inBatch_ < batchGames_) return;
        sums.push_back(static_cast<double>(sum_));
        sum_ = inBatch_ = 0;
    }
    std::vector<double> sums;

  private:
    std::int64_t batchGames_, points_ = 0, sum_ = 0, inBatch_ = 0;
};

TEST(Theory, pointsVarianceCountsTheKakuhenChainExactly) {
    // Worked by hand: pi_N = 3456/3881, g = 27856/34929, h(K) = (2960/63 - g) / (8/63 * 36/70).
    const Rational variance = pointsVariancePerGame();
    EXPECT_EQ(variance, Rational(51'845'165'464'919'200, 4'734'955'994'121));
    EXPECT_NEAR(std::sqrt(variance.toDouble()), 104.6396, 1e-4);

    constexpr std::int64_t kBatch = 2000, kBatches = 2000;
    BatchSums batches(kBatch);
    SimulationConfig config;
    config.seed = 20'261'214;
    config.games = kBatch * kBatches;
    config.firstMachineGames = &batches;
    simulate(config);
    ASSERT_EQ(batches.sums.size(), static_cast<std::size_t>(kBatches));
    double mean = 0;
    for (double s : batches.sums)
        mean += s;
    mean /= kBatches;
    double squares = 0;
    for (double s : batches.sums)
        squares += (s - mean) * (s - mean);
    const double perGame = squares / (kBatches - 1) / kBatch;
    const double expected = variance.toDouble();
    const double standardError = expected * std::sqrt(2.0 / (kBatches - 1));
    EXPECT_NEAR(perGame, expected, 4 * standardError);
    // The mean per game, to its own batch standard error.
    EXPECT_NEAR(mean / kBatch, theory().pointsPerGame.toDouble(),
                4 * std::sqrt(expected / (kBatch * kBatches)));
}

} // namespace
} // namespace marovel::sim::testing
