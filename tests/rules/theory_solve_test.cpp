// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The theory is solved from the table of rules: the built-in table gives the fractions the
// reports print, and another table gives its own.
#include "rules/theory.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace marovel {
// Solves the built-in table and changed copies of it, and compares the resulting figures as exact
// fractions. Each change starts from a fresh copy of kMarovel, so theory() stays the fixed base
// that the results of solve() are measured against. PrintTo makes a failed comparison show
// fractions such as 25/1512; GoogleTest finds it by argument-dependent lookup, which is why it
// stands in the namespace of Rational.
void PrintTo(const Rational& r, std::ostream* os) {
    *os << r.str();
}
} // namespace marovel

namespace marovel::testing {
namespace {

std::string fixed2(const Rational& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", r.toDouble());
    return buf;
}

TEST(TheorySolve, theBuiltInTableGivesTheFractionsTheReportsPrint) {
    const Theory& t = theory();
    const ModeTheory& out = t.mode[kOutside];
    const ModeTheory& in = t.mode[kInside];
    struct Case {
        const char* figure;
        const Rational& value;
        const char* printed;
    };
    // The figures hang together: a reach of 25/168 that hits 1 time in 9 gives the jackpot
    // 25/1512, and its inverse is the dry spell. Of the jackpots 5/14 are kakuhen at once and 1/5
    // of the other 9/14 win the re-lottery, 9/70; together that is 17/35, and 1 / (1 - 17/35)
    // gives 35/18 jackpots per chain.
    const Case cases[] = {
        {"reach outside", out.reach, "25/168"},
        {"reach inside", in.reach, "8/21"},
        {"jackpot outside", out.jackpot, "25/1512"},
        {"jackpot inside", in.jackpot, "8/63"},
        {"normal reach hit outside", out.action[0], "1/180"},
        {"notice super reach miss outside", out.action[8], "4/45"},
        {"normal reach miss inside", in.action[6], "2/5"},
        {"a notice super reach hits outside", out.shownHit[2], "3/7"},
        {"kakuhen jackpots", t.kind[0], "5/14"},
        {"re-lotteries", t.kind[1], "9/70"},
        {"normal jackpots", t.kind[2], "18/35"},
        {"leading into kakuhen mode", t.streakContinues, "17/35"},
        {"games in kakuhen mode", t.kakuhenGames, "425/3881"},
        {"games per kakuhen spell", t.gamesPerSpell, "245/16"},
        {"jackpots per chain", t.meanStreak, "35/18"},
        {"dry spell outside", out.meanDrySpell, "1512/25"},
        {"points per game", t.pointsPerGame, "27856/34929"},
        {"points variance per game", t.pointsVariance, "51845165464919200/4734955994121"},
        {"game cycle outside", out.meanCycleMs, "6769488824075/1008189504"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.str(), c.printed) << c.figure;
    EXPECT_EQ(fixed2(out.meanCycleMs), "6714.50");
    EXPECT_EQ(fixed2(in.meanCycleMs), "7816.87");
    EXPECT_EQ(fixed2(t.meanCycleMs), "6835.22");
    EXPECT_EQ(fixed2(t.gamesPerHour), "526.68");
    EXPECT_EQ(fixed2(t.pointsPerHour), "420.03");
    // At least three jackpots need two continuations after the first: (17/35)^2.
    EXPECT_EQ(t.streakAtLeast(3).str(), "289/1225");
}

// A table that differs from the built-in one in one place at a time moves exactly the figures
// that rest on it.
TEST(TheorySolve, anotherTableIsSolvedFromItsOwnNumbers) {
    const Theory& base = theory();
    {
        Rules r = kMarovel;
        r.payout = 470; // a hundred more a jackpot
        const Theory t = solve(r);
        // Cost and draws stay the same, so only the extra 100 points times the jackpots per game
        // are added.
        EXPECT_EQ(t.pointsPerGame, base.pointsPerGame + Rational(100) * base.jackpotPerGame);
        EXPECT_EQ(t.kakuhenGames, base.kakuhenGames);
        EXPECT_EQ(t.meanCycleMs, base.meanCycleMs);
    }
    {
        Rules r = kMarovel;
        // The three numbers are the size of the draw, the first winning value and how many win;
        // here 1 and 2 win among 0 to 11.
        r.mode[kOutside].forcedReach = {12, 1, 2}; // two values of twelve force the reach
        r.mode[kOutside].reachHit = {9, 3, 2};     // two of nine hit
        const Theory t = solve(r);
        // A reach is forced by 2 values of 12, and the other 10 still leave a chance of 1/14:
        // 28/168 + 10/168 = 19/84.
        EXPECT_EQ(t.mode[kOutside].reach, Rational(2, 12) + Rational(10, 12) * Rational(1, 14));
        EXPECT_EQ(t.mode[kOutside].jackpot, t.mode[kOutside].reach * Rational(2, 9));
        EXPECT_EQ(t.mode[kInside].jackpot, base.mode[kInside].jackpot);
    }
    {
        Rules r = kMarovel;
        r.kakuhenSymbols = {1, 3, 5, 7, 9, 11, 13}; // the odd symbols all lead into kakuhen mode
        r.relottery = {5, 0, 0};                    // and nothing goes to the re-lottery
        const Theory t = solve(r);
        EXPECT_EQ(t.kind[0], Rational(7, 14));
        EXPECT_EQ(t.kind[1], Rational(0));
        EXPECT_EQ(t.meanStreak, Rational(2));
        // The chain of modes: N -> K with j_N / 2, K -> N with j_K / 2.
        const Rational a = base.mode[kOutside].jackpot / 2, b = base.mode[kInside].jackpot / 2;
        // In the long run moves in and out balance, which gives a / (a + b). With 25/3024 and
        // 192/3024 that is 25/217.
        EXPECT_EQ(t.kakuhenGames, a / (a + b));
    }
    {
        Rules r = kMarovel;
        r.hitRows.fill(Action::NormalHit);
        r.missRows.fill(Action::NormalMiss);
        const Theory t = solve(r);
        // Actions are shares of the reaches, not of all games: with a single kind of hit its share
        // is the whole hit chance, 1/9.
        EXPECT_EQ(t.mode[kOutside].action[0], Rational(1, 9));
        EXPECT_EQ(t.mode[kOutside].shown[0], Rational(1));
        EXPECT_EQ(t.mode[kOutside].shownHit[0], Rational(1, 9));
    }
}

TEST(TheorySolve, theTimingFollowsTheDeclaredIntervals) {
    Rules r = kMarovel;
    r.stages.display += 1000;
    r.stages.relotteryEnd += 100; // one more re-lottery spin step
    const int hit = static_cast<int>(Action::SuperHit);
    for (int c = 0; c < kSymbolCount; ++c) {
        EXPECT_EQ(gameLengthMs(r, kOutside, hit, c, 4, false),
                  gameLengthMs(kOutside, hit, c, 4, false) + 1000);
        // The re-lottery game takes both changes, 1000 + 100 ms; the game above has no re-lottery
        // and takes only the first. The overload without a table supplies the built-in length.
        EXPECT_EQ(gameLengthMs(r, kInside, hit, c, 4, true),
                  gameLengthMs(kInside, hit, c, 4, true) + 1100);
        EXPECT_EQ(gameLengthMs(r, kOutside, -1, c, 0, false), 4000) << "no reach, no display";
    }
    Rules quick = kMarovel;
    quick.mode[kInside].stops = {800, 600, 600};
    // Without a reach the game lasts as long as its three stops: 800 + 600 + 600.
    EXPECT_EQ(gameLengthMs(quick, kInside, -1, 0, 0, false), 2000);
    EXPECT_LT(solve(quick).mode[kInside].meanCycleMs, theory().mode[kInside].meanCycleMs);
}

TEST(TheorySolve, aTableWithoutKakuhenModeNeverReachesIt) {
    Rules r = kMarovel;
    r.kakuhenSymbols = {};
    // The draw has no winning value, so the re-lottery cannot lead into kakuhen mode either; with
    // the empty symbol set both ways in are closed.
    r.relottery = {5, 0, 0};
    const Theory t = solve(r);
    EXPECT_EQ(t.kakuhenGames, Rational(0));
    EXPECT_EQ(t.jackpotPerGame, t.mode[kOutside].jackpot);
    EXPECT_EQ(t.meanStreak, Rational(1));
    // All games are played outside, at a cost of 11 points and with 370 back for each jackpot:
    // about -4.88 points a game at 25/1512.
    EXPECT_EQ(t.pointsPerGame, Rational(-11) + Rational(370) * t.mode[kOutside].jackpot);
    EXPECT_EQ(t.meanCycleMs, t.mode[kOutside].meanCycleMs);
}

} // namespace
} // namespace marovel::testing
