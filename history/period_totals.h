// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The counter beyond one day: which days hold games, and totals over a week, a month, a year
// and all time (累計). A hall's counter starts afresh each day, so a stretch of days is the sum
// of its days as each was counted: games, jackpots and points add up, a dry spell or a chain is
// the longest one day saw (none runs over midnight). Each day is tallied once and kept; a day
// is tallied again only when games came to it since (another window's, a spill file's), which
// game_quarters tells without reading a game.

#include "history/counter_tally.h"
#include "history/day_figures.h"
#include "history/local_day.h"
#include "history/sqlite.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marovel::history {

// One set of games (all, or the watched ones) over some days.
struct Totals {
    std::int64_t days = 0; // days with games of the set
    std::int64_t games = 0;
    std::int64_t jackpots = 0, kakuhenJackpots = 0, normalJackpots = 0, relotteryJackpots = 0;
    std::int64_t gamesOutside = 0, jackpotsOutside = 0, gamesInKakuhen = 0, jackpotsInKakuhen = 0;
    std::int64_t points = 0;
    std::int64_t longestDrySpell = 0; // the longest a day saw
    int longestChain = 0;
    // Days kept as summaries, whose watched games were not told apart: in no watched totals.
    std::int64_t daysUnknown = 0;
    bool operator==(const Totals&) const = default;

    void add(const DayFigures& day);
};

// What the counter keeps of a day that holds games.
struct DayTotals {
    LocalDate date;
    DayFigures all, watched; // without their jackpot lists
    bool folded = false;     // a summary without its watched games told apart
    std::int64_t lastId = 0; // the largest id of its games when tallied
};

// The book keeps each machine's days apart ("" the built-in machine; counter_tally.h): a day two
// machines played on is two days of the book, and no total adds two machines' games.
class TotalsBook {
  public:
    // Brings the book up to the history, every machine's days: days new or with games stored
    // since are tallied, days gone are dropped. `today` is always tallied again (it grows while
    // it is played). Returns false when `stop` ended it early (then the book holds what was done).
    bool update(Connection& db, const LocalDate& today, const std::atomic<bool>* stop = nullptr);

    // The machines with days in the book.
    std::vector<std::string> machines() const;
    // The days on which the machine played, oldest first.
    std::vector<LocalDate> days(std::string_view machine = {}) const;
    const std::map<std::int64_t, DayTotals>& byDay(std::string_view machine = {}) const;
    // The machine's totals over the days from `from` up to `to`, both included.
    Totals over(const LocalDate& from, const LocalDate& to, GameSet set,
                std::string_view machine = {}) const;
    Totals allTime(GameSet set, std::string_view machine = {}) const;
    // How many days were tallied at the last update (for the tests and the bench).
    std::int64_t lastTallied() const { return tallied_; }

    // The book kept between launches, in a file of the counter's own beside the history, so
    // that a year is read once and not at every launch. A file that cannot be read, is damaged
    // or belongs to another history (by its first launch) is as none: every day is tallied.
    // Saving is best effort: the book can always be made again.
    void load(const std::string& file);
    bool save(const std::string& file) const;

  private:
    // By machine, then by dayKey().
    std::map<std::string, std::map<std::int64_t, DayTotals>, std::less<>> days_;
    std::int64_t tallied_ = 0;
    std::string identity_; // the history's first launch, "id started_at"
};

// The book's file beside the history at `historyPath`: history.sqlite -> history.counter-days.json
std::string totalsBookFile(const std::string& historyPath);

// 20261213 for 2026-12-13: days in their order as numbers.
std::int64_t dayKey(const LocalDate& date);

// The week (Monday to Sunday), month and year a day belongs to, as first and last days.
struct DaySpan {
    LocalDate first, last;
};
DaySpan weekOf(const LocalDate& date);
DaySpan monthOf(const LocalDate& date);
DaySpan yearOf(const LocalDate& date);

} // namespace marovel::history
