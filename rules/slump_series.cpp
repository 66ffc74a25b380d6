// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/slump_series.h"

#include <algorithm>
#include <cmath>

namespace marovel {

SlumpSeries::SlumpSeries(std::size_t maxBuckets)
    : maxBuckets_(std::max<std::size_t>(maxBuckets, 2)) {
    buckets_.reserve(maxBuckets_);
}

SlumpSeries::SlumpSeries(std::size_t maxBuckets, std::int64_t gamesPerBucket,
                         std::vector<Bucket> buckets)
    : maxBuckets_(std::max<std::size_t>(maxBuckets, 2)), width_(gamesPerBucket),
      buckets_(std::move(buckets)) {}

void SlumpSeries::add(std::int64_t game, std::int64_t points, bool jackpot) {
    // Games count from 1: at a width of 4, games 1 to 4 give index 0 and game 5 gives 1.
    auto index = static_cast<std::size_t>((game - 1) / width_);
    if (index >= maxBuckets_) {
        // With 4 buckets of one game each, game 5 gives index 4; halving leaves 2 buckets of width
        // 2, and the new index 2 opens a third.
        halve();
        index = static_cast<std::size_t>((game - 1) / width_);
    }
    if (index >= buckets_.size()) buckets_.push_back({game, points, game, points, 0, 0});
    Bucket& b = buckets_.back();
    // Strict comparisons keep the earliest game among equal extremes, as halve() also does.
    if (points < b.minPoints) b.minGame = game, b.minPoints = points;
    if (points > b.maxPoints) b.maxGame = game, b.maxPoints = points;
    if (jackpot && b.jackpotGame == 0) b.jackpotGame = game, b.jackpotPoints = points;
}

// Two buckets become one: twice the games each.
void SlumpSeries::halve() {
    std::vector<Bucket> merged;
    merged.reserve(maxBuckets_);
    // An odd last bucket is carried over half full and later games still fill it: 5 single games
    // become 3 buckets, and game 6 gets index 2.
    for (std::size_t i = 0; i < buckets_.size(); i += 2) {
        Bucket b = buckets_[i];
        if (i + 1 < buckets_.size()) {
            const Bucket& c = buckets_[i + 1];
            if (c.minPoints < b.minPoints) b.minGame = c.minGame, b.minPoints = c.minPoints;
            if (c.maxPoints > b.maxPoints) b.maxGame = c.maxGame, b.maxPoints = c.maxPoints;
            if (b.jackpotGame == 0)
                b.jackpotGame = c.jackpotGame, b.jackpotPoints = c.jackpotPoints;
        }
        merged.push_back(b);
    }
    buckets_ = std::move(merged);
    width_ *= 2;
}

double niceStep(double span, int lines) {
    // The floor of 1 keeps log10 off zero; `lines` must be positive. A span of 900 over 4 lines
    // gives 225, magnitude 100, step 500.
    const double raw = std::max(span, 1.0) / lines;
    const double magnitude = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * magnitude) return m * magnitude;
    return 10 * magnitude;
}

} // namespace marovel
