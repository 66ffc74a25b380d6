// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/batcher.h"

#include "history/check_record.h"
#include "history/day_summary.h"
#include "history/guarded_vfs.h"
#include "io/wall_clock.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace marovel::history {
namespace {

std::string count(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A file put at the path is taken as whole once it has not changed for this long.
constexpr std::int64_t kStillForMs = 1000;

// The WAL is copied into the file once it holds this much.
constexpr std::int64_t kCheckpointWalBytes = 4 << 20;

// SQLite's report of damage can run to a hundred lines; the first few say what it is.
std::string firstLines(const std::string& text) {
    std::size_t at = 0;
    for (int n = 0; n < 3 && at != std::string::npos; ++n)
        at = text.find("; ", at == 0 ? 0 : at + 2);
    return at == std::string::npos ? text : text.substr(0, at) + " ...";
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
    if (waiting_.empty()) return; // no file, and nothing to say, for no game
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
    checkedAtMs_ = io::wallNowMs();
    // The launch's games written into the old file go into the fresh one too, as many as were
    // kept in memory; the others stay only in the file moved aside, and that is said.
    const std::int64_t left =
        std::max<std::int64_t>(0, writtenHere_ - static_cast<std::int64_t>(retained_.size()));
    status_.kept -= static_cast<std::int64_t>(retained_.size());
    waiting_.insert(waiting_.begin(), retained_.begin(), retained_.end());
    retained_.clear();
    writtenHere_ = 0;
    status_.waiting = static_cast<std::int64_t>(waiting_.size());
    notice(config_.path + " was moved aside to " + movedTo +
           (left > 0 ? "; " + count(left, "game", "games") +
                           " of this launch stay only there, the others begin a fresh history"
                     : "; a fresh history begins with this launch's games"));
}

bool HistoryBatcher::ensureOpen(std::int64_t nowMs) {
    if (store_) return true;
    if (newer_) return false;
    if (settleFirst_) {
        // A file copied in is written page by page, from an empty one up: opened while the copy
        // goes on, it would look empty or damaged, and this run's pages would go under the
        // copy's. It is opened once it has been left alone for a moment.
        const auto now = recordOfFile(config_.path, 0);
        const std::int64_t wallMs = config_.wallClock ? config_.wallClock() : io::wallNowMs();
        if (now && wallMs - now->changedNs / 1'000'000 < kStillForMs) {
            nextAttemptMs_ = nowMs + kStillForMs / 4;
            return false;
        }
        settleFirst_ = false;
    }
    try {
        // A file that has bytes before this opening holds what someone kept: nothing goes into it
        // until it is known whole. One made by this opening has nothing to check.
        struct stat before {};
        const bool existed = ::stat(config_.path.c_str(), &before) == 0 && before.st_size > 0;
        const std::optional<std::int64_t> cleanSince =
            existed ? unchangedSinceCheck(config_.path, io::wallNowMs()) : std::nullopt;
        const bool checkNow = config_.fullCheck || checkNextOpen_;
        const bool asLeft = left_ && recordOfFile(config_.path, left_->checkedAtMs) == left_;
        store_ = std::make_unique<HistoryStore>(config_.path, OnBadFile::MoveAside, checkNow,
                                                config_.busyWaitMs);
        checkNextOpen_ = false;
        ++opens_;
        begun_ = false;
        damageMet_ = false;
        // This run copies its WAL into the file itself, only just after looking that the file at
        // the path is still the one written (checkpoint()): SQLite's own checkpoint at a commit
        // would copy this run's pages over a file copied in meanwhile.
        store_->connection().exec("PRAGMA wal_autocheckpoint=0");
        // Nor when the connection closes (after a failure, or with the window): a file copied
        // in meanwhile would get this run's pages. closeCleanly() copies the WAL itself.
        store_->connection().keepWalOnClose();
        checked_ = !existed || checkNow || cleanSince.has_value() || asLeft;
        checkedAtMs_ = cleanSince ? *cleanSince
                       : asLeft   ? left_->checkedAtMs
                       : checked_ ? io::wallNowMs()
                                  : -1;
        left_.reset();
        // This run writes into the file from now on: until it closes cleanly, the next launch
        // cannot take the file as the record left it, and tells its WAL from another file's.
        if (!recordOpenFile(config_.path, false)) forgetCheckRecord(config_.path);
        if (!store_->walMovedAside().empty())
            notice(config_.path +
                   "-wal was left by a launch that did not close, beside another "
                   "file than the one now there; it is moved to " +
                   store_->walMovedAside() + " as it was, its -shm beside it, and not read into " +
                   config_.path);
        if (!store_->movedAside().empty()) beginAfresh(store_->movedAside());
        status_.checking = !checked_;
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
        // Damage met while opening: the next opening checks the whole file.
        if (classify(e) == Problem::Damaged) checkNextOpen_ = true;
        failed(classify(e), config_.path + ": " + e.what(), nowMs);
    }
    return false;
}

void HistoryBatcher::takeIn() {
    const TakenIn taken = takeInSpills(*store_);
    spilledAtTakeIn_ = status_.spilled;
    if (taken.files > 0)
        notice(count(taken.games, "game", "games") + " from " +
               count(taken.files, "spill file", "spill files") + " taken into the history");
    for (const std::string& problem : taken.problems)
        notice("a spill file is left as it is: " + problem);
}

bool HistoryBatcher::beginWriting(std::int64_t nowMs) {
    try {
        if (launch_ == 0)
            launch_ = store_->beginLaunch(config_.launchStartedAtMs, config_.program, config_.seed);
        takeIn();
        settleBudget();
        begun_ = true;
        leftNow();
        return true;
    } catch (const SqliteError& e) {
        // A lock held elsewhere is waited out on this opening; anything else opens afresh.
        if (classify(e) != Problem::Busy) closeStore(classify(e) == Problem::Damaged);
        failed(classify(e), config_.path + ": " + e.what(), nowMs);
        return false;
    }
}

void HistoryBatcher::settleBudget() {
    Connection& db = store_->connection();
    if (!config_.budgetFromHistory) {
        if (config_.budgetBytes > 0) keepBudget(db, config_.budgetBytes);
        return;
    }
    if (budgetSaid_) return; // the budget of the first file opened stands for the run
    budgetSaid_ = true;
    // One given for this run (--history-budget) is the latest the user gave: kept.
    if (config_.budgetBytes > 0) {
        keepBudget(db, config_.budgetBytes);
        return;
    }
    const auto kept = keptBudget(db);
    config_.budgetBytes = kept.value_or(0);
    notice(kept ? "the settings cannot be read: the budget " + config_.path + " keeps, " +
                      std::to_string(*kept >> 20) + " MiB, is applied"
                : "the settings cannot be read, and " + config_.path +
                      " keeps no budget: none is applied");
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
    if (store_ && !begun_ && !store_->stillAtPath()) {
        // Replaced before anything of this run went into it: the file now there is opened.
        store_->closeAsFound();
        store_.reset();
        left_.reset();
    }
    if (store_ && begun_) {
        const AtPath at = lookAtPath();
        if (at != AtPath::Same) carryOver(at);
    }
    if (!ensureOpen(nowMs)) return;
    nextAttemptMs_ = nowMs + config_.flushEveryMs;
    // Until the file is known whole nothing goes into it, not even the launch's row: a damaged
    // file is moved aside as it was found.
    if (!checked_) return;
    if (!begun_ && !beginWriting(nowMs)) return;
    // Play held for room: looked at again on the clock, as no game comes to write meanwhile.
    if (!status_.held.empty() && nowMs >= nextBudgetCheckMs_) lookAtRoom(nowMs);
    if (waiting_.empty()) return;
    // What this run put into spill files while the file could not be written (a lock held
    // elsewhere) comes in before the games that waited after it.
    if (status_.spilled != spilledAtTakeIn_) {
        begun_ = false;
        if (!beginWriting(nowMs)) return;
    }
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
                leftNow();
                nextAttemptMs_ = nowMs;
                return;
            } catch (const SqliteError& again) {
                closeStore(classify(again) == Problem::Damaged);
                failed(classify(again), config_.path + ": " + again.what(), nowMs);
                return;
            }
        }
        // Opened again next time: a moved-aside damaged file, or a folder writable again. A lock
        // held elsewhere is waited out on the same opening: the file stays the one checked.
        if (classify(e) != Problem::Busy) closeStore(classify(e) == Problem::Damaged);
        failed(classify(e), config_.path + ": " + e.what(), nowMs);
        return;
    }
    // Kept in memory too, up to a bound, for a file copied over behind the writer's back.
    writtenHere_ += static_cast<std::int64_t>(n);
    if (retained_.size() + n <= config_.maxRetained)
        retained_.insert(retained_.end(), batch.begin(), batch.end());
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(n));
    // The room of a long wait for the file is given back once it has been written.
    if (waiting_.empty() && waiting_.capacity() > 2 * config_.maxBatch) waiting_ = {};
    status_.kept += static_cast<std::int64_t>(n);
    status_.waiting = static_cast<std::int64_t>(waiting_.size());
    leftNow();
    checkpoint();
    status_.problem = Problem::None;
    status_.detail.clear();
    failingSinceMs_ = -1;
    gamesSinceRoomLook_ += static_cast<std::int64_t>(n);
    if (nowMs >= nextBudgetCheckMs_ || gamesSinceRoomLook_ >= config_.budgetCheckEveryGames)
        lookAtRoom(nowMs);
    if (!waiting_.empty()) nextAttemptMs_ = nowMs; // the rest at once
}

void HistoryBatcher::hold(const std::string& why) {
    if (why == status_.held) return;
    if (!why.empty())
        notice("play is held: " + why);
    else if (!status_.held.empty())
        notice("play goes on: the history has room again");
    status_.held = why;
}

void HistoryBatcher::lookAtRoom(std::int64_t nowMs) {
    nextBudgetCheckMs_ = nowMs + config_.budgetCheckEveryMs;
    gamesSinceRoomLook_ = 0;
    if (config_.budgetBytes > 0) {
        keepWithinBudget(nowMs);
        leftNow();
    }
    // Held before the disk fills, rather than fail a write and go on into spill files on the
    // same full disk; released with twice the margin free, so it does not flicker.
    std::string why = overBudget_ ? config_.path + " is past its budget of " +
                                        std::to_string(config_.budgetBytes >> 20) +
                                        " MiB with only this quarter hour's games left to "
                                        "fold; play goes on when it ends, or with a larger "
                                        "--history-budget"
                                  : std::string();
    const std::string folder = std::filesystem::path(config_.path).parent_path().string();
    struct statvfs fs {};
    if (why.empty() && ::statvfs(folder.empty() ? "." : folder.c_str(), &fs) == 0) {
        const auto free =
            static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
        const bool lowBefore = status_.held.find("disk") != std::string::npos;
        if (free < config_.leastFreeBytes || (lowBefore && free < 2 * config_.leastFreeBytes))
            why = "the disk holding " + config_.path + " has less than " +
                  std::to_string(config_.leastFreeBytes >> 20) + " MiB free";
    }
    hold(why);
}

void HistoryBatcher::keepWithinBudget(std::int64_t nowMs) {
    Connection& db = store_->connection();
    // The pages in use and the WAL beside them past the few MiB it is copied into the file at
    // (checkpoint()): the WAL keeps its size once grown (a reader such as the counter may hold
    // it from being started afresh), and is on the disk too; a small budget is not taken by
    // the WAL's working size alone.
    const auto used = [&] {
        struct stat wal {};
        const std::int64_t walBytes =
            ::stat((config_.path + "-wal").c_str(), &wal) == 0
                ? std::max<std::int64_t>(0, wal.st_size - kCheckpointWalBytes)
                : 0;
        return (db.pragmaInt("PRAGMA page_count") - db.pragmaInt("PRAGMA freelist_count")) *
                   db.pragmaInt("PRAGMA page_size") +
               walBytes;
    };
    const std::string budget = std::to_string(config_.budgetBytes >> 20) + " MiB";
    const std::string within = ", to keep " + config_.path + " within its budget of " + budget;
    overBudget_ = false;
    try {
        // A few days at a time: folding a busy day takes a moment, and play may wait for it.
        const std::int64_t wallMs = config_.wallClock ? config_.wallClock() : io::wallNowMs();
        for (int folds = 0; folds < 3 && used() > config_.budgetBytes; ++folds) {
            const auto day = foldOldestDay(*store_, localDateOf(wallMs));
            if (!day) {
                // Then today's oldest quarter hours, the day's figures kept whole.
                const auto cut = foldTodaysOldest(*store_, wallMs, [this] { checkpoint(); });
                if (!cut) {
                    overBudget_ = true; // said by lookAtRoom, as play is held
                    break;
                }
                foldFailureSaid_ = false;
                lastCutMs_ = *cut;
                if (++status_.quartersFolded == 1) {
                    notice("today's games before " + formatClock(*cut) +
                           " were folded into a summary of the day so far" + within);
                    nextFoldsSaidMs_ = std::max(nextFoldsSaidMs_, nowMs + config_.foldsSaidEveryMs);
                } else {
                    ++quartersUnsaid_;
                }
                continue;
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
    if ((foldsUnsaid_ > 0 || quartersUnsaid_ > 0) && nowMs >= nextFoldsSaidMs_) {
        if (foldsUnsaid_ > 0)
            notice(count(foldsUnsaid_, "more day was", "more days were") +
                   " folded into day summaries, the last " + formatDate(lastFolded_) + within);
        if (quartersUnsaid_ > 0)
            notice(count(quartersUnsaid_, "more quarter hour", "more quarter hours") +
                   " of today folded, up to " + formatClock(lastCutMs_) + within);
        foldsUnsaid_ = 0;
        quartersUnsaid_ = 0;
        nextFoldsSaidMs_ = nowMs + config_.foldsSaidEveryMs;
    }
}

void HistoryBatcher::wholeChecked(const std::string& damage, std::uint64_t opening) {
    if (opening != opens_ || checked_) return; // a file since replaced: its own check follows
    status_.checking = false;
    if (damage.empty()) {
        checked_ = true;
        checkedAtMs_ = io::wallNowMs();
        retained_.clear();
        leftNow();
        nextAttemptMs_ = 0; // what waited for the check goes in now
        return;
    }
    notice(config_.path + " is damaged (" + firstLines(damage) + ")");
    // Moved aside as it was found: its WAL goes beside it, not into it.
    store_->closeAsFound();
    store_.reset();
    left_.reset();
    nextAttemptMs_ = 0; // the games that waited begin the fresh history now
    try {
        beginAfresh(moveAside(config_.path, io::wallNowMs()));
    } catch (const HistoryError& e) {
        status_.problem = Problem::Damaged;
        status_.detail = e.what();
    }
}

} // namespace marovel::history

namespace marovel::history {

void HistoryBatcher::closeStore(bool damaged) {
    // A write that failed because the file was copied into meanwhile: this launch's games go
    // into the file now there, and this run's WAL is never read with it.
    if (store_ && begun_) {
        if (const AtPath at = lookAtPath(); at != AtPath::Same) {
            carryOver(at);
            return;
        }
    }
    const bool known = !damaged && left_.has_value();
    store_.reset();
    if (known)
        leftNow();
    else
        left_.reset();
    if (damaged) {
        checkNextOpen_ = true;
        forgetCheckRecord(config_.path);
    }
}

void HistoryBatcher::checkpoint() {
    // As SQLite does by itself: once the WAL holds about 1,000 pages.
    struct stat wal {};
    if (::stat((config_.path + "-wal").c_str(), &wal) != 0 || wal.st_size < kCheckpointWalBytes)
        return;
    // Each page goes in only while the file stands as the last one left it: a copy into it
    // begun during this one ends it at the next page, and the next poll finds it copied over.
    // Not while another process has the WAL open: its own copies of the WAL into the file would
    // end this one's.
    std::optional<WriteGuard> guard;
    if (!walHeldElsewhere(config_.path)) guard.emplace(config_.path);
    if (lookAtPath() != AtPath::Same) return; // the next poll carries the games over
    // A crash from here on leaves a file that only its WAL makes whole again.
    sayMayChange();
    const bool tripped = [&] {
        try {
            store_->connection().exec("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const SqliteError&) {
        } // tried again after the next write
        return guard && guard->tripped();
    }();
    if (!tripped) leftNow();
}

void HistoryBatcher::sayMayChange() {
    // Where the record cannot say so, none is better than one that the file's change would
    // contradict after a crash: the WAL would go aside from a file that needs it.
    if (!recordOpenFile(config_.path, true)) forgetCheckRecord(config_.path);
    mayChangeSaid_ = true;
}

void HistoryBatcher::leftNow() {
    // A file renamed over the path while this run wrote is not taken for the one written: what
    // was known of that one stays, so the next look finds it gone.
    const auto now = recordOfFile(config_.path, checkedAtMs_);
    if (store_ && now && !store_->isFile(now->device, now->inode)) return;
    // Nor one copied into it meanwhile: SQLite never makes its file smaller here (no vacuum).
    if (left_ && now && now->size < left_->size) return;
    const bool moved = !left_ || !now || *left_ != *now;
    left_ = now;
    leftWal_ = recordOfFile(config_.path + "-wal", 0);
    leftShm_ = recordOfFile(config_.path + "-shm", 0);
    if (store_ && (moved || mayChangeSaid_)) mayChangeSaid_ = !recordOpenFile(config_.path, false);
}

HistoryBatcher::AtPath HistoryBatcher::lookAtPath() const {
    if (!left_) return store_->stillAtPath() ? AtPath::Same : AtPath::Replaced;
    const auto main = recordOfFile(config_.path, left_->checkedAtMs);
    if (!main || main->device != left_->device || main->inode != left_->inode)
        return AtPath::Replaced;
    // The file itself smaller (this history never shrinks: no vacuum), or changed while its WAL
    // did not (SQLite writes a WAL file's pages into it only from its WAL): something else wrote
    // it, a copy into it or a sync tool writing in place.
    // Unless another process has the WAL open: its copy of the WAL into the file changes the
    // file while this run's look at the WAL found it as it was (another window at Max).
    if (main->size < left_->size ||
        (*main != *left_ && recordOfFile(config_.path + "-wal", 0) == leftWal_ &&
         !walHeldElsewhere(config_.path)))
        return AtPath::Overwritten;
    return AtPath::Same;
}

namespace {

// Zeroes the header of the WAL's shared memory in place. Through a descriptor this process
// already holds on it (SQLite's) where there is one: closing a descriptor of a file drops every
// lock this process holds on it, and an outside reader would then take the shared memory for
// unused and rebuild it, or cut it short, under the connections here.
void clearShmHeader(const std::string& shm) {
    static constexpr char kZeros[136] = {};
    struct stat want {};
    if (::stat(shm.c_str(), &want) != 0) return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_dev != want.st_dev || st.st_ino != want.st_ino) continue;
        if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) continue;
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, kZeros, sizeof kZeros, 0);
        return;
    }
    // None open here: no lock of this process to lose.
    const int fd = ::open(shm.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, kZeros, sizeof kZeros, 0);
    ::close(fd);
}

} // namespace

void HistoryBatcher::carryOver(AtPath at) {
    // This launch's games in the file that is gone: read back through the connection, which
    // still holds the file and its WAL open after a rename over it; from memory after a copy
    // into it, whose pages are no longer this launch's.
    std::vector<PendingGame> carried;
    bool read = false;
    if (at == AtPath::Replaced) {
        try {
            for (StoredGame& g : readLaunch(store_->connection(), launch_))
                carried.push_back({g.endedAtMs, std::move(g.record)});
            read = true;
        } catch (const SqliteError&) {
        }
    }
    if (!read) carried = retained_;
    const std::int64_t missing =
        read ? 0
             : std::max<std::int64_t>(0, writtenHere_ - static_cast<std::int64_t>(carried.size()));
    // Closed without copying the WAL into it: it is not the file at the path any more, and the
    // WAL at the path is its own, which must never be read with the file now there.
    store_->connection().keepWalOnClose();
    store_.reset();
    const auto ours = [&](const char* suffix, const std::optional<CheckRecord>& known) {
        const auto now = recordOfFile(config_.path + suffix, 0);
        return known && now && now->device == known->device && now->inode == known->inode;
    };
    if (at == AtPath::Replaced) {
        // The file now there is another inode: it gets a WAL and shared memory of its own.
        if (ours("-wal", leftWal_)) ::unlink((config_.path + "-wal").c_str());
        if (ours("-shm", leftShm_)) ::unlink((config_.path + "-shm").c_str());
    } else if (!walHeldElsewhere(config_.path)) {
        // Never while another process (another window) has the WAL open: that is its WAL too.
        // The same inode with other pages: another connection of this program (the counter's)
        // may still hold its shared memory mapped, and SQLite gives a new connection to the same
        // inode that mapping. So the WAL is emptied and the shared memory's header cleared in
        // place: every connection then rebuilds its index from the empty WAL and reads the file
        // as it now is.
        // Where either fails the file now there is checked whole before use all the same.
        if (ours("-wal", leftWal_)) {
            [[maybe_unused]] const int emptied = ::truncate((config_.path + "-wal").c_str(), 0);
        }
        if (ours("-shm", leftShm_)) clearShmHeader(config_.path + "-shm");
    }
    left_.reset();
    leftWal_.reset();
    leftShm_.reset();
    // A file renamed in is whole as it comes; one copied into is written page by page.
    settleFirst_ = at == AtPath::Overwritten;
    launch_ = 0;
    checked_ = false;
    status_.kept -= static_cast<std::int64_t>(carried.size());
    waiting_.insert(waiting_.begin(), carried.begin(), carried.end());
    status_.waiting = static_cast<std::int64_t>(waiting_.size());
    retained_.clear();
    writtenHere_ = 0;
    if (missing > 0) {
        status_.lost += missing;
        status_.lostReason = "the history was copied over while this window wrote to it";
    }
    notice(config_.path +
           (at == AtPath::Replaced ? " was replaced or removed" : " was copied over") +
           " while this window wrote to it; this launch's games go into the file now there, as a "
           "new launch, once it is known whole" +
           (missing > 0
                ? " (" + count(missing, "game", "games") + " written before the copy are not kept)"
                : std::string()));
}

bool HistoryBatcher::settled() {
    if (!store_ || !begun_) return true;
    const AtPath at = lookAtPath();
    if (at == AtPath::Same) return true;
    carryOver(at);
    return false;
}

void HistoryBatcher::closeCleanly() {
    if (!store_) return;
    const bool whole = checked_ && begun_ && !damageMet_ && waiting_.empty() &&
                       status_.problem == Problem::None && checkedAtMs_ >= 0;
    // What the WAL holds goes into the file, so that the file alone is what is recorded; only
    // into the file this run wrote, as it left it.
    std::optional<WriteGuard> guard;
    if (whole && !walHeldElsewhere(config_.path)) guard.emplace(config_.path);
    bool same = whole && left_ && lookAtPath() == AtPath::Same;
    if (same) {
        sayMayChange();
        try {
            store_->connection().exec("PRAGMA wal_checkpoint(TRUNCATE)");
            same = !(guard && guard->tripped()) && lookAtPath() == AtPath::Same;
        } catch (const SqliteError&) {
            same = false;
        }
    }
    // The WAL emptied into the file: SQLite removes it and the shared memory as it closes.
    if (same) store_->connection().keepWalOnClose(false);
    store_.reset();
    if (!same) return;
    if (const auto record = recordOfFile(config_.path, checkedAtMs_))
        writeCheckRecord(config_.path, *record);
}

} // namespace marovel::history
