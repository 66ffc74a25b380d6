// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/batcher.h"

#include "history/day_summary.h"
#include "io/wall_clock.h"

#include <algorithm>
#include <chrono>
#include <sqlite3.h>
#include <vector>

namespace marovel::history {
namespace {

std::string count(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

HistoryBatcher::HistoryBatcher(WriterConfig config) : config_(std::move(config)) {}

void HistoryBatcher::notice(const std::string& text) const {
    if (config_.onNotice) config_.onNotice(text);
}

void HistoryBatcher::add(const PendingGame& game) {
    waiting_.push_back(game);
    limitWaiting();
}

void HistoryBatcher::add(std::vector<PendingGame>& games) {
    if (waiting_.empty())
        waiting_.swap(games);
    else
        waiting_.insert(waiting_.end(), games.begin(), games.end());
    games.clear();
    limitWaiting();
}

void HistoryBatcher::limitWaiting() {
    // Too many in memory: the oldest make room, into a spill file. Only if that fails too are
    // they lost, and then the oldest, so what stays is one run.
    if (waiting_.size() > config_.maxWaiting) {
        // A spill file that just failed is tried again at the next attempt, not at every game.
        if (spillFailed_)
            lose(waiting_.size() - config_.maxWaiting, "too many games waited for the history");
        else
            spill(std::max<std::size_t>(config_.maxBatch, waiting_.size() - config_.maxWaiting),
                  "too many games waited for the history");
    }
    status_.waiting = static_cast<std::int64_t>(waiting_.size());
}

bool HistoryBatcher::toSpillFile(std::size_t n, const std::string& why) {
    std::vector<PendingGame> games(waiting_.begin(), waiting_.begin() + static_cast<long>(n));
    try {
        const std::string file =
            writeSpill(config_.path,
                       {launch_, config_.launchStartedAtMs, config_.program, config_.seed}, games);
        status_.spilled += static_cast<std::int64_t>(n);
        notice(count(static_cast<std::int64_t>(n), "game waits", "games wait") + " in " + file +
               " (" + why + "); the next launch takes them into the history");
        dropWaiting(n);
        spillFailed_ = false;
        return true;
    } catch (const std::exception& e) {
        spillFailure_ = e.what();
        spillFailed_ = true;
        return false;
    }
}

void HistoryBatcher::lose(std::size_t n, const std::string& why) {
    // Said as the losses begin; the whole count is said again when the window closes.
    if (status_.lost == 0)
        notice(count(static_cast<std::int64_t>(n), "game was", "games were") + " not kept: " + why +
               "; the spill file failed: " + spillFailure_);
    status_.lost += static_cast<std::int64_t>(n);
    status_.lostReason = why + "; the spill file failed: " + spillFailure_;
    dropWaiting(n);
}

void HistoryBatcher::dropWaiting(std::size_t n) {
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(n));
    status_.waiting = static_cast<std::int64_t>(waiting_.size());
}

void HistoryBatcher::spill(std::size_t n, const std::string& why) {
    if (toSpillFile(std::min(n, waiting_.size()), why)) return;
    // Kept in memory while there is room; past the limit the oldest are gone, so what is kept
    // stays one run.
    if (waiting_.size() > config_.maxWaiting) lose(waiting_.size() - config_.maxWaiting, why);
}

void HistoryBatcher::spillRest(const std::string& why) {
    if (!waiting_.empty() && !toSpillFile(waiting_.size(), why)) lose(waiting_.size(), why);
}

void HistoryBatcher::beginAfresh(const std::string& movedTo) {
    status_.movedAside = movedTo;
    launch_ = 0; // a fresh file: this run begins its launch again there
    checked_ = true;
    // The launch's games written into the old file go into the fresh one too.
    status_.kept -= static_cast<std::int64_t>(retained_.size());
    waiting_.insert(waiting_.begin(), retained_.begin(), retained_.end());
    retained_.clear();
    status_.waiting = static_cast<std::int64_t>(waiting_.size());
    notice(config_.path + " was moved aside to " + movedTo +
           (retainedOverflow_ ? "; this launch's first games stay there, the rest begin a fresh "
                                "history"
                              : "; a fresh history begins with this launch's games"));
}

bool HistoryBatcher::ensureOpen(std::int64_t nowMs) {
    if (store_) return true;
    if (newer_) return false;
    try {
        store_ =
            std::make_unique<HistoryStore>(config_.path, OnBadFile::MoveAside,
                                           config_.fullCheck || checkNextOpen_, config_.busyWaitMs);
        checkNextOpen_ = false;
        ++opens_;
        if (!store_->movedAside().empty()) beginAfresh(store_->movedAside());
        if (launch_ == 0)
            launch_ = store_->beginLaunch(config_.launchStartedAtMs, config_.program, config_.seed);
        const TakenIn taken = takeInSpills(*store_);
        if (taken.files > 0)
            notice(count(taken.games, "game", "games") + " from " +
                   count(taken.files, "spill file", "spill files") + " taken into the history");
        for (const std::string& problem : taken.problems)
            notice("a spill file is left as it is: " + problem);
        return true;
    } catch (const HistoryError& e) {
        store_.reset();
        if (e.problem() == Problem::Newer) {
            // Left as it is for the build that wrote it; this run's games wait beside it.
            newer_ = true;
            notice(std::string(e.what()) +
                   ": it is left as it is, and this run's games go into spill files beside it");
        }
        failed(e.problem(), e.what(), nowMs);
    } catch (const SqliteError& e) {
        store_.reset();
        // Damage met while beginning: the next opening checks the whole file.
        if (classify(e) == Problem::Damaged) checkNextOpen_ = true;
        failed(classify(e), config_.path + ": " + e.what(), nowMs);
    }
    return false;
}

void HistoryBatcher::failed(Problem problem, const std::string& detail, std::int64_t nowMs) {
    // Said once as the trouble begins; a lock held by another program for a moment is not.
    if (failingSinceMs_ < 0 && problem != Problem::Busy && problem != Problem::Newer &&
        problem != Problem::Damaged)
        notice(detail + ": the games wait in memory, and in a spill file beside the history if "
                        "this goes on");
    status_.problem = problem;
    status_.detail = detail;
    if (failingSinceMs_ < 0) failingSinceMs_ = nowMs;
    nextAttemptMs_ = nowMs + (problem == Problem::Damaged ? 0
                              : problem == Problem::Busy  ? config_.busyRetryMs
                                                          : config_.retryEveryMs);
    // Games that have waited long enough for a history that cannot take them go beside it.
    if (newer_ || nowMs - failingSinceMs_ >= config_.spillAfterMs) {
        spill(waiting_.size(), detail);
        failingSinceMs_ = nowMs;
    }
}

void HistoryBatcher::poll(std::int64_t nowMs, bool force) {
    if (!force && nowMs < nextAttemptMs_) return;
    spillFailed_ = false;
    if (store_ && !store_->stillAtPath()) {
        // Removed, or replaced by another file (a backup put back): the games from now on go
        // into the file at the path, under a launch of their own there.
        store_.reset();
        launch_ = 0;
        checked_ = false;
        retained_.clear();
        notice(config_.path + " was replaced or removed while this window wrote to it; the "
                              "games from now on go into the file now there, as a new launch");
    }
    if (!ensureOpen(nowMs)) return;
    nextAttemptMs_ = nowMs + config_.flushEveryMs;
    if (waiting_.empty()) return;
    const std::size_t n = std::min(waiting_.size(), config_.maxBatch);
    const std::span<const PendingGame> batch(waiting_.data(), n);
    try {
        store_->append(launch_, batch);
    } catch (const SqliteError& e) {
        if (e.primaryCode() == SQLITE_CONSTRAINT) {
            // The file holds games under this launch's number already: not ours. This launch
            // goes on under a new number rather than lose a game.
            notice(config_.path + " already holds games of launch " + std::to_string(launch_) +
                   "; this window's games go on as a new launch");
            try {
                launch_ =
                    store_->beginLaunch(config_.launchStartedAtMs, config_.program, config_.seed);
                nextAttemptMs_ = nowMs;
                return;
            } catch (const SqliteError& again) {
                store_.reset();
                failed(classify(again), config_.path + ": " + again.what(), nowMs);
                return;
            }
        }
        // Opened again next time: a moved-aside damaged file, or a folder writable again.
        store_.reset();
        if (classify(e) == Problem::Damaged) checkNextOpen_ = true;
        failed(classify(e), config_.path + ": " + e.what(), nowMs);
        return;
    }
    if (!checked_ && !retainedOverflow_) {
        retained_.insert(retained_.end(), batch.begin(), batch.end());
        if (retained_.size() > config_.maxRetained) {
            retained_.clear();
            retainedOverflow_ = true;
        }
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(n));
    // The room of a long wait for the file is given back once it has been written.
    if (waiting_.empty() && waiting_.capacity() > 2 * config_.maxBatch) waiting_ = {};
    status_.kept += static_cast<std::int64_t>(n);
    status_.waiting = static_cast<std::int64_t>(waiting_.size());
    status_.problem = Problem::None;
    status_.detail.clear();
    failingSinceMs_ = -1;
    if (config_.budgetBytes > 0 && nowMs >= nextBudgetCheckMs_) {
        nextBudgetCheckMs_ = nowMs + config_.budgetCheckEveryMs;
        keepWithinBudget(nowMs);
    }
    if (!waiting_.empty()) nextAttemptMs_ = nowMs; // the rest at once
}

void HistoryBatcher::keepWithinBudget(std::int64_t nowMs) {
    Connection& db = store_->connection();
    const auto used = [&] {
        return (db.pragmaInt("PRAGMA page_count") - db.pragmaInt("PRAGMA freelist_count")) *
               db.pragmaInt("PRAGMA page_size");
    };
    const std::string budget = std::to_string(config_.budgetBytes >> 20) + " MiB";
    const std::string within = ", to keep " + config_.path + " within its budget of " + budget;
    try {
        // A few days at a time: folding a busy day takes a moment, and play may wait for it.
        for (int folds = 0; folds < 3 && used() > config_.budgetBytes; ++folds) {
            const auto day = foldOldestDay(*store_, localDateOf(io::wallNowMs()));
            if (!day) {
                if (!overBudgetSaid_)
                    notice(config_.path + " is past its budget of " + budget +
                           " with only today's games left to fold; it grows until tomorrow");
                overBudgetSaid_ = true;
                break;
            }
            foldFailureSaid_ = false;
            lastFolded_ = *day;
            if (++status_.folded == 1) {
                notice(formatDate(*day) + " was folded into a day summary" + within);
                nextFoldsSaidMs_ = nowMs + config_.foldsSaidEveryMs;
            } else {
                ++foldsUnsaid_;
            }
        }
    } catch (const SqliteError& e) {
        if (!foldFailureSaid_)
            notice("folding the oldest day failed (" + std::string(e.what()) +
                   "); tried again later");
        foldFailureSaid_ = true;
    }
    if (foldsUnsaid_ > 0 && nowMs >= nextFoldsSaidMs_) {
        notice(count(foldsUnsaid_, "more day was", "more days were") +
               " folded into day summaries, the last " + formatDate(lastFolded_) + within);
        foldsUnsaid_ = 0;
        nextFoldsSaidMs_ = nowMs + config_.foldsSaidEveryMs;
    }
}

void HistoryBatcher::wholeChecked(const std::string& damage, std::uint64_t opening) {
    if (opening != opens_ || checked_) return; // a file since replaced: its own check follows
    if (damage.empty()) {
        checked_ = true;
        retained_.clear();
        return;
    }
    notice(config_.path + " is damaged (" + damage + ")");
    store_.reset();
    try {
        beginAfresh(moveAside(config_.path, io::wallNowMs()));
    } catch (const HistoryError& e) {
        status_.problem = Problem::Damaged;
        status_.detail = e.what();
    }
}

} // namespace marovel::history
