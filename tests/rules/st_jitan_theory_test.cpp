// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The theory of machines with ST and jitan: the shipped examples print the figures they are
// known by, and the closed forms agree with the chain of states solved the long way, state by
// state, with exact fractions.
#include "rules/machine_file.h"
#include "rules/theory.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marovel {
void PrintTo(const Rational& r, std::ostream* os);
} // namespace marovel

namespace marovel::testing {
namespace {

const std::string kMachines = MAROVEL_MACHINES_DIR;

std::string printed(const char* format, const Rational& r) {
    char text[64];
    std::snprintf(text, sizeof text, format, r.toDouble());
    return text;
}

TEST(StJitanTheory, theShippedMachinesPrintTheirKnownFigures) {
    const MachineFile st = readMachineFile(kMachines + "/st-163.toml");
    const Theory ts = solve(st.rules);
    EXPECT_EQ(ts.mode[kInside].jackpot, Rational(5, 497));
    EXPECT_EQ(ts.stContinues, Rational(1) - pow(Rational(492, 497), 163));
    EXPECT_EQ(printed("%.2f", ts.stContinues * Rational(100)), "80.76");
    EXPECT_EQ(ts.streakContinues, ts.stContinues); // every jackpot leads into the ST
    EXPECT_EQ(printed("%.1f", ts.mode[kOutside].jackpot.toDouble() > 0
                                  ? Rational(1) / ts.mode[kOutside].jackpot
                                  : Rational(0)),
              "319.6");

    const MachineFile loop = readMachineFile(kMachines + "/loop-jitan-100.toml");
    const Theory tl = solve(loop.rules);
    EXPECT_EQ(tl.kakuhenShare, Rational(3, 5));
    EXPECT_EQ(tl.mode[kOutside].jackpot, Rational(5, 1598)); // 1 in 319.6
    EXPECT_EQ(tl.pullBack, Rational(1) - pow(Rational(1593, 1598), 100));
    EXPECT_EQ(printed("%.1f", tl.pullBack * Rational(100)), "26.9");
    EXPECT_EQ(tl.streakContinues, Rational(3, 5) + Rational(2, 5) * tl.pullBack);
    EXPECT_EQ(tl.meanStreak, Rational(1) / (Rational(1) - tl.streakContinues));
    EXPECT_EQ(tl.stContinues, Rational(1)); // no ST: kakuhen mode lasts until a jackpot

    const MachineFile sweet = readMachineFile(kMachines + "/sweet-99.toml");
    EXPECT_EQ(solve(sweet.rules).mode[kOutside].jackpot, Rational(1, 99));

    // Another payout: the same machine in every draw, 80 more points a jackpot.
    const MachineFile rich = readMachineFile(kMachines + "/marovel-450.toml");
    const Theory tr = solve(rich.rules);
    const Theory& tm = solve(kMarovel);
    EXPECT_EQ(tr.jackpotPerGame, tm.jackpotPerGame);
    EXPECT_EQ(tr.meanCycleMs, tm.meanCycleMs);
    EXPECT_EQ(tr.pointsPerGame, tm.pointsPerGame + Rational(80) * tm.jackpotPerGame);
}

// The chain of states written out: 0 outside, 1..m jitan with i games left, then kakuhen mode
// with i ST games left (one state without ST); its stationary shares and the variance of its
// points from the Poisson equation, by Gaussian elimination.
struct Chain {
    std::vector<std::vector<Rational>> p; // moves
    std::vector<Rational> cost, jackpot;
    std::vector<bool> inside, jitan;
};

Chain chainOf(const Rules& r, const Theory& t) {
    const int m = r.jitanGames, n = r.stGames > 0 ? r.stGames : 1;
    const int states = 1 + m + n, k0 = 1 + m;
    Chain c;
    c.p.assign(static_cast<std::size_t>(states),
               std::vector<Rational>(static_cast<std::size_t>(states)));
    const Rational jN = t.mode[kOutside].jackpot, jK = t.mode[kInside].jackpot;
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    for (int s = 0; s < states; ++s) {
        const bool in = s >= k0;
        const Rational j = in ? jK : jN;
        c.inside.push_back(in);
        c.jitan.push_back(s >= 1 && s < k0);
        c.cost.push_back(Rational(s == 0 ? r.mode[kOutside].cost : r.mode[kInside].cost));
        c.jackpot.push_back(j);
        const int next = s == 0 ? 0 : in ? (r.stGames > 0 ? (s == k0 ? 0 : s - 1) : s) : s - 1;
        c.p[at(s)][at(next)] += Rational(1) - j;
        c.p[at(s)][at(states - 1)] += j * t.kakuhenShare;
        c.p[at(s)][at(m)] += j * (Rational(1) - t.kakuhenShare);
    }
    return c;
}

std::vector<Rational> solveLinear(std::vector<std::vector<Rational>> a, std::vector<Rational> b) {
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        while (a[pivot][col] == Rational(0))
            ++pivot;
        std::swap(a[pivot], a[col]);
        std::swap(b[pivot], b[col]);
        for (std::size_t row = 0; row < n; ++row) {
            if (row == col || a[row][col] == Rational(0)) continue;
            const Rational f = a[row][col] / a[col][col];
            for (std::size_t k = col; k < n; ++k)
                a[row][k] -= f * a[col][k];
            b[row] -= f * b[col];
        }
    }
    std::vector<Rational> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = b[i] / a[i][i];
    return x;
}

TEST(StJitanTheory, theClosedFormsAgreeWithTheChainOfStatesSolvedStateByState) {
    struct Case {
        int st, jitan;
    };
    for (const Case c : {Case{0, 0}, Case{3, 0}, Case{0, 4}, Case{5, 2}, Case{1, 1}}) {
        Rules r = kMarovel;
        r.stGames = c.st;
        r.jitanGames = c.jitan;
        r.mode[kInside].cost = 2; // so that jitan's cost shows in the points
        const Theory t = solve(r);
        const Chain ch = chainOf(r, t);
        const std::size_t n = ch.p.size();
        // pi P = pi, sum 1
        std::vector<std::vector<Rational>> a(n, std::vector<Rational>(n));
        std::vector<Rational> b(n);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                a[i][j] = (i == j ? Rational(1) : Rational(0)) - ch.p[j][i];
        a[0].assign(n, Rational(1));
        b[0] = 1;
        const std::vector<Rational> pi = solveLinear(a, b);
        Rational inside = 0, jitan = 0, g = 0;
        std::vector<Rational> reward(n);
        for (std::size_t s = 0; s < n; ++s) {
            reward[s] = Rational(r.payout) * ch.jackpot[s] - ch.cost[s];
            g += pi[s] * reward[s];
            if (ch.inside[s]) inside += pi[s];
            if (ch.jitan[s]) jitan += pi[s];
        }
        EXPECT_EQ(t.kakuhenGames, inside) << c.st << " " << c.jitan;
        EXPECT_EQ(t.jitanGames, jitan) << c.st << " " << c.jitan;
        EXPECT_EQ(t.pointsPerGame, g) << c.st << " " << c.jitan;
        // (I - P) h = r - g, h(0) = 0
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j)
                a[i][j] = (i == j ? Rational(1) : Rational(0)) - ch.p[i][j];
            b[i] = reward[i] - g;
        }
        a[0].assign(n, Rational(0));
        a[0][0] = 1;
        b[0] = 0;
        const std::vector<Rational> h = solveLinear(a, b);
        Rational variance = 0;
        for (std::size_t s = 0; s < n; ++s)
            for (std::size_t to = 0; to < n; ++to) {
                if (ch.p[s][to] == Rational(0)) continue;
                // The move s -> to comes with or without a jackpot: split by the points.
                const std::size_t top = n - 1, jitanTop = static_cast<std::size_t>(r.jitanGames);
                const auto d = [&](bool paid) {
                    const Rational x =
                        (paid ? Rational(r.payout) : Rational(0)) - ch.cost[s] - g + h[to] - h[s];
                    return x * x;
                };
                Rational withJackpot = 0;
                if (to == top) withJackpot += ch.jackpot[s] * t.kakuhenShare;
                if (to == jitanTop) withJackpot += ch.jackpot[s] * (Rational(1) - t.kakuhenShare);
                variance +=
                    pi[s] * (withJackpot * d(true) + (ch.p[s][to] - withJackpot) * d(false));
            }
        EXPECT_EQ(t.pointsVariance, variance) << c.st << " " << c.jitan;
        // A spell begins at each jackpot at the outside odds that leads into kakuhen mode.
        EXPECT_EQ(t.gamesPerSpell,
                  inside / ((Rational(1) - inside) * t.mode[kOutside].jackpot * t.kakuhenShare))
            << c.st << " " << c.jitan;
    }
}

// The shares of a run's games in kakuhen mode and in jitan, game by game, are those of the
// chain of states moved on game by game from its start outside: with the ST's and jitan's last
// games leaving, and jackpots in every state entering at the top.
TEST(StJitanTheory, theSharesOfARunAreThoseOfTheChainOfStatesGameByGame) {
    struct Case {
        int st, jitan;
    };
    for (const Case c : {Case{3, 0}, Case{0, 4}, Case{5, 2}, Case{1, 1}, Case{2, 7}}) {
        Rules r = kMarovel;
        r.stGames = c.st;
        r.jitanGames = c.jitan;
        const Theory t = solve(r);
        const Chain ch = chainOf(r, t);
        const std::size_t n = ch.p.size();
        std::vector<long double> p(n, 0), next(n);
        p[0] = 1;
        long double sumK = 0, sumJ = 0;
        for (int games = 1; games <= 60; ++games) {
            for (std::size_t s = 0; s < n; ++s) {
                if (ch.inside[s]) sumK += p[s];
                if (ch.jitan[s]) sumJ += p[s];
            }
            const RunShares shares = sharesOfRun(r, t, games);
            EXPECT_NEAR(shares.kakuhen, static_cast<double>(sumK / games), 1e-15)
                << c.st << " " << c.jitan << " " << games;
            EXPECT_NEAR(shares.jitan, static_cast<double>(sumJ / games), 1e-15)
                << c.st << " " << c.jitan << " " << games;
            std::fill(next.begin(), next.end(), 0.0L);
            for (std::size_t s = 0; s < n; ++s)
                for (std::size_t to = 0; to < n; ++to)
                    next[to] += p[s] * static_cast<long double>(ch.p[s][to].toDouble());
            p.swap(next);
        }
    }
}

TEST(StJitanTheory, theSharesOfARunSettleOnTheLongRunShares) {
    const MachineFile st = readMachineFile(kMachines + "/loop-jitan-100.toml");
    const Theory t = solve(st.rules);
    EXPECT_EQ(sharesOfRun(st.rules, t, 1).kakuhen, 0); // the machine starts outside
    EXPECT_EQ(sharesOfRun(st.rules, t, 1).jitan, 0);
    const RunShares far = sharesOfRun(st.rules, t, 1'000'000'000);
    EXPECT_NEAR(far.kakuhen, t.kakuhenGames.toDouble(), 1e-6);
    EXPECT_NEAR(far.jitan, t.jitanGames.toDouble(), 1e-6);
    // The second game is in kakuhen mode only after a first-game jackpot into it.
    EXPECT_NEAR(sharesOfRun(st.rules, t, 2).kakuhen,
                (t.mode[kOutside].jackpot * t.kakuhenShare).toDouble() / 2, 1e-15);
}

} // namespace
} // namespace marovel::testing
