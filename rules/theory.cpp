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

#include <cmath>
#include <cstddef>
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
    t.kakuhenShare = t.kind[0] + t.kind[1];
}

// The centre counter c at a game start, given the mode at that start: a game in mode M' leaves
// mode M and c = x to the next game. As a mixture of sources, each a share of all games (its
// weight, of many digits with ST) times a distribution of small fractions, so that the mean
// game length below mixes sums of small fractions instead of every term.
struct Source {
    Rational weight;
    Dist d;
};
using Sources = std::array<std::vector<Source>, kModes>;

// pi: the modes' shares of games; lastStGame: the share of games that are an ST's last, which
// lead out of kakuhen mode unless they bring a jackpot.
Sources centreCounters(const Rules& r, const Theory& t, const std::vector<Rational>& pi,
                       const Rational& lastStGame) {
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
    Sources sources;
    for (int from = 0; from < kModes; ++from) {
        const ModeTheory& mt = t.mode[at(from)];
        Dist noJackpot{}, toInside{}, toOutside{}; // per game in mode `from`
        for (int x = 0; x < kSymbolCount; ++x) {
            noJackpot[at(x)] = (Rational(1) - mt.reach) * oneIn(kSymbolCount) +
                               mt.reach * (Rational(1) - mt.hit) * missC[at(x)];
            const Rational jackpotOnX = mt.jackpot * oneIn(kSymbolCount);
            if (r.kakuhenSymbols.contains(x)) {
                toInside[at(x)] += jackpotOnX;
            } else {
                toInside[at((x + spun) % kSymbolCount)] += jackpotOnX * relottery;
                toOutside[at(x)] += jackpotOnX * (Rational(1) - relottery);
            }
        }
        const Rational& p = pi[at(from)];
        if (from == kInside) {
            sources[kInside].push_back({p - lastStGame, noJackpot});
            if (!(lastStGame == Rational(0))) sources[kOutside].push_back({lastStGame, noJackpot});
        } else {
            sources[kOutside].push_back({p, noJackpot});
        }
        sources[kInside].push_back({p, toInside});
        sources[kOutside].push_back({p, toOutside});
    }
    return sources;
}

// A mode's mean time from one game start to the next, with the centre counter at its starts
// (the mixture `sources`, which adds up to the mode's share of games `share`).
Rational meanCycleMs(const Rules& r, const Theory& t, int m, const std::vector<Source>& sources,
                     const Rational& share) {
    const ModeTheory& mt = t.mode[at(m)];
    const Rational relotteryExtra =
        t.kind[1] * (displayMs(r.stages, true) - displayMs(r.stages, false));
    const Dist any = uniform(), normalMiss = missTarget(), near = nearMiss(r);
    // The mean length of a reach game from each centre counter x.
    Dist fromX{};
    Rational extra = 0;
    for (int a = 0; a < kActions; ++a) {
        const auto action = static_cast<Action>(a);
        if (mt.action[at(a)] == Rational(0)) continue;
        // The first stop: the left symbol or a free target for the hits and the normal
        // revival, the miss target, or the near miss for the super revival and the misses.
        const Dist& wanted = wantedOf(action, any, normalMiss, near);
        for (int x = 0; x < kSymbolCount; ++x) {
            Rational length = 0;
            for (int y = 0; y < kSymbolCount; ++y)
                length += wanted[at(y)] * gameLengthMs(r, m, a, x, y, false);
            fromX[at(x)] += mt.action[at(a)] * length;
        }
        if (isHit(action)) extra += mt.action[at(a)] * relotteryExtra;
    }
    Rational reachEnd = extra;
    if (!(share == Rational(0))) { // a mode the machine never reaches has no starts
        Rational mixed = 0;
        for (const Source& s : sources) {
            Rational small = 0;
            for (int x = 0; x < kSymbolCount; ++x)
                small += s.d[at(x)] * fromX[at(x)];
            mixed += s.weight * small;
        }
        reachEnd += mixed / share;
    }
    return (Rational(1) - mt.reach) * gameLengthMs(r, m, -1, 0, 0, false) + mt.reach * reachEnd +
           r.stages.nextGame;
}

// The points of a game: less its cost, and the payout for a jackpot; what follows is the state
// of the next game (above). So the points are a reward on the chain of states, and their sum
// over n games S_n has the asymptotic variance of a Markov reward process. With g the mean per
// game, r_s the mean points of a game in state s and P the chain's moves, the Poisson equation
//   h(s) = r_s - g + sum over s' of P(s, s') h(s')
// has a solution unique up to a constant (h(N) = 0 here). With it, D = R - g + h(s') - h(s)
// for a game in state s with points R that leads to s' is a martingale difference,
// S_n - n g = sum of the D + h(s_0) - h(s_n), and the variance per game is the stationary mean
// of D squared:
//   sigma^2 = sum over s of pi_s E[(R - g + h(s') - h(s))^2 | s].
// Every jackpot leads to the same two states (kakuhen mode's first game with k, jitan's first
// or N with 1 - k), so with E = k h(K first) + (1 - k) h(J first) the state N's own equation
// gives E = (g - r_N) / j_N. Along a run of i games left at the chance j (q = 1 - j), with
// u = r - g + j E: h(i) = u (1 - q^i) / j, and h(i - 1) - h(i) = -u q^(i - 1). A run is
// entered at its top with J = jackpots per game times its share, and holds pi(i) = J q^(n-i):
// so each sum over its states is a sum of q^(n-i) (alpha + beta q^i)^2, in closed form.
Rational pointsVariance(const Rules& r, const Theory& t) {
    const Rational& g = t.pointsPerGame;
    const Rational& k = t.kakuhenShare;
    const Rational P(r.payout);
    const Rational costOut(r.mode[kOutside].cost), costIn(r.mode[kInside].cost);
    const Rational jN = t.mode[kOutside].jackpot, jK = t.mode[kInside].jackpot;
    const Rational rN = P * jN - costOut, rK = P * jK - costIn, rJ = P * jN - costIn;
    const Rational e = (g - rN) / jN;
    const Rational uK = rK - g + jK * e, uJ = rJ - g + jN * e;
    // h of the first game of kakuhen mode and of jitan (N without jitan: 0).
    const Rational hK = uK * t.stContinues / jK;
    const Rational hJ = uJ * t.pullBack / jN;
    const auto square = [](const Rational& x) { return x * x; };
    // A game with cost `cost` at the chance j, leaving h(s) = hs: the two jackpot terms.
    const auto jackpotTerms = [&](const Rational& cost, const Rational& hs) {
        return k * square(P - cost - g + hK - hs) +
               (Rational(1) - k) * square(P - cost - g + hJ - hs);
    };
    Rational sum = 0;
    // N: a game without a jackpot stays.
    const Rational piN = Rational(1) - t.kakuhenGames - t.jitanGames;
    sum += piN *
           ((Rational(1) - jN) * square(Rational(0) - costOut - g) + jN * jackpotTerms(costOut, 0));
    // A run of n states at the chance j with cost `cost`, entered with `entries` per game:
    // sum over i of pi(i) [q (-cost - g - u q^(i-1))^2 + j jackpotTerms(cost, h(i))], where
    // h(i) = u/j - (u/j) q^i. With weights q^(n-i) the sums of q^(n-i) q^(a i) are
    //   a = 0: S0 = (1 - q^n) / j;  a = 1: n q^n;  a = 2: T = q^(n+1) (1 - q^n) / j.
    const auto run = [&](int n, const Rational& j, const Rational& cost, const Rational& u,
                         const Rational& entries) {
        const Rational q = Rational(1) - j, qn = pow(q, n);
        const Rational s0 = (Rational(1) - qn) / j, s1 = Rational(n) * qn;
        const Rational s2q = qn * (Rational(1) - qn) / j; // T / q
        const Rational s2 = q * s2q;
        // sum of q^(n-i) (alpha + beta q^i)^2
        const auto w = [&](const Rational& alpha, const Rational& beta, const Rational& t2) {
            return square(alpha) * s0 + Rational(2) * alpha * beta * s1 + square(beta) * t2;
        };
        const Rational a = Rational(0) - cost - g;
        // q (a - (u/q) q^i)^2 = q a^2 - 2 a u q^i + (u^2/q) q^(2i): weighted, without dividing
        // by q.
        const Rational dry = q * square(a) * s0 - Rational(2) * a * u * s1 + square(u) * s2q;
        const Rational base = P - cost - g - u / j; // alpha of the jackpot terms; beta = u / j
        const Rational paid =
            k * w(base + hK, u / j, s2) + (Rational(1) - k) * w(base + hJ, u / j, s2);
        return entries * (dry + j * paid);
    };
    const Rational jackpots = t.jackpotPerGame;
    if (r.stGames > 0) {
        sum += run(r.stGames, jK, costIn, uK, jackpots * k);
    } else {
        // One state, left only by a jackpot: h = hK.
        sum += t.kakuhenGames * ((Rational(1) - jK) * square(Rational(0) - costIn - g) +
                                 jK * jackpotTerms(costIn, hK));
    }
    if (r.jitanGames > 0) sum += run(r.jitanGames, jN, costIn, uJ, jackpots * (Rational(1) - k));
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

double Theory::memoryGames() const {
    const Rational& jN = mode[kOutside].jackpot;
    // With jitan every jackpot leads out; without it only those into kakuhen mode.
    const Rational leaving = pullBack == Rational(0) ? kakuhenShare : Rational(1);
    const Rational in = jN * leaving, away = kakuhenGames + jitanGames;
    if (in == Rational(0) || away == Rational(0)) return 0;
    const Rational outside = Rational(1) - away;
    // Visits away from the outside mode begin at outside * in per game and hold `away` of the
    // games: each lasts away / (outside * in) games on average.
    const Rational out = outside * in / away;
    return (Rational(1) / (in + out)).toDouble();
}

Rational Theory::streakShare(int k) const {
    return streakAtLeast(k) * (Rational(1) - streakContinues);
}
Rational Theory::streakAtLeast(int k) const {
    return pow(streakContinues, k - 1);
}

Theory solve(const Rules& r) {
    Theory t;
    for (int m = 0; m < kModes; ++m)
        t.mode[at(m)] = solveMode(r, m);
    solveKinds(r, t);
    const Rational jN = t.mode[kOutside].jackpot, jK = t.mode[kInside].jackpot;
    const Rational& k = t.kakuhenShare;
    t.stContinues = r.stGames > 0 ? Rational(1) - pow(Rational(1) - jK, r.stGames) : Rational(1);
    t.pullBack = Rational(1) - pow(Rational(1) - jN, r.jitanGames);
    t.streakContinues = k * t.stContinues + (Rational(1) - k) * t.pullBack;

    // The states at a game start: outside (N), jitan with i games left, kakuhen mode (with i ST
    // games left). Every jackpot leads to the first game of kakuhen mode with the share k, else
    // to the first of jitan (N without it); a game without one moves one state on. So per
    // jackpot the chain plays on average k s_K / j_K games in kakuhen mode, (1 - k) s_J / j_N
    // in jitan and (1 - c) / j_N outside, and the jackpots per game are one over their sum.
    const Rational kakuhenPerJackpot = k * t.stContinues / jK;
    const Rational jitanPerJackpot = (Rational(1) - k) * t.pullBack / jN;
    const Rational outsidePerJackpot = (Rational(1) - t.streakContinues) / jN;
    t.jackpotPerGame = Rational(1) / (kakuhenPerJackpot + jitanPerJackpot + outsidePerJackpot);
    t.kakuhenGames = t.jackpotPerGame * kakuhenPerJackpot;
    t.jitanGames = t.jackpotPerGame * jitanPerJackpot;
    const Rational outsideGames = Rational(1) - t.kakuhenGames - t.jitanGames;
    t.pointsPerGame = Rational(r.payout) * t.jackpotPerGame -
                      Rational(r.mode[kOutside].cost) * outsideGames -
                      Rational(r.mode[kInside].cost) * (t.kakuhenGames + t.jitanGames);
    // A spell begins at a jackpot at the outside odds that leads into kakuhen mode; it plays
    // s_K / j_K games per visit of kakuhen mode, and goes on with another visit with k s_K.
    t.spellStarts = (Rational(1) - t.kakuhenGames) * jN * k;
    t.gamesPerSpell = t.stContinues / (jK * (Rational(1) - k * t.stContinues));
    t.meanStreak = Rational(1) / (Rational(1) - t.streakContinues);

    // The reels play at a mode's pace: jitan at the outside one. A game in kakuhen mode
    // without a jackpot leads out of it only as its last ST game.
    const std::vector<Rational> pi{Rational(1) - t.kakuhenGames, t.kakuhenGames};
    const Rational lastStGame =
        r.stGames > 0 ? t.jackpotPerGame * k * pow(Rational(1) - jK, r.stGames - 1) : Rational(0);
    const Sources c = centreCounters(r, t, pi, lastStGame);
    t.meanCycleMs = 0;
    for (int m = 0; m < kModes; ++m) {
        t.mode[at(m)].meanCycleMs = meanCycleMs(r, t, m, c[at(m)], pi[at(m)]);
        t.meanCycleMs += pi[at(m)] * t.mode[at(m)].meanCycleMs;
    }
    t.gamesPerHour = Rational(kMsPerHour) / t.meanCycleMs;
    t.pointsPerHour = t.pointsPerGame * t.gamesPerHour;
    t.pointsVariance = pointsVariance(r, t);
    return t;
}

RunShares sharesOfRun(const Rules& r, const Theory& t, std::int64_t n) {
    RunShares out;
    if (n <= 0) return out;
    using Real = long double;
    const Real jN = static_cast<Real>(t.mode[kOutside].jackpot.toDouble());
    const Real jK = static_cast<Real>(t.mode[kInside].jackpot.toDouble());
    const Real k = static_cast<Real>(t.kakuhenShare.toDouble());
    // Every jackpot enters the first game of kakuhen mode with the share k, else the first of
    // jitan (outside without it), and a game without one moves on by one game: what entered
    // i games ago is still there with the chance (1 - j)^i, for at most the ST's (or jitan's)
    // games. So the share in kakuhen mode follows S' = qS + E' - q^n E'', with E' what enters
    // now and E'' what entered n games before, kept in a ring: a step per game, not per state.
    struct Run {
        Real q = 1, qn = 0;        // survival per game, and after the whole run
        std::vector<Real> entered; // the last `games` entries; empty: the mode has no end
        Real share = 0;
        void step(Real entering, std::int64_t played) {
            Real leaving = 0;
            if (!entered.empty()) {
                Real& slot = entered[static_cast<std::size_t>(
                    played % static_cast<std::int64_t>(entered.size()))];
                leaving = qn * slot;
                slot = entering;
            }
            share = q * share + entering - leaving;
        }
    };
    const auto runOf = [](Real j, int games) {
        Run run;
        run.q = 1 - j;
        if (games > 0) {
            run.qn = std::pow(run.q, static_cast<Real>(games));
            run.entered.assign(static_cast<std::size_t>(games), 0);
        }
        return run;
    };
    Run kakuhen = runOf(jK, r.stGames);
    Run jitan = runOf(jN, r.jitanGames); // the machine starts outside kakuhen mode
    const Real stationaryK = static_cast<Real>(t.kakuhenGames.toDouble());
    const Real stationaryJ = static_cast<Real>(t.jitanGames.toDouble());
    Real sumK = 0, sumJ = 0;
    std::int64_t played = 0;
    for (; played < n; ++played) {
        const Real inK = kakuhen.share, inJ = jitan.share;
        sumK += inK;
        sumJ += inJ;
        // Settled: the rest of the run plays at the stationary shares.
        if (std::fabs(inK - stationaryK) < 1e-18L && std::fabs(inJ - stationaryJ) < 1e-18L) {
            ++played;
            break;
        }
        const Real jackpots = (1 - inK) * jN + inK * jK;
        kakuhen.step(jackpots * k, played + 1);
        if (r.jitanGames > 0) jitan.step(jackpots * (1 - k), played + 1);
    }
    sumK += static_cast<Real>(n - played) * stationaryK;
    sumJ += static_cast<Real>(n - played) * stationaryJ;
    out.kakuhen = static_cast<double>(sumK / static_cast<Real>(n));
    out.jitan = static_cast<double>(sumJ / static_cast<Real>(n));
    return out;
}

const Theory& theory() {
    return playedTheory();
}

} // namespace marovel
