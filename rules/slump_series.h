// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slump graph's data: a machine's points against its games, with its jackpots marked. A series
// keeps at most a fixed number of buckets of consecutive games (their lowest and highest
// points, in the order they came), doubling the games per bucket as the run grows, so a long
// run costs no more memory than a short one.

#include <cstdint>
#include <vector>

namespace marovel {

class SlumpSeries {
  public:
    struct Bucket {
        std::int64_t minGame = 0, minPoints = 0, maxGame = 0, maxPoints = 0;
        std::int64_t jackpotGame = 0, jackpotPoints = 0; // the bucket's first jackpot; game 0: none
    };

    explicit SlumpSeries(std::size_t maxBuckets = 2048);
    // A series as saved: its buckets of `gamesPerBucket` games each.
    SlumpSeries(std::size_t maxBuckets, std::int64_t gamesPerBucket, std::vector<Bucket> buckets);

    // Games come in order, numbered from 1; points after the game, its payout included.
    void add(std::int64_t game, std::int64_t points, bool jackpot);

    const std::vector<Bucket>& buckets() const { return buckets_; }
    std::int64_t gamesPerBucket() const { return width_; }
    std::size_t maxBuckets() const { return maxBuckets_; }

  private:
    void halve();

    std::size_t maxBuckets_;
    std::int64_t width_ = 1;
    std::vector<Bucket> buckets_;
};

// A grid step of 1, 2 or 5 times a power of ten such that about `lines` steps cover `span` (a
// span under 1 counts as 1), for the slump graph's axes wherever it is drawn.
double niceStep(double span, int lines);

} // namespace marovel
