// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A machine's figures solved from its table of rules, exactly.
//
// Per game, in mode M (kakuhen mode off: N, on: K), everything is decided by fresh draws, and
// the lottery's tree is walked draw by draw with exact fractions:
//   reach    the left symbol is a free draw of the 14; the forced reach puts the right reel on
//            it, otherwise the right symbol is a free draw that matches it one time in 14.
//   hit      the reach lottery's draw.
//   jackpot  j_M = r_M h_M.
//   action   the second draw picks one of the rows of the hit side or of the miss side.
//   kind     the left symbol is uniform: a kakuhen symbol gives a kakuhen jackpot; any other
//            goes to the re-lottery when its draw wins, else gives a normal jackpot.
//
// Kakuhen mode changes only at jackpots, so the modes of successive games form a Markov chain:
// a game in mode M stays there without a jackpot, and a jackpot leads into kakuhen mode with
// the share of kakuhen jackpots and re-lotteries, else out of it. The chain's stationary shares
// come from solving it; a kakuhen spell lasts 1 / P(K -> N) games on average. Every dry spell
// lies in one mode, so it is geometric with j_M: mean 1/j_M. A chain of jackpots goes on after
// each jackpot with the chance c that it leads into kakuhen mode: exactly k jackpots with
// c^(k-1) (1 - c). Points per game: the payout times the jackpots per game, less each mode's
// cost of a game times the mode's share.
//
// Timing, in ms from the game start S, from the declared intervals. The reach test comes when
// the left and right stops have come (3000 outside kakuhen mode, 1700 in it); a game without
// reach ends when the centre reel stops. With a reach the lottery ticks twice, its steps apart;
// from its last tick (t = 0) the opening stage comes, then the wait stage, and the polling stage
// ticks from one poll after it. The centre reel steps every spin step from S until the opening
// stage, then every slow step: at the first poll it shows c + F + W - 1, where c is its rotation
// counter at S, F the number of spin steps before the opening stage and W the slow steps up to
// the wait stage's tick. The poll stops it m = (wanted - shown) mod 14 steps later: at the first
// poll when m = 0, else m slow steps after the wait stage's tick. A miss ends there; a revival
// stands, spins and lands; a jackpot adds its display (and the re-lottery before it).
// The next game starts a game start's interval after a game ends.
//
// The wanted symbol is the left symbol or a free draw for the hits and the normal revival:
// uniform, so m is uniform whatever c is. For the misses and the super revival's near miss it is
// not uniform, so the mean needs the distribution of c. The counter c is set by the game before,
// independently of anything earlier: after a game without reach it is the centre stop's free
// draw; after a jackpot the left symbol, moved on by the steps of a re-lottery spin (which stop
// before the step due with the spin's end: its end stage ticks first); after a miss one past the
// symbol it stopped on. So the pair (mode, c) at a game start depends only on the previous
// game's mode, and the mean game length is an exact mean over the 14 stop positions under that
// distribution.
#include "rules/theory.h"

#include "rules/machine_clock.h"
#include "rules/machine_file.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace marovel {
namespace {

using Dist = std::array<Rational, kSymbolCount>; // over the 14 symbols
using Matrix = std::vector<std::vector<Rational>>;

constexpr std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// A free draw of n values: each with chance 1/n.
Rational oneIn(int n) {
    return Rational(1, n);
}

Rational chanceOf(const Win& w) {
    Rational p = 0;
    for (int v = 0; v < w.size; ++v)
        if (w.wins(v)) p += oneIn(w.size);
    return p;
}

Dist uniform() {
    Dist d;
    d.fill(oneIn(kSymbolCount));
    return d;
}

// The miss target: b = a free symbol draw; b = L is moved to the symbol below (1 below 0).
Dist missTarget() {
    Dist d{};
    for (int left = 0; left < kSymbolCount; ++left)
        for (int b = 0; b < kSymbolCount; ++b) {
            const int target = b != left ? b : (left == 0 ? 1 : left - 1);
            d[at(target)] += oneIn(kSymbolCount) * oneIn(kSymbolCount);
        }
    return d;
}

// The near-miss symbol |L + o| mod 14, o drawn from the declared offsets.
Dist nearMiss(const Rules& r) {
    Dist d{};
    const int sides = static_cast<int>(r.nearMissOffsets.size());
    for (int left = 0; left < kSymbolCount; ++left)
        for (const int o : r.nearMissOffsets) {
            const int sum = left + o;
            d[at((sum < 0 ? -sum : sum) % kSymbolCount)] += oneIn(kSymbolCount) * oneIn(sides);
        }
    return d;
}

// Where the first stop of a reach action is wanted, over all left symbols.
const Dist& wantedOf(Action a, const Dist& any, const Dist& normalMiss, const Dist& near) {
    return a == Action::NormalMiss ? normalMiss : stopsNearMiss(a) ? near : any;
}

struct Timing {
    Ms reachTest;       // after the game start
    Ms noReachEnd;      // centre stop of a game without reach
    Ms lottery;         // the lottery's two ticks
    int firstPollShift; // symbols the centre reel moves on from c until the first poll
};

Timing timing(const Rules& r, int mode) {
    const Stages& st = r.stages;
    const auto& stops = r.mode[at(mode)].stops;
    const Ms reachTest = stops[0] + stops[1];
    const Ms lottery = 2 * st.lotteryStep;
    // Spin steps strictly before the opening stage (at the same moment the stage, armed
    // earlier, ticks first and restarts the countdown), then the slow steps up to the wait
    // stage's tick, which the first poll sees.
    const auto fast = static_cast<int>((reachTest + lottery + st.opening - 1) / st.spinStep);
    const int slow = st.wait / st.slowSpin;
    return {reachTest, reachTest + stops[2], lottery, fast + slow - 1};
}

// The display after a jackpot, from the resolution to the payout; the re-lottery spins first.
Ms displayMs(const Stages& st, bool relottery) {
    const Ms display = st.displayStart + st.display;
    return relottery ? st.relotteryStart + st.relotteryEnd + display : display;
}

// The re-lottery spin's steps: those due strictly before its end stage.
int relotterySteps(const Stages& st) {
    return (st.relotteryEnd - 1) / st.relotteryStep;
}

// x solving A x = b, exactly (A square and regular).
std::vector<Rational> solveLinear(Matrix a, std::vector<Rational> b) {
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        while (pivot < n && a[pivot][col] == Rational(0))
            ++pivot;
        if (pivot == n) throw std::domain_error("the chain of modes has no single solution");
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

// The stationary shares pi of a chain with moves P: pi P = pi, summing to 1.
std::vector<Rational> stationary(const Matrix& p) {
    const std::size_t n = p.size();
    Matrix a(n, std::vector<Rational>(n));
    std::vector<Rational> b(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            a[i][j] = (i == j ? Rational(1) : Rational(0)) - p[j][i];
    a[0].assign(n, Rational(1)); // one balance equation is redundant: the shares sum to 1
    b[0] = 1;
    return solveLinear(a, b);
}

// A mode's reach, hit and jackpot chances and the shares of the reach actions.
ModeTheory solveMode(const Rules& r, int m) {
    const ModeRules& mr = r.mode[at(m)];
    ModeTheory mt;
    // The left symbol, the forced reach's draw, and the right symbol when it is not forced.
    const Win& forced = mr.forcedReach;
    for (int left = 0; left < kSymbolCount; ++left)
        for (int v = 0; v < forced.size; ++v) {
            const Rational p = oneIn(kSymbolCount) * oneIn(forced.size);
            if (forced.wins(v)) {
                mt.reach += p;
                continue;
            }
            for (int right = 0; right < kSymbolCount; ++right)
                if (right == left) mt.reach += p * oneIn(kSymbolCount);
        }
    mt.hit = chanceOf(mr.reachHit);
    mt.jackpot = mt.reach * mt.hit;
    const auto rows = [&](const auto& side, const Rational& chance) {
        for (const Action a : side)
            mt.action[at(static_cast<int>(a))] += chance * oneIn(static_cast<int>(side.size()));
    };
    rows(r.hitRows, mt.hit);
    rows(r.missRows, Rational(1) - mt.hit);
    std::array<Rational, kShown> hits{};
    for (int a = 0; a < kActions; ++a) {
        const auto action = static_cast<Action>(a);
        mt.shown[at(shownOf(action))] += mt.action[at(a)];
        if (isHit(action)) hits[at(shownOf(action))] += mt.action[at(a)];
    }
    for (int s = 0; s < kShown; ++s) // a way of showing a reach that never comes hits never
        mt.shownHit[at(s)] =
            mt.shown[at(s)] == Rational(0) ? Rational(0) : hits[at(s)] / mt.shown[at(s)];
    mt.meanDrySpell = Rational(1) / mt.jackpot;
    return mt;
}

// Jackpot kinds, from the left symbol and the re-lottery's draw.
void solveKinds(const Rules& r, Theory& t) {
    for (int s = 0; s < kSymbolCount; ++s) {
        if (r.kakuhenSymbols.contains(s)) {
            t.kind[0] += oneIn(kSymbolCount);
            continue;
        }
        for (int d = 0; d < r.relottery.size; ++d)
            t.kind[r.relottery.wins(d) ? 1 : 2] += oneIn(kSymbolCount) * oneIn(r.relottery.size);
    }
    t.streakContinues = t.kind[0] + t.kind[1];
}

// The moves of the chain of modes from one game's start to the next.
Matrix modeMoves(const Theory& t) {
    Matrix p(kModes, std::vector<Rational>(kModes));
    for (int m = 0; m < kModes; ++m) {
        const Rational& j = t.mode[at(m)].jackpot;
        p[at(m)][at(m)] += Rational(1) - j;
        p[at(m)][kInside] += j * t.streakContinues;
        p[at(m)][kOutside] += j * t.kind[2];
    }
    return p;
}

// The centre counter c at a game start, given the mode at that start (pi: the modes' shares of
// games): a game in mode M' leaves mode M and c = x to the next game.
std::array<Dist, kModes> centreCounters(const Rules& r, const Theory& t,
                                        const std::vector<Rational>& pi) {
    const Dist normal = missTarget(), near = nearMiss(r), any = uniform();
    // One past the symbol a miss stopped on, over the rows of the miss side.
    Dist missC{};
    for (const Action a : r.missRows) {
        const Dist& wanted = wantedOf(a, any, normal, near);
        for (int y = 0; y < kSymbolCount; ++y)
            missC[at((y + 1) % kSymbolCount)] +=
                oneIn(static_cast<int>(r.missRows.size())) * wanted[at(y)];
    }
    const Rational relottery = chanceOf(r.relottery);
    const int spun = relotterySteps(r.stages);
    std::array<Dist, kModes> c{}; // P(mode, c), then normalised per mode
    for (int from = 0; from < kModes; ++from) {
        const ModeTheory& mt = t.mode[at(from)];
        const Rational& p = pi[at(from)];
        for (int x = 0; x < kSymbolCount; ++x) {
            c[at(from)][at(x)] += p * (Rational(1) - mt.reach) * oneIn(kSymbolCount) +
                                  p * mt.reach * (Rational(1) - mt.hit) * missC[at(x)];
            const Rational jackpotOnX = p * mt.jackpot * oneIn(kSymbolCount);
            if (r.kakuhenSymbols.contains(x)) {
                c[kInside][at(x)] += jackpotOnX;
            } else {
                c[kInside][at((x + spun) % kSymbolCount)] += jackpotOnX * relottery;
                c[kOutside][at(x)] += jackpotOnX * (Rational(1) - relottery);
            }
        }
    }
    for (int m = 0; m < kModes; ++m)
        if (!(pi[at(m)] == Rational(0))) // a mode the machine never reaches has no starts
            for (Rational& x : c[at(m)])
                x = x / pi[at(m)];
    return c;
}

// A mode's mean time from one game start to the next, with the centre counter at its starts.
Rational meanCycleMs(const Rules& r, const Theory& t, int m, const Dist& cm) {
    const ModeTheory& mt = t.mode[at(m)];
    const Rational relotteryExtra =
        t.kind[1] * (displayMs(r.stages, true) - displayMs(r.stages, false));
    const Dist any = uniform(), normalMiss = missTarget(), near = nearMiss(r);
    Rational reachEnd = 0;
    for (int a = 0; a < kActions; ++a) {
        const auto action = static_cast<Action>(a);
        if (mt.action[at(a)] == Rational(0)) continue;
        // The first stop: the left symbol or a free target for the hits and the normal
        // revival, the miss target, or the near miss for the super revival and the misses.
        const Dist& wanted = wantedOf(action, any, normalMiss, near);
        Rational length = 0;
        for (int x = 0; x < kSymbolCount; ++x)
            for (int y = 0; y < kSymbolCount; ++y)
                length += cm[at(x)] * wanted[at(y)] * gameLengthMs(r, m, a, x, y, false);
        if (isHit(action)) length += relotteryExtra;
        reachEnd += mt.action[at(a)] * length;
    }
    return (Rational(1) - mt.reach) * gameLengthMs(r, m, -1, 0, 0, false) + mt.reach * reachEnd +
           r.stages.nextGame;
}

// The points of a game: less its mode's cost, and the payout for a jackpot; what follows is the
// mode of the next game, kakuhen mode after a kakuhen jackpot or a re-lottery. So the points
// are a reward on the chain of modes, and their sum over n games S_n has the asymptotic
// variance of a Markov reward process. With g the mean per game, r_M the mean points of a game
// in mode M and P the chain's moves, the Poisson equation
//   h(M) = r_M - g + sum over M' of P(M, M') h(M')
// has a solution unique up to a constant (h(N) = 0 here). With it, D = R - g + h(M') - h(M) for
// a game in mode M with points R that leads to M' is a martingale difference,
// S_n - n g = sum of the D + h(M_0) - h(M_n), and the variance per game is the stationary mean
// of D squared:
//   sigma^2 = sum over M of pi_M E[(R - g + h(M') - h(M))^2 | M].
Rational pointsVariance(const Rules& r, const Theory& t, const Matrix& moves,
                        const std::vector<Rational>& pi) {
    const Rational& g = t.pointsPerGame;
    std::array<Rational, kModes> mean{};
    for (int m = 0; m < kModes; ++m)
        mean[at(m)] = Rational(-r.mode[at(m)].cost) + Rational(r.payout) * t.mode[at(m)].jackpot;
    // (I - P) h = r - g, with the first equation replaced by h(N) = 0.
    Matrix a(kModes, std::vector<Rational>(kModes));
    std::vector<Rational> b(kModes);
    for (int i = 0; i < kModes; ++i) {
        for (int j = 0; j < kModes; ++j)
            a[at(i)][at(j)] = (i == j ? Rational(1) : Rational(0)) - moves[at(i)][at(j)];
        b[at(i)] = mean[at(i)] - g;
    }
    a[kOutside].assign(kModes, Rational(0));
    a[kOutside][kOutside] = 1;
    b[kOutside] = 0;
    const std::vector<Rational> h = solveLinear(a, b);
    const auto square = [](const Rational& x) { return x * x; };
    Rational sum = 0;
    for (int m = 0; m < kModes; ++m) {
        const Rational j = t.mode[at(m)].jackpot;
        const Rational cost = Rational(-r.mode[at(m)].cost);
        // No jackpot: the mode stays. A jackpot: kakuhen mode next with streakContinues,
        // else outside it.
        const Rational dry = cost - g;
        const Rational paid = cost + Rational(r.payout) - g - h[at(m)];
        sum += pi[at(m)] * ((Rational(1) - j) * square(dry) +
                            j * t.streakContinues * square(paid + h[kInside]) +
                            j * t.kind[2] * square(paid + h[kOutside]));
    }
    return sum;
}

} // namespace

std::int64_t gameLengthMs(const Rules& r, int mode, int action, int c, int wanted, bool relottery) {
    const Stages& st = r.stages;
    const Timing tm = timing(r, mode);
    if (action < 0) return tm.noReachEnd;
    const int steps =
        (((wanted - c - tm.firstPollShift) % kSymbolCount) + kSymbolCount) % kSymbolCount;
    // The first poll, or the slow step that shows the wanted symbol (the poll due with it sees
    // it at once).
    const Ms stop = steps == 0 ? st.opening + st.wait + st.poll
                               : st.opening + st.slowSpin * Ms{st.wait / st.slowSpin + steps};
    Ms end = tm.reachTest + tm.lottery + stop;
    const auto a = static_cast<Action>(action);
    if (isRevival(a)) end += st.restart + st.landing;
    if (isHit(a)) end += displayMs(st, relottery);
    return end;
}

Rational Theory::streakShare(int k) const {
    return streakAtLeast(k) * kind[2];
}
Rational Theory::streakAtLeast(int k) const {
    return pow(streakContinues, k - 1);
}

Theory solve(const Rules& r) {
    Theory t;
    for (int m = 0; m < kModes; ++m)
        t.mode[at(m)] = solveMode(r, m);
    solveKinds(r, t);

    const Matrix moves = modeMoves(t);
    const std::vector<Rational> pi = stationary(moves);
    t.kakuhenGames = pi[kInside];
    t.gamesPerSpell = Rational(1) / moves[kInside][kOutside];
    t.jackpotPerGame = 0;
    t.pointsPerGame = 0;
    for (int m = 0; m < kModes; ++m) {
        t.jackpotPerGame += pi[at(m)] * t.mode[at(m)].jackpot;
        t.pointsPerGame -= Rational(r.mode[at(m)].cost) * pi[at(m)];
    }
    t.pointsPerGame += Rational(r.payout) * t.jackpotPerGame;
    t.meanStreak = Rational(1) / t.kind[2];

    const std::array<Dist, kModes> c = centreCounters(r, t, pi);
    t.meanCycleMs = 0;
    for (int m = 0; m < kModes; ++m) {
        t.mode[at(m)].meanCycleMs = meanCycleMs(r, t, m, c[at(m)]);
        t.meanCycleMs += pi[at(m)] * t.mode[at(m)].meanCycleMs;
    }
    t.gamesPerHour = Rational(kMsPerHour) / t.meanCycleMs;
    t.pointsPerHour = t.pointsPerGame * t.gamesPerHour;
    t.pointsVariance = pointsVariance(r, t, moves, pi);
    return t;
}

const Theory& theory() {
    // Solved once per machine played: the figures of the machine as it is chosen.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Theory>> solved;
    const MachineFile& m = playedMachine();
    const std::lock_guard lock(mutex);
    auto& t = solved[m.hash];
    if (!t) t = std::make_unique<Theory>(solve(m.rules));
    return *t;
}

} // namespace marovel
