// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A WAL knows the file it was written for. A writer killed with SIGKILL leaves its WAL at the
// path; a file renamed in, copied in or removed while no window ran must never be read with it:
// the WAL and its shared memory go aside as they were, and the file now there stays its own. And
// a file copied into while the writer holds it gets none of the writer's pages when it closes.

#include "history/batcher.h"
#include "history/check_record.h"
#include "history/guarded_vfs.h"
#include "history_fixture.h"
#include "mounts.h"
#include "tests/support/scratch_dir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace marovel::history {
namespace {

namespace fs = std::filesystem;
using marovel::testing::ScratchDir;
using testing::countRows;
using testing::integrity;
using testing::makeGames;
using testing::writeBytes;

// A window's writer in a process of its own, a game every `pauseUs`.
pid_t spawnChild(const std::string& path, const char* pauseUs = "20") {
    const std::string child = MAROVEL_HISTORY_CHILD;
    const char* argv[] = {child.c_str(), path.c_str(), "100000000", pauseUs, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, child.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        throw std::runtime_error("cannot start " + child);
    return pid;
}

std::int64_t walBytes(const std::string& path) {
    struct stat st {};
    return ::stat((path + "-wal").c_str(), &st) == 0 ? st.st_size : 0;
}

// A history of `games` games, closed cleanly: a file alone, no WAL beside it.
void makeHistory(const std::string& path, std::int64_t games, std::int64_t first = 1) {
    WriterConfig config;
    config.path = path;
    config.program = "other";
    HistoryBatcher batcher(config);
    std::vector<PendingGame> pending = makeGames(first, games);
    batcher.add(pending);
    for (int n = 0; n < 20 && batcher.status().kept < games; ++n)
        batcher.poll(0, true);
    ASSERT_EQ(batcher.status().kept, games);
    batcher.closeCleanly();
    ASSERT_EQ(walBytes(path), 0);
}

// The WAL's name once moved aside: the one file of the folder that ends so.
std::vector<std::string> walsAside(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".wal-of-another-file-") != std::string::npos && name.ends_with("-wal"))
            out.push_back(e.path().string());
    }
    return out;
}

enum class Swap { RenamedIn, CopiedIn, Removed, LeftAsItWas };

struct SwapCase {
    const char* name;
    Swap swap;
};

class CrashedWal : public ::testing::TestWithParam<SwapCase> {};

TEST_P(CrashedWal, IsReadOnlyWithTheFileItWasWrittenFor) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    const std::string other = dir.file("other.sqlite");
    makeHistory(other, 300, 1'000'000);
    const std::string otherBytes = ScratchDir::read(other);

    // A window's writer, killed while it writes: its last games are in its WAL alone.
    const pid_t pid = spawnChild(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (walBytes(path) < (64 << 10) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string walBefore = ScratchDir::read(path + "-wal");
    ASSERT_GT(walBefore.size(), 32u);

    switch (GetParam().swap) {
    case Swap::RenamedIn: fs::rename(other, path); break;
    case Swap::CopiedIn: writeBytes(path, otherBytes); break;
    case Swap::Removed: fs::remove(path); break;
    case Swap::LeftAsItWas: break;
    }

    std::vector<std::string> notices;
    WriterConfig config;
    config.path = path;
    config.onNotice = [&](const std::string& text) { notices.push_back(text); };
    {
        HistoryBatcher batcher(config);
        batcher.poll(0, true);
    }
    const auto aside = walsAside(dir.path());
    if (GetParam().swap == Swap::LeftAsItWas) {
        // The dead launch's WAL is its file's own: read with it, nothing set aside, every game
        // it wrote kept.
        EXPECT_TRUE(aside.empty());
        EXPECT_EQ(integrity(path), "ok");
        EXPECT_GT(countRows(path), 0);
        return;
    }
    ASSERT_EQ(aside.size(), 1u) << "the WAL of the file that went was not moved aside";
    EXPECT_EQ(ScratchDir::read(aside[0]), walBefore) << "not moved as it was";
    EXPECT_TRUE(fs::exists(aside[0].substr(0, aside[0].size() - 4) + "-shm"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(aside[0]), std::string::npos) << notices[0];
    EXPECT_EQ(integrity(path), "ok");
    if (GetParam().swap == Swap::Removed) {
        EXPECT_EQ(countRows(path), 0); // a fresh history, not one rebuilt from the WAL
    } else {
        EXPECT_EQ(countRows(path), 300);
        EXPECT_EQ(countRows(path, "SELECT min(game) FROM games"), 1'000'000);
    }
}

INSTANTIATE_TEST_SUITE_P(History, CrashedWal,
                         ::testing::Values(SwapCase{"RenamedIn", Swap::RenamedIn},
                                           SwapCase{"CopiedIn", Swap::CopiedIn},
                                           SwapCase{"Removed", Swap::Removed},
                                           SwapCase{"LeftAsItWas", Swap::LeftAsItWas}),
                         [](const auto& p) { return std::string(p.param.name); });

// What a reader in another process finds as it opens the history: whether some process holds
// the WAL's shared memory (its byte 128, which every SQLite connection holds while it has the
// file open). Where none does, that reader takes the shared memory for unused and rebuilds it,
// or cuts it short, under the connections of the process that lost its locks.
bool sharedMemoryHeldSeenFromAnotherProcess(const std::string& path) {
    const std::string shm = path + "-shm";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(shm.c_str(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 128;
        lock.l_len = 1;
        const bool held = fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) throw std::runtime_error("cannot fork");
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The writer's looks at the WAL (is another process at it? is the file copied into?) take none
// of the locks SQLite's connections hold here: a reader in another process (sqlite3 -readonly,
// run by hand while the window plays) still finds the shared memory in use.
TEST(WalHeldElsewhere, LeavesTheLocksOfThisProcessAsTheyAre) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    makeHistory(path, 10);
    WriterConfig config;
    config.path = path;
    HistoryBatcher batcher(config);
    std::vector<PendingGame> pending = makeGames(100, 500);
    batcher.add(pending);
    for (int n = 0; n < 20 && batcher.status().kept < 500; ++n)
        batcher.poll(0, true);
    ASSERT_EQ(batcher.status().kept, 500);
    ASSERT_TRUE(sharedMemoryHeldSeenFromAnotherProcess(path));
    EXPECT_FALSE(walHeldElsewhere(path)) << "this process's own locks were taken for another's";
    EXPECT_TRUE(sharedMemoryHeldSeenFromAnotherProcess(path))
        << "looking at the WAL dropped the writer's locks on its shared memory";
    // And the look before a connection opens, as the counter's reader does while the writer
    // writes.
    EXPECT_FALSE(walOfAnotherFile(path));
    auto counter = openForReading(path);
    EXPECT_EQ(counter->pragmaInt("SELECT count(*) FROM games"), 510);
    counter.reset();
    EXPECT_TRUE(sharedMemoryHeldSeenFromAnotherProcess(path))
        << "the counter's look at the WAL dropped the writer's locks";
    batcher.closeCleanly();
}

// A copy into the open file: the writer empties the WAL and clears the shared memory's header
// in place for the counter's connection, which stays open; its locks stay with it.
TEST(CopiedIntoTheOpenFile, EmptiesTheWalButLeavesTheCountersLocksAsTheyAre) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    const std::string backup = dir.file("backup.sqlite");
    makeHistory(backup, 200, 1'000'000);
    const std::string backupBytes = ScratchDir::read(backup);
    makeHistory(path, 5000);

    WriterConfig config;
    config.path = path;
    HistoryBatcher batcher(config);
    std::vector<PendingGame> pending = makeGames(1, 3000);
    batcher.add(pending);
    for (int n = 0; n < 20 && batcher.status().kept < 3000; ++n)
        batcher.poll(0, true);
    ASSERT_EQ(batcher.status().kept, 3000);
    auto counter = openForReading(path);
    counter->exec("BEGIN");
    EXPECT_EQ(counter->pragmaInt("SELECT count(*) FROM games"), 8000);
    counter->exec("COMMIT");

    writeBytes(path, backupBytes); // cp backup.sqlite history.sqlite
    batcher.poll(100, true);
    EXPECT_EQ(batcher.status().waiting, 3000) << "the copy into the file was not noticed";
    EXPECT_TRUE(sharedMemoryHeldSeenFromAnotherProcess(path))
        << "clearing the shared memory's header dropped the counter's locks";
    EXPECT_EQ(counter->pragmaInt("SELECT count(*) FROM games"), 200);
    counter.reset();
}

// A WAL another process has open is that process's, whatever the record beside it says.
TEST(CrashedWal, OneAnotherProcessHoldsIsLeftAlone) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    makeHistory(path, 10);
    // Another window's writer, a game a second: it holds the WAL's shared memory while it lives.
    const pid_t pid = spawnChild(path, "1000000");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (countRows(path) <= 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(countRows(path), 10);
    auto stale = readOpenRecord(path);
    ASSERT_TRUE(stale.has_value()) << "the writer keeps no record of its file";
    stale->file.inode += 1; // as if the file had been renamed over
    ASSERT_TRUE(writeOpenRecord(path, *stale));
    EXPECT_FALSE(walOfAnotherFile(path)) << "a live WAL was taken for a dead one";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_TRUE(walOfAnotherFile(path)) << "the same WAL, no longer held, is the record's";
}

// A folder that cannot be written (a read-only mount, which holds even for root): the WAL of the
// file that went cannot be moved aside, so the writer reads nothing and says why, and a reader
// reads the file now there alone.
TEST(CrashedWal, InAFolderThatCannotBeWrittenIsNeverRead) {
    if (!testing::haveMounts()) GTEST_SKIP() << "no private mount namespace on this system";
    ScratchDir dir;
    const std::string disk = dir.file("disk");
    fs::create_directory(disk);
    testing::mountTmpfs(disk, 8 << 20);
    const std::string path = disk + "/history.sqlite";
    makeHistory(disk + "/other.sqlite", 300, 1'000'000);
    {
        // A writer that died with games in its WAL alone.
        makeHistory(path, 10);
        Connection db(path, Connection::Mode::ReadWrite);
        db.keepWalOnClose();
        db.exec("PRAGMA wal_autocheckpoint=0");
        db.exec("INSERT INTO launches(started_at, program, seed) VALUES(1, 'dead', '')");
        ASSERT_TRUE(recordOpenFile(path, false));
    }
    ASSERT_GT(walBytes(path), 32);
    fs::rename(disk + "/other.sqlite", path);
    testing::remount(disk, true, 8 << 20);

    {
        WriterConfig config;
        config.path = path;
        HistoryBatcher batcher(config);
        batcher.poll(0, true);
        EXPECT_EQ(batcher.status().problem, Problem::CannotWrite);
        EXPECT_NE(batcher.status().detail.find("-wal"), std::string::npos)
            << batcher.status().detail;
    }
    auto db = openForReading(path);
    EXPECT_EQ(db->pragmaInt("SELECT count(*) FROM games"), 300);
    EXPECT_EQ(db->pragmaInt("SELECT count(*) FROM launches WHERE program = 'dead'"), 0);
    db.reset();
    testing::remount(disk, false, 8 << 20);
    testing::unmount(disk);
}

// The writer holds the file; a backup is copied into it (the same inode). However the writer
// then closes, the file is the backup byte for byte, and a later opening reads it so.
enum class Close { Cleanly, AfterAFailure };

class CopiedIntoTheOpenFile : public ::testing::TestWithParam<Close> {};

TEST_P(CopiedIntoTheOpenFile, GetsNoneOfTheWritersPagesAsItCloses) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    const std::string backup = dir.file("backup.sqlite");
    makeHistory(backup, 200, 1'000'000);
    const std::string backupBytes = ScratchDir::read(backup);
    makeHistory(path, 5000);

    WriterConfig config;
    config.path = path;
    auto batcher = std::make_unique<HistoryBatcher>(config);
    std::vector<PendingGame> pending = makeGames(1, 3000);
    batcher->add(pending);
    for (int n = 0; n < 20 && batcher->status().kept < 3000; ++n)
        batcher->poll(0, true);
    ASSERT_EQ(batcher->status().kept, 3000);
    ASSERT_GT(walBytes(path), 32) << "the games should wait in the WAL";

    writeBytes(path, backupBytes); // cp backup.sqlite history.sqlite
    if (GetParam() == Close::Cleanly) batcher->closeCleanly();
    // A window that could not write everything closes without closeCleanly (a spill that
    // failed): the connection goes with the batcher.
    batcher.reset();
    EXPECT_EQ(ScratchDir::read(path), backupBytes) << "the writer's pages went into the backup";

    // Opened again, the backup is read as it is: this run's WAL never with it.
    {
        HistoryBatcher again(config);
        again.poll(0, true);
    }
    EXPECT_EQ(integrity(path), "ok");
    EXPECT_EQ(countRows(path), 200);
}

// A copy into the open file is noticed while it goes on (cp empties the file, then writes it
// from the first page up): the file now there is opened only once it has been still for a
// moment, so this run's pages never go under the copy's. On a virtual wall clock.
TEST(CopiedIntoTheOpenFile, IsOpenedAgainOnlyOnceTheCopyHasEnded) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    const std::string backup = dir.file("backup.sqlite");
    makeHistory(backup, 200, 1'000'000);
    const std::string backupBytes = ScratchDir::read(backup);
    makeHistory(path, 5000);

    std::int64_t wallMs = 0;
    WriterConfig config;
    config.path = path;
    config.wallClock = [&] { return wallMs; };
    HistoryBatcher batcher(config);
    std::vector<PendingGame> pending = makeGames(1, 3000);
    batcher.add(pending);
    for (int n = 0; n < 20 && batcher.status().kept < 3000; ++n)
        batcher.poll(0, true);
    ASSERT_EQ(batcher.status().kept, 3000);

    // The copy has begun: the file is empty, and it changed a tenth of a second ago.
    { std::ofstream emptied(path, std::ios::binary | std::ios::trunc); }
    const auto copying = recordOfFile(path, 0);
    ASSERT_TRUE(copying.has_value());
    wallMs = copying->changedNs / 1'000'000 + 100;
    batcher.poll(100, true);
    batcher.poll(200, true);
    EXPECT_EQ(batcher.status().waiting, 3000) << "this launch's games go back to wait";
    EXPECT_EQ(fs::file_size(path), 0u) << "the writer wrote into a file being copied in";
    EXPECT_LE(walBytes(path), 32) << "the writer began a history in a file being copied in";

    // The copy ends; a second later the file is opened, checked, and takes the games.
    writeBytes(path, backupBytes);
    wallMs = recordOfFile(path, 0)->changedNs / 1'000'000 + 1500;
    batcher.poll(2000, true);
    ASSERT_TRUE(batcher.wantsCheck()) << "the file put back is checked before use";
    batcher.wholeChecked("", batcher.opening());
    for (int n = 0; n < 20 && batcher.status().waiting > 0; ++n)
        batcher.poll(3000 + n, true);
    EXPECT_EQ(batcher.status().kept, 3000);
    batcher.closeCleanly();
    EXPECT_EQ(integrity(path), "ok");
    EXPECT_EQ(countRows(path), 3200);
    EXPECT_EQ(countRows(path, "SELECT count(*) FROM games WHERE game >= 1000000"), 200);
}

INSTANTIATE_TEST_SUITE_P(History, CopiedIntoTheOpenFile,
                         ::testing::Values(Close::Cleanly, Close::AfterAFailure),
                         [](const auto& p) {
                             return p.param == Close::Cleanly ? "Cleanly" : "AfterAFailure";
                         });

// The copy of the WAL into the file, page by page, while a guard stands: a file changed by
// another program since the guard's look (a copy into it) gets no page.
TEST(WriteGuard, ACopyOfTheWalGoesIntoNoFileChangedByAnotherProgram) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    const std::string backup = dir.file("backup.sqlite");
    makeHistory(backup, 200, 1'000'000);
    const std::string backupBytes = ScratchDir::read(backup);
    makeHistory(path, 10);
    for (const bool copiedIn : {false, true}) {
        SCOPED_TRACE(copiedIn ? "copied in" : "left alone");
        Connection db(path, Connection::Mode::ReadWrite);
        db.keepWalOnClose();
        db.exec("PRAGMA wal_autocheckpoint=0");
        db.exec("CREATE TABLE IF NOT EXISTS filler(x)");
        db.exec("INSERT INTO filler SELECT randomblob(4000) FROM (SELECT 1 UNION SELECT 2 "
                "UNION SELECT 3 UNION SELECT 4)");
        const WriteGuard guard(path);
        const std::string before = ScratchDir::read(path);
        if (copiedIn) writeBytes(path, backupBytes);
        bool failed = false;
        try {
            db.exec("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const SqliteError&) {
            failed = true;
        }
        if (copiedIn) {
            EXPECT_TRUE(guard.tripped());
            EXPECT_EQ(ScratchDir::read(path), backupBytes) << "a page went into the file copied in";
            break;
        }
        EXPECT_FALSE(failed);
        EXPECT_FALSE(guard.tripped());
        EXPECT_NE(ScratchDir::read(path), before) << "the WAL did not go into the file left alone";
    }
}

} // namespace
} // namespace marovel::history
