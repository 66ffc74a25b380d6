// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A history within its budget: past a size, its oldest days are folded into day summaries that
// keep every figure the counter shows for them (totals, jackpots by kind, dry spells, chains,
// points high and low, the jackpot list, and the slump as the counter draws it: the lowest,
// highest and last points of each stretch of games). A day is folded in one transaction: its
// summary is written and its games deleted together, or nothing happens. The last game of each
// launch that day is kept, so the next day still counts its points from where that launch stood.

#include "history/counter_tally.h"
#include "history/day_figures.h"
#include "history/local_day.h"
#include "history/store.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marovel::history {

// The budget when none is set: 2 GiB.
inline constexpr std::int64_t kDefaultBudgetBytes = std::int64_t{2} << 30;

// "2G", "500M", "64k" or a number of bytes; nullopt for anything else or below 1 MiB.
std::optional<std::int64_t> parseBudget(std::string_view text);

// The budget the history keeps for itself (table meta): the last one a launch applied from its
// settings or its --history-budget, for a launch whose settings cannot be read. nullopt when it
// keeps none (or a value no budget can be). keepBudget throws SqliteError.
std::optional<std::int64_t> keptBudget(Connection& db);
void keepBudget(Connection& db, std::int64_t bytes);

// A folded day as the counter shows it: its figures (the jackpot list: the newest the counter
// keeps), its slump buckets and their jackpot marks.
struct DaySummary {
    DayFigures figures; // folded set
    std::vector<SlumpBucket> slump;
    std::int64_t bucketWidth = 1;
    std::vector<DayJackpot> marks;
    // The same of the day's watched games alone; none for a day folded before their pace was
    // kept apart.
    std::shared_ptr<const DaySummary> watched;
};

// The figures of a summary as they are kept (JSON, every field under its key), and read back.
// readSummary throws std::runtime_error naming what is wrong with a damaged one.
std::string summaryText(const DaySummary& summary);
DaySummary readSummary(std::string_view text);

// The summary of a folded day's games of one machine ("" the built-in one; counter_tally.h), or
// nullopt when the day's games are stored one by one. Throws HistoryError (Damaged) when its row
// is damaged.
std::optional<DaySummary> foldedDay(Connection& db, const LocalDate& date,
                                    std::string_view machine = {});
// The folded days, oldest first, whichever machines played on them.
std::vector<LocalDate> foldedDays(Connection& db);
// Each folded day with the machines that played on it: a day of two machines is kept as two
// summaries, one for each. Oldest first.
std::vector<std::pair<std::string, LocalDate>> foldedMachineDays(Connection& db);

// The history's schema step that keeps a folded day (day_summaries) and the part of today folded
// so far (day_parts) apart for each machine: a row for each machine that played on the day,
// machine_hash "" for the built-in one, as every row kept before was (machines were not told
// apart in a fold then). The rows are copied under the new key; nothing else changes.
void keyFoldsByMachine(Connection& db);

// Folds the oldest day before `today` that still holds its games, a summary for each machine
// that played on it; returns it, or nullopt when there is none. Throws SqliteError (nothing is
// changed then).
std::optional<LocalDate> foldOldestDay(HistoryStore& store, const LocalDate& today);

// Folds today's oldest quarter hour that still holds its games, before the one running at
// `nowMs` (wall clock), into the day's part kept as a tally (DayPart), one for each machine that
// played on it: each machine's figures of the day stay exactly those of all its games. Returns
// the end of the stretch folded so far, or nullopt when only the running quarter hour is left.
// Throws SqliteError (nothing is changed then). The games folded are deleted afterwards in slices
// of `slice` ids, each its own transaction (about 8 MB of pages), `between` called after each (a
// checkpoint): one transaction deleting a quarter hour at Max would grow the WAL by nearly the
// whole file.
std::optional<std::int64_t> foldTodaysOldest(HistoryStore& store, std::int64_t nowMs,
                                             const std::function<void()>& between = {},
                                             std::int64_t slice = 100'000);

// "" when every day summary and every part of a day folded so far reads whole, else what is
// wrong with the first that does not: a damaged row is a damaged file.
std::string damagedFolds(Connection& db);

// The days partly folded (today's oldest quarter hours, a day not folded whole yet), oldest
// first, each with the end of its folded part.
std::vector<std::pair<LocalDate, std::int64_t>> partlyFoldedDays(Connection& db);

// The games kept only in day summaries and day parts (each launch's last game of a folded
// stretch is still stored, and counted there as well as here).
std::int64_t foldedGames(Connection& db);

} // namespace marovel::history
