// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history file: opened or made, damaged or foreign files moved aside under a new name,
// launches begun and games appended in batches.

#include "history/schema.h"
#include "history/sqlite.h"
#include "io/whole_file.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace marovel::history {

// Why the history cannot be used or written just now.
enum class Problem {
    None,
    Missing,     // no history at that path (reading only)
    Damaged,     // not a database, or a damaged one
    Foreign,     // a database, but not a history
    Newer,       // a history from a later build
    CannotWrite, // read-only folder or file, no permission, an I/O error
    DiskFull,
    Busy, // another writer held the file for too long
};

Problem classify(const SqliteError& e);

class HistoryError : public std::runtime_error {
  public:
    HistoryError(Problem problem, const std::string& what)
        : std::runtime_error(what), problem_(problem) {}
    Problem problem() const { return problem_; }

  private:
    Problem problem_;
};

// What to do with a file that is damaged or not a history.
enum class OnBadFile {
    MoveAside, // rename it beside itself and begin a fresh history (the window)
    Refuse,    // throw HistoryError and touch nothing (the simulator, the export)
};

struct PendingGame {
    std::int64_t endedAtMs = 0; // wall clock, ms since 1970-01-01 UTC
    GameRecord record;
    bool operator==(const PendingGame&) const = default;
};

class HistoryStore {
  public:
    // Opens the history at `path` for writing, making it if need be. Throws HistoryError.
    // With `fullCheck` the whole file is checked (PRAGMA quick_check) before use.
    // `busyMs`: how long a write waits for another program's lock before it fails.
    HistoryStore(std::string path, OnBadFile onBadFile, bool fullCheck = false, int busyMs = 5000);

    // The name a bad file was moved to while opening, or "".
    const std::string& movedAside() const { return movedAside_; }
    // The name a WAL left beside another file (see walOfAnotherFile) was moved to, or "".
    const std::string& walMovedAside() const { return walMovedAside_; }
    // The file at the path is still the one this store opened: not removed, not replaced by
    // another (a backup put back, a sync tool's copy).
    bool stillAtPath() const;
    // The file opened is the one with this device and inode.
    bool isFile(std::uint64_t device, std::uint64_t inode) const {
        return device == device_ && inode == inode_;
    }

    std::int64_t beginLaunch(std::int64_t startedAtMs, std::string_view program,
                             std::string_view seed);
    // Writes the games in one transaction: all of them or none. Throws SqliteError; games of
    // the launch stored by another program since this store last wrote are an error
    // (SQLITE_CONSTRAINT): the games are never mixed with another's nor skipped.
    void append(std::int64_t launch, std::span<const PendingGame> games);

    // Games up to `lastId` were written through this store's connection (spill files taken in).
    void wrote(std::int64_t lastId);

    // Removes a launch and its games, in one transaction (a run that failed). Throws SqliteError.
    void dropLaunch(std::int64_t launch);

    // Closes the file without copying its WAL into it, so that it can be moved aside byte for
    // byte as it was found, its WAL beside it. Nothing may be done with the store afterwards.
    void closeAsFound();

    Connection& connection() { return *db_; }
    const std::string& path() const { return path_; }

  private:
    void open(bool fullCheck);

    std::string path_;
    OnBadFile onBadFile_;
    int busyMs_;
    std::unique_ptr<Connection> db_;
    std::unique_ptr<GameInsert> insert_;
    std::string movedAside_, walMovedAside_;
    // The highest id when the launch began or after this store's last write; -1 not known yet.
    std::int64_t lastId_ = -1;
    std::uint64_t device_ = 0, inode_ = 0;
};

// The whole file checked (PRAGMA quick_check) on a read connection of its own: "" when it is
// whole, else what is wrong. Throws HistoryError when it cannot be read at all, or when `stop`
// turns true meanwhile (the check is given up within moments).
std::string checkWhole(const std::string& path, const std::atomic<bool>* stop = nullptr);

// Opens an existing history for reading. Throws HistoryError (Missing, Damaged, Foreign, Newer).
// A history in a folder this user cannot write is read as it stands.
std::unique_ptr<Connection> openForReading(const std::string& path);

using io::renameNoReplace;

// The history file and the companions SQLite keeps beside it.
inline constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

// Renames `path` (and its -wal, -shm and -journal companions) to a name beside it that is not
// taken yet, never replacing a file; returns the new name. Throws HistoryError on failure.
std::string moveAside(const std::string& path, std::int64_t nowMs);

// Renames the WAL and shared memory beside `path` to a name beside it not taken yet, never
// replacing a file; returns the WAL's new name. Throws HistoryError on failure.
std::string moveWalAside(const std::string& path, std::int64_t nowMs);

// Every stored game of one launch, in game order (for checks and tests).
std::vector<StoredGame> readLaunch(Connection& db, std::int64_t launch);
// The launches in the file, oldest first.
std::vector<std::int64_t> launches(Connection& db);

} // namespace marovel::history
