// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's figures derived from its rules, exactly.
//
// Per game, in mode M (kakuhen mode off: N, on: K), everything is decided by fresh draws:
//   reach    r_M = P(forced) + P(not forced) / 14: the forced reach is Draw(12) = 1 outside
//            kakuhen mode and Draw(3) = 1 in it, otherwise the right symbol is a free Draw(14)
//            that matches the left one time in 14.            r_N = 25/168, r_K = 8/21
//   hit      h_M: Draw(9) = 0 outside, Draw(3) = 0 in it.    h_N = 1/9,    h_K = 1/3
//   jackpot  j_M = r_M h_M.                                   j_N = 25/1512, j_K = 8/63
//   action   Draw(20) on the hit side (1, 1, 4, 2, 8, 4 values) or the miss side (12, 6, 2).
//   kind     the left symbol is uniform: 5/14 kakuhen symbols give a kakuhen jackpot; the 9/14
//            normal symbols give a re-lottery when Draw(5) = 2, else a normal jackpot:
//            25/70, 9/70, 36/70.
//
// Kakuhen mode changes only at jackpots, so the modes of successive games form a two-state
// chain: N -> K with a = j_N (25 + 9)/70, K -> N with b = j_K 36/70. Its stationary shares are
// pi_K = a / (a + b) and pi_N = b / (a + b); a kakuhen spell lasts 1/b games on average. Every
// dry spell lies in one mode, so it is geometric with j_M: mean 1/j_M, and
// P(at least d games) = (1 - j_M)^(d - 1). A chain of jackpots goes on after each jackpot with
// the chance 34/70 that it leads into kakuhen mode: exactly k jackpots with (34/70)^(k-1) 36/70,
// 35/18 on average. Points per game: -11 pi_N + 370 (pi_N j_N + pi_K j_K).
//
// Timing, in ms from the game start S. The reach test comes at R = 3000 (N) or 1700 (K); a game
// without reach ends when the centre reel stops, R + 1000 or R + 700. With a reach the lottery
// ticks at R + 1 and R + 2; from its last tick (t = 0) the opening stage comes at 2000 and the
// polling stage ticks from 5001 on. The centre reel steps every 30 ms from S until the opening
// stage, then every 500 ms from t = 2500: at the first poll it shows c + F + 5, where c is its
// rotation counter at S and F the number of 30 ms steps before the opening stage. The poll stops
// it m = (wanted - shown) mod 14 steps later: at 5001 when m = 0, else at 5000 + 500 m. A miss
// ends there; a revival stands 1000 ms, spins 1000 ms and lands; a jackpot adds its display
// (7100 ms, or 10100 with the re-lottery). The next game starts 1500 ms after a game ends.
//
// The wanted symbol is the left symbol or a free Draw(14) for the hits and the normal revival:
// uniform, so m is uniform whatever c is. For the misses and the super revival's near miss it is
// not uniform, so the mean needs the distribution of c. The counter c is set by the game before,
// independently of anything earlier: after a game without reach it is the centre stop's
// Draw(14); after a jackpot the left symbol (the re-lottery spin makes 14 steps, back to it,
// since its end stage, armed first, ticks before the 15th step due at the same moment);
// after a miss one past the symbol it stopped on. So the pair (mode, c) at a game start depends
// only on the previous game's mode, and the mean game length is an exact mean over the 14 stop
// positions under that distribution.
#include "sim/stats/theory.h"

#include "sim/stats/machine_clock.h"

namespace marovel::sim {
namespace {

using Dist = std::array<Rational, kSymbols>; // over the 14 symbols

constexpr bool isKakuhenSymbol(int s) {
    return s == 1 || s == 3 || s == 5 || s == 7 || s == 9;
}

// Draw(n) = v with chance 1/n.
Rational chance(int n) {
    return Rational(1, n);
}

Dist uniform() {
    Dist d;
    d.fill(chance(kSymbols));
    return d;
}

// The miss target: b = Draw(14); b = L is moved to the symbol below (1 below 0).
Dist missTarget() {
    Dist d{};
    for (int left = 0; left < kSymbols; ++left)
        for (int b = 0; b < kSymbols; ++b) {
            const int target = b != left ? b : (left == 0 ? 1 : left - 1);
            d[static_cast<std::size_t>(target)] += chance(kSymbols) * chance(kSymbols);
        }
    return d;
}

// The near-miss symbol |L + o| mod 14 with o = -1 or 1 by Draw(2).
Dist nearMiss() {
    Dist d{};
    for (int left = 0; left < kSymbols; ++left)
        for (int o : {-1, 1}) {
            const int sum = left + o;
            d[static_cast<std::size_t>((sum < 0 ? -sum : sum) % kSymbols)] +=
                chance(kSymbols) * chance(2);
        }
    return d;
}

struct Timing {
    int reachTest;      // after the game start
    int noReachEnd;     // centre stop of a game without reach
    int firstPollShift; // symbols the centre reel moves on from c until the first poll
};

constexpr int kLottery = 2, kOpening = 2000, kFirstPoll = 5001, kWait = 5000, kSlowStep = 500,
              kSpinStep = 30, kRevival = 2000, kDisplay = 7100, kRelotteryDisplay = 10100;

constexpr Timing timing(int mode) {
    const int left = mode == kOutside ? 2000 : 1000;
    const int right = mode == kOutside ? 1000 : 700;
    const int centre = right;
    const int reachTest = left + right;
    // Steps at 30 ms strictly before the opening stage (at the same moment the stage, armed
    // earlier, ticks first and restarts the countdown), then the slow steps up to the wait
    // stage's 5000 ms, which the first poll sees.
    const int fast = (reachTest + kLottery + kOpening - 1) / kSpinStep;
    const int slow = (kWait - kOpening) / kSlowStep;
    return {reachTest, reachTest + centre, fast + slow - 1};
}

constexpr bool isRevival(Action a) {
    return a == Action::NormalRevival || a == Action::SuperRevival ||
           a == Action::NoticeSuperRevival;
}

// Mean game length of a reach action whose first stop wants a symbol drawn from `wanted`, with
// c drawn from `c`; a hit's display counted as without re-lottery.
Rational meanLength(int mode, Action action, const Dist& c, const Dist& wanted) {
    Rational sum = 0;
    for (int x = 0; x < kSymbols; ++x)
        for (int y = 0; y < kSymbols; ++y)
            sum += c[static_cast<std::size_t>(x)] * wanted[static_cast<std::size_t>(y)] *
                   gameLengthMs(mode, static_cast<int>(action), x, y, false);
    return sum;
}

// Draw(20) values per reach action, hit side then miss side.
constexpr std::array<int, kActions> kActionDraws{1, 1, 4, 2, 8, 4, 12, 6, 2};

// A mode's reach, hit and jackpot chances and the shares of the reach actions.
ModeTheory deriveMode(int m) {
    const std::array<int, kModes> forcedN{12, 3}, hitN{9, 3};
    ModeTheory mt;
    const Rational forced = chance(forcedN[static_cast<std::size_t>(m)]);
    mt.reach = forced + (Rational(1) - forced) * chance(kSymbols);
    mt.hit = chance(hitN[static_cast<std::size_t>(m)]);
    mt.jackpot = mt.reach * mt.hit;
    for (int a = 0; a < kActions; ++a) {
        const Rational side = isHit(static_cast<Action>(a)) ? mt.hit : Rational(1) - mt.hit;
        const Rational share = side * Rational(kActionDraws[static_cast<std::size_t>(a)], 20);
        mt.action[static_cast<std::size_t>(a)] = share;
        mt.shown[static_cast<std::size_t>(shownOf(static_cast<Action>(a)))] += share;
    }
    std::array<Rational, kShown> hits{};
    for (int a = 0; a < kActions; ++a)
        if (isHit(static_cast<Action>(a)))
            hits[static_cast<std::size_t>(shownOf(static_cast<Action>(a)))] +=
                mt.action[static_cast<std::size_t>(a)];
    for (int s = 0; s < kShown; ++s)
        mt.shownHit[static_cast<std::size_t>(s)] =
            hits[static_cast<std::size_t>(s)] / mt.shown[static_cast<std::size_t>(s)];
    mt.meanDrySpell = Rational(1) / mt.jackpot;
    return mt;
}

// Jackpot kinds, from the left symbol and Draw(5).
void deriveKinds(Theory& t) {
    for (int s = 0; s < kSymbols; ++s) {
        if (isKakuhenSymbol(s)) {
            t.kind[0] += chance(kSymbols);
            continue;
        }
        for (int d = 0; d < 5; ++d)
            t.kind[d == 2 ? 1 : 2] += chance(kSymbols) * chance(5);
    }
    t.streakContinues = t.kind[0] + t.kind[1];
}

// The centre counter c at a game start, given the mode at that start (pi: the modes' shares of
// games): a game in mode M' leaves mode M and c = x to the next game.
std::array<Dist, kModes> centreCounters(const Theory& t, const std::array<Rational, kModes>& pi) {
    const Dist missC = [] {
        const Dist normal = missTarget(), near = nearMiss();
        Dist d{};
        for (int y = 0; y < kSymbols; ++y) // one past the symbol the miss stopped on
            d[static_cast<std::size_t>((y + 1) % kSymbols)] =
                Rational(12, 20) * normal[static_cast<std::size_t>(y)] +
                Rational(8, 20) * near[static_cast<std::size_t>(y)];
        return d;
    }();
    std::array<Dist, kModes> c{}; // P(mode, c), then normalised per mode
    for (int from = 0; from < kModes; ++from) {
        const ModeTheory& mt = t.mode[static_cast<std::size_t>(from)];
        const Rational p = pi[static_cast<std::size_t>(from)];
        for (int x = 0; x < kSymbols; ++x) {
            const auto xi = static_cast<std::size_t>(x);
            c[static_cast<std::size_t>(from)][xi] +=
                p * (Rational(1) - mt.reach) * chance(kSymbols) +
                p * mt.reach * (Rational(1) - mt.hit) * missC[xi];
            const Rational jackpotOnX = p * mt.jackpot * chance(kSymbols);
            if (isKakuhenSymbol(x)) {
                c[kInside][xi] += jackpotOnX;
            } else {
                c[kInside][xi] += jackpotOnX * chance(5);
                c[kOutside][xi] += jackpotOnX * Rational(4, 5);
            }
        }
    }
    for (int m = 0; m < kModes; ++m)
        for (Rational& x : c[static_cast<std::size_t>(m)])
            x = x / pi[static_cast<std::size_t>(m)];
    return c;
}

// A mode's mean time from one game start to the next, with the centre counter at its starts.
Rational meanCycleMs(const Theory& t, int m, const Dist& cm) {
    const ModeTheory& mt = t.mode[static_cast<std::size_t>(m)];
    const Rational relotteryExtra = t.kind[1] * (kRelotteryDisplay - kDisplay);
    const Dist any = uniform(), normalMiss = missTarget(), near = nearMiss();
    Rational reachEnd = 0;
    for (int a = 0; a < kActions; ++a) {
        const auto action = static_cast<Action>(a);
        // The first stop: the left symbol or a free target for the hits and the normal
        // revival, the miss target, or the near miss for the super revival and the misses.
        const Dist& wanted =
            action == Action::NormalMiss ? normalMiss
            : action == Action::SuperRevival || action == Action::NoticeSuperRevival ||
                    action == Action::SuperMiss || action == Action::NoticeSuperMiss
                ? near
                : any;
        Rational length = meanLength(m, action, cm, wanted);
        if (isHit(action)) length += relotteryExtra;
        reachEnd += mt.action[static_cast<std::size_t>(a)] * length;
    }
    return (Rational(1) - mt.reach) * gameLengthMs(m, -1, 0, 0, false) + mt.reach * reachEnd +
           kNextGame;
}

Theory derive() {
    Theory t;
    for (int m = 0; m < kModes; ++m)
        t.mode[static_cast<std::size_t>(m)] = deriveMode(m);
    deriveKinds(t);

    const ModeTheory& out = t.mode[kOutside];
    const ModeTheory& in = t.mode[kInside];
    const Rational toK = out.jackpot * t.streakContinues, toN = in.jackpot * t.kind[2];
    const std::array<Rational, kModes> pi{toN / (toK + toN), toK / (toK + toN)};
    t.kakuhenGames = pi[kInside];
    t.gamesPerSpell = Rational(1) / toN;
    t.jackpotPerGame = pi[kOutside] * out.jackpot + pi[kInside] * in.jackpot;
    t.pointsPerGame = Rational(-kCostOutside) * pi[kOutside] + Rational(kPayout) * t.jackpotPerGame;
    t.meanStreak = Rational(1) / t.kind[2];

    const std::array<Dist, kModes> c = centreCounters(t, pi);
    for (int m = 0; m < kModes; ++m)
        t.mode[static_cast<std::size_t>(m)].meanCycleMs =
            meanCycleMs(t, m, c[static_cast<std::size_t>(m)]);
    t.meanCycleMs = pi[kOutside] * out.meanCycleMs + pi[kInside] * in.meanCycleMs;
    t.gamesPerHour = Rational(kMsPerHour) / t.meanCycleMs;
    t.pointsPerHour = t.pointsPerGame * t.gamesPerHour;
    return t;
}

} // namespace

std::int64_t gameLengthMs(int mode, int action, int c, int wanted, bool relottery) {
    const Timing tm = timing(mode);
    if (action < 0) return tm.noReachEnd;
    const int steps = (((wanted - c - tm.firstPollShift) % kSymbols) + kSymbols) % kSymbols;
    std::int64_t end =
        tm.reachTest + kLottery + (steps == 0 ? kFirstPoll : kWait + kSlowStep * steps);
    const auto a = static_cast<Action>(action);
    if (isRevival(a)) end += kRevival;
    if (isHit(a)) end += relottery ? kRelotteryDisplay : kDisplay;
    return end;
}

Rational Theory::streakShare(int k) const {
    return streakAtLeast(k) * kind[2];
}
Rational Theory::streakAtLeast(int k) const {
    return pow(streakContinues, k - 1);
}

const Theory& theory() {
    static const Theory t = derive();
    return t;
}

// The points of a game: -11 for a game begun outside kakuhen mode, 0 in it, and 370 for a
// jackpot; what follows is the mode of the next game, kakuhen mode after a kakuhen jackpot or a
// re-lottery. So the points are a reward on the two-state chain of modes, and their sum over n
// games S_n has the asymptotic variance of a Markov reward process. With g the mean per game,
// r_M the mean points of a game in mode M and P the chain's moves, the Poisson equation
//   h(M) = r_M - g + sum over M' of P(M, M') h(M')
// has a solution unique up to a constant (h(N) = 0 here; then h(K) = (r_K - g) / P(K, N)).
// With it, D = R - g + h(M') - h(M) for a game in mode M with points R that leads to M' is a
// martingale difference, S_n - n g = sum of the D + h(M_0) - h(M_n), and the variance per game
// is the stationary mean of D squared:
//   sigma^2 = sum over M of pi_M E[(R - g + h(M') - h(M))^2 | M].
Rational pointsVariancePerGame() {
    static const Rational variance = [] {
        const Theory& t = theory();
        const std::array<Rational, kModes> pi{Rational(1) - t.kakuhenGames, t.kakuhenGames};
        const std::array<Rational, kModes> cost{-kCostOutside, 0};
        const Rational g = t.pointsPerGame;
        const Rational toN = t.mode[kInside].jackpot * t.kind[2];
        const Rational meanInside = cost[kInside] + Rational(kPayout) * t.mode[kInside].jackpot;
        const std::array<Rational, kModes> h{0, (meanInside - g) / toN};
        Rational sum = 0;
        for (int m = 0; m < kModes; ++m) {
            const auto mi = static_cast<std::size_t>(m);
            const Rational j = t.mode[mi].jackpot;
            const auto square = [](const Rational& x) { return x * x; };
            // No jackpot: the mode stays. A jackpot: kakuhen mode next with streakContinues,
            // else outside it.
            const Rational dry = cost[mi] - g;
            const Rational paid = cost[mi] + Rational(kPayout) - g - h[mi];
            const Rational e = (Rational(1) - j) * square(dry) +
                               j * t.streakContinues * square(paid + h[kInside]) +
                               j * t.kind[2] * square(paid + h[kOutside]);
            sum += pi[mi] * e;
        }
        return sum;
    }();
    return variance;
}

} // namespace marovel::sim
