// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact law of a session's points: what K games from a given state mix end with, and how
// low the points fall on the way. Exact in probability up to the rounding of doubles: every
// chance of the law is the chain's own, summed in double precision: each point's chance within
// 1e-13 of the exact fraction (the checks measure it against exact rationals), so that a chance
// of 0 may read as a rounding error either side of it.

#include "rules/law/session_chain.h"

#include <cstdint>
#include <vector>

namespace marovel::rules {

// The law of the points at a session's end: P(points = lowest + i) = mass[i].
struct PointsLaw {
    std::int64_t lowest = 0;
    std::vector<double> mass;

    double mean() const;
    double sd() const;
    // P(points <= x) and P(points > x).
    double atMost(std::int64_t x) const;
    double above(std::int64_t x) const { return 1 - atMost(x); }
    // The smallest x with P(points <= x) >= q: the q-quantile as a whole number of points.
    std::int64_t quantile(double q) const;
    // The exact two-sided p of `x`: twice the smaller of P(points <= x) and P(points >= x),
    // at most 1.
    double twoSidedP(std::int64_t x) const;
    // P(points < x) + P(points = x) / 2: where x stands among sessions of this length.
    double standing(std::int64_t x) const;
};

// The points after `games` games of `chain` begun in the state mix `from` (a chance per
// state). Through the chain's generating function on the roots of unity: the per-game matrix
// of polynomials raised to the K-th power at every root, then one inverse Fourier transform.
// The transform spans the totals that hold all but 1e-18 of the law on either side (Chernoff's
// bound), so what wraps around is below the rounding. Time O(R log R) with R that span, a few
// dozen standard deviations (about 190,000 points for 10,000 games); memory O(R).
PointsLaw pointsAfter(const SessionChain& chain, std::int64_t games,
                      const std::vector<double>& from);

// How low a session goes: the law of its lowest point, counted after every game's cost (before
// its payout), the start's 0 included. below[b] = P(the points fall below -b at some moment),
// for every budget b from 0 to games * max cost (beyond it the chance is 0).
struct LowestLaw {
    std::vector<double> below;

    // The ruin risk of a budget: the chance that the points fall below -budget.
    double ruin(std::int64_t budget) const;
    // The smallest budget whose ruin risk is at most `risk`.
    std::int64_t budgetFor(double risk) const;
    // P(lowest point = -b).
    double lowestAt(std::int64_t b) const;
    // The lowest point's q-quantile (a number <= 0).
    std::int64_t quantile(double q) const;
};

// By a path programme backwards over the games: for every state and every cushion above the
// barrier, the chance to fall through it in the games left; every budget at once. Time
// O(states * max cost * games^2), memory O(states * max cost * games).
LowestLaw lowestPoint(const SessionChain& chain, std::int64_t games,
                      const std::vector<double>& from);

} // namespace marovel::rules
