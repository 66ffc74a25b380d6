// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Counting games into figures, and the intervals around them.
#include "rules/machine_file.h"
#include "sim/output/slump_plot.h"
#include "sim/stats/intervals.h"
#include "sim/stats/statistics.h"

#include <cmath>
#include <gtest/gtest.h>

namespace marovel::sim::testing {
namespace {

// A game of the board's course: points after it, and what it was.
struct Step {
    bool kakuhen;
    ReachAction reach;
    bool notice;
    JackpotKind jackpot;
    std::int64_t points;
};

Statistics tally(const std::vector<Step>& steps, std::int64_t sessionGames = 0, int segments = 1) {
    Statistics s(segments, sessionGames);
    std::int64_t game = 0;
    for (const Step& st : steps) {
        GameRecord g;
        g.game = ++game;
        g.startMs = 1000 * game;
        g.endMs = g.startMs + 500;
        g.kakuhen = st.kakuhen;
        g.reach = st.reach;
        g.notice = st.notice;
        g.jackpot = st.jackpot;
        g.board.points = st.points;
        s.add(g, static_cast<int>((game - 1) * segments / static_cast<std::int64_t>(steps.size())));
    }
    return s;
}

constexpr auto None = ReachAction::None;
constexpr auto NoJackpot = JackpotKind::None;

TEST(Statistics, chainsStartOutsideKakuhenModeAndEndAtANormalJackpot) {
    const auto hit = ReachAction::SuperHit;
    const Statistics s = tally({
        {false, None, false, NoJackpot, -11},
        {false, hit, false, JackpotKind::Normal, 348},  // a chain of 1
        {false, hit, false, JackpotKind::Kakuhen, 707}, // chain begins
        {true, None, false, NoJackpot, 707},
        {true, hit, true, JackpotKind::Relottery, 1077}, // 2
        {true, hit, false, JackpotKind::Kakuhen, 1447},  // 3
        {true, hit, false, JackpotKind::Normal, 1817},   // 4: ends
        {false, None, false, NoJackpot, 1806},
        {false, hit, false, JackpotKind::Kakuhen, 2165}, // unfinished: not counted
    });
    const Tally t = s.total();
    EXPECT_EQ(t.chains, 2);
    EXPECT_EQ(t.chainJackpots, 5);
    // At risk: three chains reached a first jackpot (the last one cut), one each a 2nd to 4th.
    const std::array<std::int64_t, kStreakBuckets> reached{3, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(t.chainReached, reached);
    EXPECT_EQ(t.spellsEnded, 1) << "the kakuhen spell ended by the normal jackpot";
    EXPECT_EQ(t.chainsOf[0], 1);
    EXPECT_EQ(t.chainsOf[3], 1);
    EXPECT_EQ(s.longestStreak(), 4);
    EXPECT_EQ(t.spells, 1);
    EXPECT_EQ(t.games[kOutside], 5);
    EXPECT_EQ(t.games[kInside], 4);
    EXPECT_EQ(t.kinds[0], 3);
    EXPECT_EQ(t.kinds[1], 1);
    EXPECT_EQ(t.kinds[2], 2);
    EXPECT_EQ(t.points, 2165);
    EXPECT_EQ(t.actions[kInside][static_cast<std::size_t>(Action::NoticeSuperHit)], 1);
    EXPECT_EQ(t.actions[kInside][static_cast<std::size_t>(Action::SuperHit)], 2);
    // Dry spells: 2 and 1 games outside, then 2, 1, 1 in kakuhen mode, then 2 outside.
    EXPECT_EQ(t.drySpells[kOutside], 3);
    EXPECT_EQ(t.drySpellGames[kOutside], 5);
    EXPECT_EQ(t.drySpells[kInside], 3);
    EXPECT_EQ(t.drySpellGames[kInside], 4);
    EXPECT_EQ(s.longestDrySpell(), 2);
}

// With ST or jitan a chain's going on after a jackpot is decided by the games after it: the
// jackpot counts at risk of ending the chain, and as its end where it ended it, once the longer
// of the ST and jitan has been played after it, whether the chain went on or ended sooner. A
// machine's end that cuts them leaves it out either way; counted when the chain went on, cut
// chains would seem to go on more often.
TEST(Statistics, withStAChainCutBeforeItsFateIsNotAtRiskOfEnding) {
    Rules st = kMarovel;
    st.stGames = 2;
    playMachine(
        machineOf("ST 2", st,
                  {std::string(kMarovel.labels.odds), std::string(kMarovel.labels.kakuhenShare),
                   std::string(kMarovel.labels.payout)}));
    const auto hit = ReachAction::SuperHit;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::array<std::int64_t, kStreakBuckets> reached;
        std::int64_t chains;
    };
    const Case cases[] = {
        {"cut in the ST",
         {{false, hit, false, JackpotKind::Kakuhen, 359}, {true, None, false, NoJackpot, 359}},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0},
        {"the ST runs out",
         {{false, hit, false, JackpotKind::Kakuhen, 359},
          {true, None, false, NoJackpot, 359},
          {true, None, false, NoJackpot, 359},
          {false, None, false, NoJackpot, 348}},
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         1},
        {"a second jackpot in the ST, then cut before the first's ST is over",
         {{false, hit, false, JackpotKind::Kakuhen, 359},
          {true, hit, false, JackpotKind::Kakuhen, 729},
          {true, None, false, NoJackpot, 729}},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0},
        {"a second jackpot in the ST, both STs played out",
         {{false, hit, false, JackpotKind::Kakuhen, 359},
          {true, hit, false, JackpotKind::Kakuhen, 729},
          {true, None, false, NoJackpot, 729},
          {true, None, false, NoJackpot, 729},
          {false, None, false, NoJackpot, 718}},
         {1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         1},
        {"a normal jackpot that ends the chain, cut before an ST's games after it",
         {{false, hit, false, JackpotKind::Kakuhen, 359},
          {true, hit, false, JackpotKind::Normal, 729},
          {false, None, false, NoJackpot, 718}},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0},
        {"a normal jackpot that ends the chain, counted after them",
         {{false, hit, false, JackpotKind::Kakuhen, 359},
          {true, hit, false, JackpotKind::Normal, 729},
          {false, None, false, NoJackpot, 718},
          {false, None, false, NoJackpot, 707},
          {false, None, false, NoJackpot, 696}},
         {1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         1},
    };
    for (const Case& c : cases) {
        const Tally t = tally(c.steps).total();
        EXPECT_EQ(t.chainReached, c.reached) << c.what;
        EXPECT_EQ(t.chains, c.chains) << c.what;
    }
    playMachine(builtInMachine());
}

TEST(Statistics, drySpellTailsAndTheLongestSpellInProgress) {
    std::vector<Step> steps(250, Step{false, None, false, NoJackpot, 0});
    steps[119].jackpot = JackpotKind::Normal; // a dry spell of 120 games
    const Statistics s = tally(steps);
    const Tally t = s.total();
    // The spell cut at game 250 had played 130 games: it reached its 100th, so it counts
    // among those lasting 100 or more; begun 130 games before the end, it was at risk of
    // lasting 100 games but not 200, so it counts in neither share of 200.
    EXPECT_EQ(t.dryOutsideAtLeast[0], 2); // 100 or more
    EXPECT_EQ(t.dryOutsideAtRisk[0], 2);
    EXPECT_EQ(t.dryOutsideAtLeast[1], 0); // 200 or more
    EXPECT_EQ(t.dryOutsideAtRisk[1], 1);  // only the first spell
    EXPECT_EQ(t.drySpellsBegun[kOutside], 2);
    EXPECT_EQ(t.drySpells[kOutside], 1) << "ended by a payout";
    EXPECT_EQ(s.longestDrySpell(), 130) << "the spell still running counts for the longest";
}

TEST(Statistics, sessionsAreConsecutiveBlocksOfGames) {
    std::vector<Step> steps;
    for (std::int64_t p : {-11, -22, 348, 337, 326, 315, 304})
        steps.push_back({false, None, false, NoJackpot, p});
    const Statistics s = tally(steps, 3);
    const Tally t = s.total();
    EXPECT_EQ(t.sessions, 2); // the seventh game begins a session that never ends
    EXPECT_EQ(t.sessionPoints, 348 + (315 - 348));
    EXPECT_EQ(t.sessionsAboveZero, 1);
    const std::map<std::int64_t, std::int64_t> expected{{-33, 1}, {348, 1}};
    EXPECT_EQ(s.sessionOutcomes(), expected);
}

TEST(Statistics, mergingMachinesAddsBatchesInPlaceInAnyOrder) {
    const std::vector<Step> a(10, Step{false, None, false, NoJackpot, -11});
    const std::vector<Step> b(6, Step{true, ReachAction::NormalMiss, false, NoJackpot, 0});
    Statistics forward(4), backward(4);
    forward.merge(tally(a, 0, 2), 0);
    forward.merge(tally(b, 0, 2), 2);
    backward.merge(tally(b, 0, 2), 2);
    backward.merge(tally(a, 0, 2), 0);
    ASSERT_EQ(forward.batches().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(forward.batches()[i].games, backward.batches()[i].games);
        EXPECT_EQ(forward.batches()[i].reaches, backward.batches()[i].reaches);
    }
    EXPECT_EQ(forward.batches()[0].games[kOutside], 5);
    EXPECT_EQ(forward.batches()[3].games[kInside], 3);
}

TEST(Intervals, wilsonScoreInterval) {
    // 10 successes in 100 trials: 0.0552 to 0.1744.
    const Estimate e = wilsonEstimate(10, 100);
    EXPECT_DOUBLE_EQ(e.value, 0.1);
    EXPECT_NEAR(e.low, 0.05522, 1e-5);
    EXPECT_NEAR(e.high, 0.17437, 1e-5);
    // None in 50 trials still leaves room above zero.
    const Estimate none = wilsonEstimate(0, 50);
    EXPECT_NEAR(none.low, 0, 1e-12);
    EXPECT_NEAR(none.high, 0.07135, 1e-5);
}

TEST(Intervals, studentQuantiles) {
    EXPECT_NEAR(studentT975(10), 2.228139, 1e-5);
    EXPECT_NEAR(studentT975(31), 2.039513, 1e-6);
    EXPECT_NEAR(studentT975(127), 1.978820, 1e-6);
}

TEST(Intervals, batchMeansOfARatio) {
    // Four batches with y/x = 1, 3, 1, 3 on equal x: ratio 2, spread of z = y - 2x: -1, 1, -1, 1.
    std::vector<Tally> batches(4);
    const std::array<std::int64_t, 4> ys{1, 3, 1, 3};
    for (std::size_t i = 0; i < 4; ++i) {
        batches[i].games[kOutside] = 1;
        batches[i].reaches[kOutside] = ys[i];
    }
    const Estimate e = ratioEstimate(
        batches, [](const Tally& t) { return static_cast<double>(t.reaches[kOutside]); },
        [](const Tally& t) { return static_cast<double>(t.games[kOutside]); });
    EXPECT_DOUBLE_EQ(e.value, 2);
    // s^2 = 4/3, se = sqrt(4/3 * 4) / 4, half = t(3) se; t(3) by the expansion ~ 3.15.
    const double se = std::sqrt(4.0 / 3 * 4) / 4;
    EXPECT_NEAR(e.high - e.value, studentT975(3) * se, 1e-12);
    EXPECT_NEAR(e.value - e.low, studentT975(3) * se, 1e-12);
}

// Joining batches keeps each machine's own: groups within a machine's stretch, a short last
// group taken into the one before it, never a batch of two machines.
TEST(Intervals, batchesAreJoinedWithinEachMachine) {
    std::vector<Tally> batches(10);
    for (std::size_t i = 0; i < batches.size(); ++i)
        batches[i].games[kOutside] = static_cast<std::int64_t>(1) << i;
    const auto games = [](const std::vector<Tally>& v) {
        std::vector<std::int64_t> g;
        for (const Tally& t : v)
            g.push_back(t.games[kOutside]);
        return g;
    };
    struct Case {
        std::size_t stretch, group;
        std::vector<std::int64_t> games;
    };
    const Case cases[] = {
        {5, 2, {1 + 2, 4 + 8 + 16, 32 + 64, 128 + 256 + 512}},
        {5, 5, {31, 992}},
        {5, 1, {1, 2, 4, 8, 16, 32, 64, 128, 256, 512}},
        {10, 3, {7, 56, 448 + 512}},
        {2, 4, {3, 12, 48, 192, 768}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(games(joinBatches(batches, c.stretch, c.group)), c.games)
            << c.stretch << " " << c.group;
}

TEST(SlumpPlot, aSeriesKeepsAtMostItsBucketsAndTheirExtremes) {
    SlumpSeries s(64);
    std::int64_t points = 0, low = 0, high = 0;
    for (std::int64_t game = 1; game <= 100'000; ++game) {
        points += game % 97 == 0 ? 370 : -11;
        low = std::min(low, points);
        high = std::max(high, points);
        s.add(game, points, game % 97 == 0);
    }
    EXPECT_LE(s.buckets().size(), 64u);
    EXPECT_EQ(s.gamesPerBucket(), 2048);
    std::int64_t seenLow = 0, seenHigh = 0;
    for (const auto& b : s.buckets()) {
        seenLow = std::min(seenLow, b.minPoints);
        seenHigh = std::max(seenHigh, b.maxPoints);
        EXPECT_NE(b.jackpotGame, 0);
        EXPECT_EQ(b.jackpotGame % 97, 0);
    }
    EXPECT_EQ(seenLow, low);
    EXPECT_EQ(seenHigh, high);
    const std::string svg = slumpSvg({s, s}, "test");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    std::size_t lines = 0;
    for (auto at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << "one line per machine";
    EXPECT_NE(svg.find("<circle"), std::string::npos) << "jackpots marked";
    EXPECT_NE(svg.find("machine 1"), std::string::npos);
}

TEST(SlumpPlot, theLastLabelOfTheGamesAxisEndsInsideThePicture) {
    SlumpSeries s(64);
    for (std::int64_t g = 1; g <= 1'000'000; ++g)
        s.add(g, -g, false);
    const std::string svg = slumpSvg({s}, "test");
    const std::string last = "text-anchor=\"end\">1000000</text>";
    EXPECT_NE(svg.find(last), std::string::npos) << "the label of game 1000000 ends at its tick";
    EXPECT_NE(svg.find("text-anchor=\"middle\">0</text>"), std::string::npos);
}

} // namespace
} // namespace marovel::sim::testing

namespace marovel::sim::testing {
namespace {

// Dry spells of the given lengths, each ended by a jackpot, all in one mode.
Statistics drySpellsOf(const std::vector<int>& lengths, bool kakuhen) {
    std::vector<Step> steps;
    for (const int n : lengths)
        for (int i = 1; i <= n; ++i)
            steps.push_back({kakuhen, i == n ? ReachAction::SuperHit : None, false,
                             i == n ? JackpotKind::Kakuhen : NoJackpot, 0});
    return tally(steps);
}

TEST(Statistics, aDrySpellOfExactlyTheBoundCountsAsLastingThatLongOrMore) {
    // Outside kakuhen mode: 100, 200, 300, 500, 1000 games or more.
    const Tally out =
        drySpellsOf({99, 100, 101, 199, 200, 299, 300, 499, 500, 999, 1000}, false).total();
    const std::array<std::int64_t, kDryOutside.size()> outside{10, 7, 5, 3, 1};
    EXPECT_EQ(out.dryOutsideAtLeast, outside);
    // The last spell, 1000 games, ends with the run: every spell had room for 1000 games.
    EXPECT_EQ(out.dryOutsideAtRisk,
              (std::array<std::int64_t, kDryOutside.size()>{11, 11, 11, 11, 11}));
    EXPECT_EQ(out.drySpells[kOutside], 11);
    EXPECT_EQ(out.drySpellGames[kOutside],
              99 + 100 + 101 + 199 + 200 + 299 + 300 + 499 + 500 + 999 + 1000);
    EXPECT_EQ(out.dryInsideAtLeast, (std::array<std::int64_t, kDryInside.size()>{}));

    // In kakuhen mode: 10, 20, 30, 50 games or more.
    const Tally in = drySpellsOf({1, 9, 10, 11, 19, 20, 29, 30, 49, 50, 51}, true).total();
    const std::array<std::int64_t, kDryInside.size()> inside{9, 6, 4, 2};
    EXPECT_EQ(in.dryInsideAtLeast, inside);
    EXPECT_EQ(in.dryInsideAtRisk, (std::array<std::int64_t, kDryInside.size()>{11, 11, 11, 11}));
    EXPECT_EQ(in.drySpells[kInside], 11);
    EXPECT_EQ(in.drySpellGames[kInside], 1 + 9 + 10 + 11 + 19 + 20 + 29 + 30 + 49 + 50 + 51);
    EXPECT_EQ(in.drySpells[kOutside], 0);
    EXPECT_EQ(in.dryOutsideAtLeast, (std::array<std::int64_t, kDryOutside.size()>{}));
}

TEST(Statistics, everyCountSurvivesSavingAndAddingInItsPlace) {
    // fields() lists every count once: a tally whose counts are all different comes back whole.
    Tally t;
    std::int64_t next = 1;
    Tally::forEachCount(t, [&](std::int64_t& v) { v = next++; });
    Tally sum;
    sum.add(t);
    sum.add(t);
    std::int64_t expected = 1, counts = 0;
    Tally::forEachCount(sum, [&](std::int64_t& v) {
        EXPECT_EQ(v, 2 * expected++);
        ++counts;
    });
    // A tally is nothing but its counts: one added to Tally but not to fields() shows here.
    EXPECT_EQ(static_cast<std::size_t>(counts) * sizeof(std::int64_t), sizeof(Tally));
}

} // namespace
} // namespace marovel::sim::testing
