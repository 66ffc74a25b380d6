// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/store.h"

#include "history/check_record.h"
#include "history/day_summary.h"
#include "io/wall_clock.h"
#include "rules/machine_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace marovel::history {
namespace {

std::string stamp(std::int64_t ms) {
    // Local time in whole seconds, so two calls within one second give the same stamp; moveAside()
    // adds a counter for that case.
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// The window's writer and its counter open the same history on threads of their own: one of them
// moves a WAL of another file aside, before either connection reads it; the writer says so.
std::mutex walAsideMutex;
std::string walAsideUnsaid;

// Before any connection of this process opens the file: a WAL left beside another file goes
// aside, its shared memory with it, as they were.
void setAsideWalOfAnotherFile(const std::string& path) {
    const std::lock_guard lock(walAsideMutex);
    if (!walOfAnotherFile(path)) return;
    const std::string to = moveWalAside(path, io::wallNowMs());
    walAsideUnsaid = to;
}

} // namespace

Problem classify(const SqliteError& e) {
    // Only the primary code counts, so detailed variants land with their family. What has no case
    // of its own, an interrupted statement included, becomes CannotWrite.
    switch (e.primaryCode()) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return Problem::Damaged;
    case SQLITE_FULL: return Problem::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Problem::Busy;
    default: return Problem::CannotWrite;
    }
}

HistoryStore::HistoryStore(std::string path, OnBadFile onBadFile, bool fullCheck, int busyMs)
    : path_(std::move(path)), onBadFile_(onBadFile), busyMs_(busyMs) {
    open(fullCheck);
}

void HistoryStore::open(bool fullCheck) {
    // A WAL that cannot be moved aside is never read: the file is not opened at all.
    setAsideWalOfAnotherFile(path_);
    {
        const std::lock_guard lock(walAsideMutex);
        walMovedAside_ = std::exchange(walAsideUnsaid, {});
    }
    for (int attempt = 0;; ++attempt) {
        Problem bad = Problem::None;
        std::string why;
        try {
            db_ = std::make_unique<Connection>(path_, Connection::Mode::ReadWriteCreate, busyMs_);
            const SchemaState state = prepareSchema(*db_);
            if (state == SchemaState::Newer)
                throw HistoryError(Problem::Newer, path_ + " was written by a newer Marovel");
            if (state == SchemaState::Foreign) {
                bad = Problem::Foreign;
                why = path_ + " is not a Marovel history";
            } else if (fullCheck) {
                Statement check(*db_, "PRAGMA quick_check");
                if (check.step() && check.text(0) != "ok") {
                    bad = Problem::Damaged;
                    why = path_ + " is damaged: " + check.text(0);
                } else if (const std::string row = damagedFolds(*db_); !row.empty()) {
                    bad = Problem::Damaged;
                    why = path_ + " is damaged: " + row;
                }
            }
            if (bad == Problem::None) {
                insert_ = std::make_unique<GameInsert>(*db_);
                // Taken after SQLite made the file, so a file made just now is known too.
                struct stat st {};
                if (::stat(path_.c_str(), &st) == 0) {
                    device_ = st.st_dev;
                    inode_ = st.st_ino;
                }
                return;
            }
        } catch (const SqliteError& e) {
            const Problem p = classify(e);
            if (p != Problem::Damaged) throw HistoryError(p, path_ + ": " + e.what());
            bad = p;
            why = path_ + " is damaged: " + e.what();
        }
        closeAsFound();
        if (onBadFile_ == OnBadFile::Refuse || attempt > 0) throw HistoryError(bad, why);
        movedAside_ = moveAside(path_, io::wallNowMs());
    }
}

void HistoryStore::closeAsFound() {
    insert_.reset();
    // A WAL with frames stays as it is, to go aside with its file; an empty one SQLite removes.
    struct stat wal {};
    if (db_ && ::stat((path_ + "-wal").c_str(), &wal) == 0 && wal.st_size > 0)
        db_->keepWalOnClose();
    db_.reset();
}

bool HistoryStore::stillAtPath() const {
    struct stat st {};
    // The inode number cannot be given to a new file while the connection holds the old one open,
    // so a replacement at the same path shows as a different pair.
    return ::stat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

std::int64_t HistoryStore::beginLaunch(std::int64_t startedAtMs, std::string_view program,
                                       std::string_view seed) {
    Statement s(*db_, "INSERT INTO launches(started_at, program, seed, machine_name, "
                      "machine_hash) VALUES(?,?,?,?,?)");
    s.bind(1, startedAtMs);
    s.bind(2, program);
    s.bind(3, seed);
    // The machine played, unless it is the built-in one.
    if (const MachineFile& m = playedMachine(); !m.builtIn()) {
        s.bind(4, std::string_view(m.name));
        s.bind(5, std::string_view(m.hash));
    }
    s.step();
    const std::int64_t launch = sqlite3_last_insert_rowid(db_->handle());
    lastId_ = db_->pragmaInt("SELECT coalesce(max(id), 0) FROM game_rows");
    return launch;
}

void HistoryStore::wrote(std::int64_t lastId) {
    // The maximum keeps the mark from moving back when an older id is reported.
    lastId_ = std::max(lastId_, lastId);
}

void HistoryStore::append(std::int64_t launch, std::span<const PendingGame> games) {
    // The write lock is held from before the check until the commit, so no other program can add
    // rows between the two.
    Transaction t(*db_);
    if (lastId_ < 0) lastId_ = db_->pragmaInt("SELECT coalesce(max(id), 0) FROM game_rows");
    // Rows of this launch that another program stored since this store last wrote: the launch
    // is not this store's alone, and its games would be taken twice.
    Statement others(*db_, "SELECT 1 FROM game_rows WHERE id > ? AND launch = ? LIMIT 1");
    others.bind(1, lastId_);
    others.bind(2, launch);
    if (others.step())
        throw SqliteError(SQLITE_CONSTRAINT_UNIQUE,
                          "another program stored games of launch " + std::to_string(launch));
    // An empty batch leaves the mark where it was.
    std::int64_t last = lastId_;
    for (const PendingGame& g : games)
        last = insert_->insert(launch, g.endedAtMs, g.record);
    insert_->finish();
    t.commit();
    // Moved only after the commit: when an insert or the commit throws, the rows are rolled back
    // and the mark still fits the file.
    lastId_ = last;
}

namespace {

// A reader of a WAL file needs its -shm; where the folder cannot be written and no writer has
// made one, the file is read as it stands (no writer can be at work there either).
std::unique_ptr<Connection> openReader(const std::string& path) {
    try {
        auto db = std::make_unique<Connection>(path, Connection::Mode::ReadOnly);
        // Opening alone does not read the file, so without this query a missing -shm would surface
        // only at the caller's first statement, past the fallback.
        db->pragmaInt("PRAGMA application_id"); // reading the header needs the -shm
        return db;
    } catch (const SqliteError& e) {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        const bool companionsMissing = ::access((path + "-shm").c_str(), F_OK) != 0;
        // All three must hold for the fallback: SQLite could not open a file, there is no -shm,
        // and the folder is not writable. Immutable mode skips locking and change detection, so it
        // would be wrong wherever a writer may be active. A bare file name has an empty parent,
        // hence ".".
        if (e.primaryCode() != SQLITE_CANTOPEN || !companionsMissing ||
            ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0)
            throw;
        return std::make_unique<Connection>(path, Connection::Mode::ReadOnlyImmutable);
    }
}

void checkHeader(Connection& db, const std::string& path) {
    // The application is judged before the version, because a version number set by some other
    // application means nothing here.
    const std::int64_t app = db.pragmaInt("PRAGMA application_id");
    const std::int64_t version = db.pragmaInt("PRAGMA user_version");
    if (app != kApplicationId)
        throw HistoryError(Problem::Foreign, path + " is not a Marovel history");
    if (version > kSchemaVersion)
        throw HistoryError(Problem::Newer, path + " was written by a newer Marovel");
    // An older file reads as it is: what it lacks (day summaries) it has none of.
    if (version < 1) throw HistoryError(Problem::Foreign, path + " is not a Marovel history");
    if (!hasHistoryTables(db))
        throw HistoryError(Problem::Foreign, path + " is not a Marovel history");
    readAsCurrent(db);
}

} // namespace

std::string checkWhole(const std::string& path, const std::atomic<bool>* stop) {
    try {
        const auto db = openReader(path);
        checkHeader(*db, path);
        if (stop)
            sqlite3_progress_handler(
                db->handle(), 10'000,
                [](void* flag) {
                    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
                },
                const_cast<std::atomic<bool>*>(stop));
        // The check reads every page once: a cache beyond a few tree paths only holds memory
        // (2 MB by default, at the window's launch).
        db->exec("PRAGMA cache_size = -128");
        Statement check(*db, "PRAGMA quick_check");
        std::string found;
        while (check.step()) {
            if (check.text(0) == "ok") continue;
            if (!found.empty()) found += "; ";
            found += check.text(0);
        }
        // Pages whole, and the figures kept of folded days whole too: a damaged row is as
        // damaged a file, moved aside as found rather than shown to the counter as a riddle.
        if (found.empty()) found = damagedFolds(*db);
        return found;
    } catch (const SqliteError& e) {
        if (classify(e) == Problem::Damaged) return e.what();
        throw HistoryError(classify(e), path + ": " + e.what());
    }
}

void HistoryStore::dropLaunch(std::int64_t launch) {
    Transaction t(*db_);
    // Games go before their launch, so no step leaves games pointing at a launch that is gone.
    for (const char* sql :
         {"DELETE FROM game_rows WHERE launch = ?", "DELETE FROM launches WHERE id = ?"}) {
        Statement s(*db_, sql);
        s.bind(1, launch);
        s.step();
    }
    t.commit();
}

std::unique_ptr<Connection> openForReading(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw HistoryError(Problem::Missing, "no history at " + path);
    // Beside a WAL of another file that cannot be moved aside (a read-only folder), the file is
    // read alone, as it stands.
    bool alone = false;
    try {
        setAsideWalOfAnotherFile(path);
    } catch (const HistoryError&) {
        alone = true;
    }
    try {
        auto db = alone ? std::make_unique<Connection>(path, Connection::Mode::ReadOnlyImmutable)
                        : openReader(path);
        checkHeader(*db, path);
        // A reader goes through a day's games once, in order, and then through the few that come
        // after them: a cache beyond the trees' paths to them only holds memory.
        db->exec("PRAGMA cache_size = -256");
        return db;
    } catch (const SqliteError& e) {
        throw HistoryError(classify(e), path + ": " + e.what());
    }
}

namespace {

// The n-th name a file set aside beside `path` may take: history.TAG-STAMP[-n].sqlite.
std::string nameBeside(const std::string& path, const char* tag, std::int64_t nowMs, int n) {
    const std::filesystem::path p(path);
    std::string to = (p.parent_path() / p.stem()).string() + tag + stamp(nowMs);
    if (n > 1) to += "-" + std::to_string(n);
    return to + p.extension().string();
}

} // namespace

std::string moveAside(const std::string& path, std::int64_t nowMs) {
    namespace fs = std::filesystem;
    try {
        for (int n = 1;; ++n) {
            const std::string to = nameBeside(path, ".damaged-", nowMs, n);
            // The companions go first, so the main file never sits beside a stale WAL.
            bool taken = false;
            for (const char* suffix : kCompanions)
                taken = taken || fs::exists(to + suffix);
            if (taken || fs::exists(to)) continue;
            for (const char* suffix : kCompanions)
                if (fs::exists(path + suffix) && !renameNoReplace(path + suffix, to + suffix))
                    throw HistoryError(Problem::CannotWrite, "cannot move " + path + suffix);
            if (!renameNoReplace(path, to))
                throw HistoryError(Problem::CannotWrite,
                                   "cannot move " + path + ": " + to + " appeared");
            return to;
        }
    } catch (const std::system_error& e) {
        throw HistoryError(Problem::CannotWrite, "cannot move " + path + " aside: " + e.what());
    }
}

std::string moveWalAside(const std::string& path, std::int64_t nowMs) {
    namespace fs = std::filesystem;
    try {
        for (int n = 1;; ++n) {
            const std::string to = nameBeside(path, ".wal-of-another-file-", nowMs, n);
            if (fs::exists(to + "-wal") || fs::exists(to + "-shm") || fs::exists(to)) continue;
            // The shared memory first: a WAL never stays beside another WAL's index.
            if (fs::exists(path + "-shm") && !renameNoReplace(path + "-shm", to + "-shm")) continue;
            if (!renameNoReplace(path + "-wal", to + "-wal"))
                throw HistoryError(Problem::CannotWrite,
                                   "cannot move " + path + "-wal aside: " + to + "-wal appeared");
            return to + "-wal";
        }
    } catch (const std::system_error& e) {
        throw HistoryError(Problem::CannotWrite, "cannot move " + path + "-wal aside: " + e.what());
    }
}

std::vector<StoredGame> readLaunch(Connection& db, std::int64_t launch) {
    // The temporary string lives until the end of this statement, long enough for SQLite to
    // compile it. A launch without games gives an empty vector.
    Statement s(db, (gameSelect() + " WHERE launch = ? ORDER BY game").c_str());
    s.bind(1, launch);
    std::vector<StoredGame> out;
    while (s.step())
        out.push_back(readGame(s));
    return out;
}

std::vector<std::int64_t> launches(Connection& db) {
    Statement s(db, "SELECT id FROM launches ORDER BY id");
    std::vector<std::int64_t> out;
    while (s.step())
        out.push_back(s.integer(0));
    return out;
}

} // namespace marovel::history
