// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gathers ended games and writes them in batches, at most one transaction per flush interval,
// on whatever clock it is given. When the file cannot be written (read-only folder, full disk,
// another writer holding it) the games wait in memory and the write is tried again later; games
// that wait too long or too many go into spill files beside the history, which the next opening
// takes in. A game is lost only when even its spill file cannot be written. A damaged or foreign
// file is moved aside and a fresh history begins with this launch's games; a file replaced or
// removed behind the writer's back is noticed before each write. No threads here: HistoryWriter
// runs this on a thread of its own.

#include "history/check_record.h"
#include "history/local_day.h"
#include "history/spill.h"
#include "history/store.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marovel::history {

struct WriterStatus {
    Problem problem = Problem::None; // the latest trouble; None while writing works
    std::string detail;              // the path and SQLite's own words
    std::string movedAside;          // a bad file was moved to this name
    std::int64_t kept = 0;           // games written
    std::int64_t waiting = 0;        // games in memory, not written yet
    std::int64_t lost = 0;           // games that could not be kept
    std::int64_t spilled = 0;        // games put into spill files, for the next launch
    std::string lostReason;          // why the lost games could not be kept
    std::int64_t folded = 0;         // days this run folded into day summaries
    std::int64_t quartersFolded = 0; // quarter hours of today this run folded
    bool checking = false;           // the open file is being checked whole; games wait meanwhile
    std::string held{};              // why play must wait (past the budget with only the
                                     // running quarter hour's games left to fold, a disk nearly
                                     // full); "" when it need not
    bool operator==(const WriterStatus&) const = default;
};

struct WriterConfig {
    std::string path;
    std::string program = "marovel";
    std::string seed; // "" when clock-seeded
    std::int64_t launchStartedAtMs = 0;
    std::int64_t flushEveryMs = 1000;
    std::int64_t retryEveryMs = 5000;
    // Another program holding the lock: looked at again this soon (each look waits busyWaitMs).
    std::int64_t busyRetryMs = 200;
    int busyWaitMs = 100;
    // Games that have waited this long while the history cannot be written go to a spill file,
    // so that a crash then loses no more than this.
    std::int64_t spillAfterMs = 60'000;
    // Past this many games in memory the oldest go to a spill file; about 100 MB of games.
    std::size_t maxWaiting = 500'000;
    // HistoryWriter: once this run's spill files hold this many games (about 450 MB) beside a
    // history that cannot take them (a newer or read-only file), play waits for the history.
    std::size_t maxSpilled = 1'000'000;
    // This launch's games written are also kept in memory up to this many (about 17 MB), to go
    // into the file now there should the file be copied over, or found damaged by a write. A
    // file renamed over or removed gives its games back itself, however many.
    std::size_t maxRetained = 100'000;
    std::size_t maxBatch = 50'000; // games per transaction
    // HistoryWriter: this many games handed over go at once, without waiting for the interval;
    // play is held while more wait than this many ms of writing (see HistoryWriter::behind).
    std::size_t earlyBatch = 10'000;
    std::int64_t holdAfterMs = 250;
    // Check the whole file when opening it, before the first write. Off by default: the file is
    // then checked whole on the writer's own thread (HistoryWriter), and no game goes into it
    // until that check has passed, unless it stands as the last clean close left it (see
    // check_record.h).
    bool fullCheck = false;
    // Past this many bytes of games the oldest days are folded into day summaries; 0 none.
    std::int64_t budgetBytes = 0;
    // The settings that give the budget cannot be read: budgetBytes (0 or one given for this
    // run alone) stands only until the history is open; then the budget the history keeps is
    // applied, and said. Otherwise a budget above 0 is kept in the history for such a launch.
    bool budgetFromHistory = false;
    std::int64_t budgetCheckEveryMs = 10'000;
    // ... and after this many games written, whatever the clock (at Max, a few seconds' worth).
    std::int64_t budgetCheckEveryGames = 100'000;
    // Play is held while the disk holding the history has less room than this.
    std::int64_t leastFreeBytes = 64LL << 20;
    // The first day folded is said at once; the later ones are counted, and said together at
    // most this often (at Max a day may be folded every few seconds).
    std::int64_t foldsSaidEveryMs = 3'600'000;
    // The wall clock (ms since 1970 UTC) that says which day is today and which quarter hour of
    // it is running, neither of which is folded; the system's when empty.
    std::function<std::int64_t()> wallClock;
    // Told, once each, what a person should know: a file moved aside, a newer file left alone,
    // a replaced file, spill files written or taken in, games lost. Called on the writer's
    // thread.
    std::function<void(const std::string&)> onNotice;
};

class HistoryBatcher {
  public:
    explicit HistoryBatcher(WriterConfig config);

    void add(const PendingGame& game);
    // Several at once, in their order; `games` is left empty.
    void add(std::vector<PendingGame>& games);
    // Opens the file and writes what waits, if an attempt is due at `nowMs` (or `force`).
    void poll(std::int64_t nowMs, bool force = false);
    // The time of the next attempt that has work to do.
    std::int64_t nextDueMs() const { return nextAttemptMs_; }
    const WriterStatus& status() const { return status_; }
    std::int64_t launch() const { return launch_; }
    // The budget applied: the one given, or once the history is open the one it keeps.
    std::int64_t budgetBytes() const { return config_.budgetBytes; }
    // A file is open that has not been checked whole yet; `opening` names that opening. No game
    // is written into it meanwhile: they wait, in memory and past maxWaiting in spill files.
    bool wantsCheck() const { return store_ && !checked_; }
    std::string openPath() const { return store_ ? store_->path() : std::string(); }
    std::uint64_t opening() const { return opens_; }
    // The whole file of `opening` was checked: "" it is whole, else what is wrong with it. Until
    // it is known whole, this launch's games are kept in memory too, so that a damaged file can
    // be moved aside and a fresh history begun with all of them.
    void wholeChecked(const std::string& damage, std::uint64_t opening);
    // What still waits goes to a spill file (the window is closing); lost only when that fails.
    void spillRest(const std::string& why);
    // The window is closing and everything is written: the file is closed and, when it was
    // known whole and no damage was met, what it looks like now is recorded, so the next launch
    // need not check it whole again.
    void closeCleanly();
    // The file written is still the one at the path; else what this launch wrote into it waits
    // again (and false).
    bool settled();

  private:
    bool ensureOpen(std::int64_t nowMs);
    // Once the open file is known whole: this run's launch begun in it and the spill files
    // taken in. False when that failed (said through failed()).
    bool beginWriting(std::int64_t nowMs);
    void failed(Problem problem, const std::string& detail, std::int64_t nowMs);
    // The waiting games from the front, up to `count`, into a spill file; where that fails,
    // those past the limit are lost.
    void spill(std::size_t count, const std::string& why);
    bool toSpillFile(std::size_t count, const std::string& why);
    void lose(std::size_t count, const std::string& why);
    void dropWaiting(std::size_t count);
    // After games were added: too many in memory make room.
    void limitWaiting();
    void beginAfresh(const std::string& movedTo);
    void notice(const std::string& text) const;
    void keepWithinBudget(std::int64_t nowMs);
    // The budget and the disk's room looked at: status_.held set or cleared, and said.
    void lookAtRoom(std::int64_t nowMs);
    void hold(const std::string& why);
    std::int64_t gamesSinceRoomLook_ = 0;

    WriterConfig config_;
    std::unique_ptr<HistoryStore> store_;
    std::int64_t launch_ = 0;
    std::vector<PendingGame> waiting_;
    // This launch's games written into the open file, the first maxRetained of them.
    std::vector<PendingGame> retained_;
    bool checked_ = false;
    bool begun_ = false;               // beginWriting() done for this opening
    std::int64_t spilledAtTakeIn_ = 0; // status_.spilled when spill files were last taken in
    void takeIn();
    std::int64_t checkedAtMs_ = -1; // wall clock of the open file's last whole check
    bool damageMet_ = false;        // SQLite found damage since the file was opened
    // The file as this run last left it, known whole: opened again unchanged (after a lock held
    // elsewhere, a full disk), it needs no check.
    std::optional<CheckRecord> left_, leftWal_, leftShm_;
    bool mayChangeSaid_ = false; // the record beside the file last said it may change
    void sayMayChange();
    void leftNow();
    // Copies the WAL into the file once it has grown, only while the file is the one written.
    void checkpoint();
    // Before each write: the file at the path is still the one written, as this run left it.
    enum class AtPath { Same, Replaced, Overwritten };
    AtPath lookAtPath() const;
    // The file at the path is not the one written: this launch's games written there wait again,
    // for the file now there, and the WAL and shared memory of the one gone are removed.
    void carryOver(AtPath at);
    std::int64_t writtenHere_ = 0; // games of this launch written into the open file
    bool settleFirst_ = false;     // the file now at the path is opened once it is still
    // Closes the file after a failure; `damaged`: SQLite found damage, so the next opening checks
    // the whole file.
    void closeStore(bool damaged);
    bool newer_ = false; // the file is a newer Marovel's: games go to spill files
    std::uint64_t opens_ = 0;
    std::int64_t failingSinceMs_ = -1;
    std::string spillFailure_;
    bool spillFailed_ = false; // since the last attempt
    std::int64_t nextBudgetCheckMs_ = 0;
    bool overBudget_ = false, foldFailureSaid_ = false;
    std::int64_t foldsUnsaid_ = 0, nextFoldsSaidMs_ = 0;
    std::int64_t quartersUnsaid_ = 0, lastCutMs_ = 0;
    bool budgetSaid_ = false;
    // The budget the history keeps applied, or this run's kept in it, once it is known whole.
    void settleBudget();
    LocalDate lastFolded_{};
    std::int64_t nextAttemptMs_ = 0;
    bool checkNextOpen_ = false;
    WriterStatus status_;
};

} // namespace marovel::history
