// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/stats/intervals.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>

namespace marovel::sim {

namespace bm = boost::math;

// Leaving 2.5% in each tail makes a 95% interval. One degree of freedom gives about 12.71; many
// approach the normal 1.96.
double studentT975(long df) {
    return bm::quantile(bm::students_t_distribution<double>(static_cast<double>(df)), 0.975);
}

namespace {

// The 97.5% quantile of the standard normal distribution.
double normal975() {
    // Worked out once, on the first call; the language makes this initialisation thread-safe.
    static const double z = bm::quantile(bm::normal_distribution<double>(), 0.975);
    return z;
}

} // namespace

Estimate wilsonEstimate(double y, double n) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    if (n <= 0) return {nan, nan, nan};
    const double z = normal975(), z2 = z * z;
    const double p = y / n;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // All or none: the interval reaches 1 or 0 itself, which rounding could leave just short of.
    return {p,
            y <= 0 ? 0.0 : std::max(0.0, centre - half),
            y >= n ? 1.0 : std::min(1.0, centre + half),
            n,
            0,
            0};
}

Estimate ratioEstimate(const std::vector<Tally>& batches, const TallyValue& y,
                       const TallyValue& x) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    double sumY = 0, sumX = 0;
    long used = 0;
    for (const Tally& b : batches) {
        if (b.allGames() == 0) continue;
        sumY += y(b);
        sumX += x(b);
        ++used;
    }
    if (sumX == 0) return {nan, nan, nan};
    const double r = sumY / sumX;
    if (used < 2) return {r, nan, nan};
    double squares = 0;
    for (const Tally& b : batches) {
        if (b.allGames() == 0) continue;
        const double z = y(b) - r * x(b);
        squares += z * z;
    }
    // A batch with none of the ratio's events (no game in kakuhen mode, say) adds nothing to
    // the squares: the spread is learnt from the others alone, and Student's t gets their
    // degrees of freedom.
    long informative = 0;
    for (const Tally& b : batches)
        if (b.allGames() > 0 && x(b) != 0) ++informative;
    if (informative < 2) return {r, nan, nan};
    const double n = static_cast<double>(used);
    const double se = std::sqrt(squares / (n - 1) * n) / sumX;
    const double half = studentT975(informative - 1) * se;
    return {r, r - half, r + half, 0, se, informative - 1};
}

std::vector<Tally> joinBatches(const std::vector<Tally>& batches, std::size_t stretch,
                               std::size_t group) {
    stretch = std::max<std::size_t>(stretch, 1);
    group = std::max<std::size_t>(group, 1);
    std::vector<Tally> out;
    for (std::size_t start = 0; start < batches.size(); start += stretch) {
        const std::size_t end = std::min(batches.size(), start + stretch);
        const std::size_t first = out.size();
        for (std::size_t i = start; i < end; ++i) {
            const std::size_t inGroup = (i - start) % group;
            // A last group shorter than the others stays with the one before it.
            const bool shortLast = inGroup == 0 && end - i < group && out.size() > first;
            if (inGroup == 0 && !shortLast) out.emplace_back();
            out.back().add(batches[i]);
        }
    }
    return out;
}

double pValue(const Estimate& e, double theory) {
    if (std::isnan(e.value) || std::isnan(theory)) return std::numeric_limits<double>::quiet_NaN();
    double z = 0, spread = 0;
    if (e.trials > 0) {
        // The spread comes from the theory's share, not the observed one. Positive trials mark a
        // share; otherwise a positive df marks a ratio.
        spread = std::sqrt(theory * (1 - theory) / e.trials);
    } else if (e.df > 0) {
        spread = e.se;
    } else {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // A share whose theory is 0 or 1 is wrong at its first other outcome; batches that all agree
    // tell nothing.
    if (!(spread > 0)) {
        if (e.trials > 0) return e.value == theory ? 1.0 : 0.0;
        return std::numeric_limits<double>::quiet_NaN();
    }
    z = std::abs(e.value - theory) / spread;
    // The complement gives the upper tail directly, without the digits lost in 1 - cdf; doubling
    // covers both sides, so z = 1.96 gives about 0.05.
    if (e.trials > 0) return 2 * bm::cdf(bm::complement(bm::normal_distribution<double>(), z));
    return 2 * bm::cdf(bm::complement(
                   bm::students_t_distribution<double>(static_cast<double>(e.df)), z));
}

} // namespace marovel::sim
