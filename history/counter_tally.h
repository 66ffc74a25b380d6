// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The counter's figures of one day, grown game by game in end order, never holding the games:
// the day's counts, its jackpots (a few numbers each) and the slump graph thinned to at most
// 2 * kSlumpBuckets buckets of equal width, each with its lowest, highest and last points. A
// busy day costs the same memory as a quiet one, and a second's new games cost only themselves.
// The counting is the hall's, as in dayFigures() (day_figures.h).

#include "history/day_figures.h"
#include "history/day_games.h"
#include "history/local_day.h"
#include "history/sqlite.h"

#include <cstdint>
#include <map>
#include <vector>

namespace marovel::history {

struct SlumpBucket {
    std::int64_t lastGame = 0; // the day's game that ends the bucket, from 1
    std::int64_t low = 0, high = 0, last = 0;
    bool operator==(const SlumpBucket&) const = default;
};

inline constexpr std::size_t kSlumpBuckets = 512;

class DayTally {
  public:
    explicit DayTally(DayRange range = {}) : range_(range) {}

    // One game of the day, after every game that ended before it. `pointsBefore`: its launch's
    // board points before its first game of the day (asked only for a launch not seen yet).
    void add(const CounterGame& game, std::int64_t pointsBefore);

    const DayRange& range() const { return range_; }
    // Every figure but the slump and the jackpot list (figures().jackpotList stays empty).
    const DayFigures& figures() const { return f_; }
    // The day's jackpots in the order they came.
    const std::vector<DayJackpot>& jackpots() const { return jackpots_; }
    const std::vector<SlumpBucket>& slump() const { return slump_; }
    std::int64_t bucketWidth() const { return width_; }
    bool knowsLaunch(std::int64_t launch) const { return lastPoints_.contains(launch); }
    std::int64_t lastEndedAt() const { return lastEndedAt_; }
    std::int64_t lastId = 0; // the highest id read

  private:
    DayRange range_;
    DayFigures f_;
    std::map<std::int64_t, std::int64_t> lastPoints_;
    std::vector<SlumpBucket> slump_;
    std::vector<DayJackpot> jackpots_;
    std::int64_t width_ = 1;
    int chain_ = 0;
    std::int64_t lastEndedAt_ = INT64_MIN;
};

// Reads the day's games in end order, one row at a time.
DayTally tallyDay(Connection& db, const DayRange& range);
// Adds the games stored since (ids above tally.lastId). A game that ended before the last one
// tallied (another window's, stored late) puts it in its place: the day is tallied again.
// Returns whether any came.
bool tallyNew(Connection& db, DayTally& tally);

} // namespace marovel::history
