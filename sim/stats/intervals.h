// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Estimates with 95% intervals by batch means.

#include "sim/stats/statistics.h"

#include <functional>
#include <vector>

namespace marovel::sim {

struct Estimate {
    double value, low, high; // NaN where there is nothing to estimate from
    // For a test of a theoretical value: a share's trials (Wilson), or a ratio's standard
    // error and degrees of freedom (batch means).
    double trials = 0, se = 0;
    long df = 0;
};

// The two-sided p-value of the estimate against a theoretical value: the score test for a
// share (the test whose inversion is Wilson's interval), Student's t for a ratio.
double pValue(const Estimate& e, double theory);

using TallyValue = std::function<double(const Tally&)>;

// The ratio sum(y) / sum(x) over all games, with a 95% interval from the spread of the batches
// (the ratio estimator's linearisation, Student's t with batches - 1 degrees of freedom, the
// batches counted being those where x is not 0). Batches without games are left out.
Estimate ratioEstimate(const std::vector<Tally>& batches, const TallyValue& y, const TallyValue& x);

// The batches joined into longer ones: each stretch of `stretch` neighbours (one machine's
// batches) in groups of `group`, a stretch's last short group joined into the one before it.
// Batches only a few times longer than the chain's memory are not independent enough for batch
// means; joined, they are.
std::vector<Tally> joinBatches(const std::vector<Tally>& batches, std::size_t stretch,
                               std::size_t group);

// A share of independent trials, y successes in n, with Wilson's 95% score interval: for
// figures whose trials do not depend on one another (given the mode, every game's reach and
// jackpot are fresh draws), and sound also when successes are few or none.
Estimate wilsonEstimate(double successes, double trials);

// The 97.5% quantile of Student's t distribution (Boost's).
double studentT975(long degreesOfFreedom);

} // namespace marovel::sim
