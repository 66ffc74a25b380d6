// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Batches on a virtual clock: when games are written, and what happens while the folder is
// read-only or the disk is full (they wait in memory and are written once writing works).

#include "history/batcher.h"
#include "history/csv_export.h"
#include "history_fixture.h"
#include "mounts.h"

#include <cerrno>
#include <cstdio>
#include <sstream>

namespace marovel::history {
namespace {

using testing::ScratchDir;

// The file's games, in game order, checked for one launch and no gap.
void expectGamesOneTo(const std::string& path, std::int64_t k) {
    Connection db(path, Connection::Mode::ReadOnly);
    ASSERT_EQ(launches(db).size(), 1u);
    const auto rows = readLaunch(db, launches(db).front());
    ASSERT_EQ(static_cast<std::int64_t>(rows.size()), k);
    for (std::int64_t i = 0; i < k; ++i)
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].record.game, i + 1);
}

WriterConfig configFor(const std::string& path) {
    WriterConfig c;
    c.path = path;
    c.flushEveryMs = 1000;
    c.retryEveryMs = 5000;
    return c;
}

TEST(Batcher, WritesAtMostOnceAFlushInterval) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    HistoryBatcher b(configFor(path));
    b.poll(0); // opens the file and begins the launch
    ASSERT_EQ(b.status().problem, Problem::None) << b.status().detail;
    for (const auto& g : testing::makeGames(1, 3))
        b.add(g);
    b.poll(999);
    EXPECT_EQ(testing::countRows(path), 0);
    EXPECT_EQ(b.status().waiting, 3);
    b.poll(1000);
    EXPECT_EQ(testing::countRows(path), 3);
    for (const auto& g : testing::makeGames(4, 2))
        b.add(g);
    b.poll(1999);
    EXPECT_EQ(testing::countRows(path), 3);
    b.poll(2000);
    expectGamesOneTo(path, 5);
    EXPECT_EQ(b.status(), (WriterStatus{Problem::None, "", "", 5, 0, 0, 0, ""}));
}

TEST(Batcher, AForcedPollWritesAtOnce) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    HistoryBatcher b(configFor(path));
    b.poll(0);
    for (const auto& g : testing::makeGames(1, 4))
        b.add(g);
    b.poll(10, true);
    expectGamesOneTo(path, 4);
}

TEST(Batcher, ABadFileIsMovedAsideAndSaidSo) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    testing::writeBytes(path, "not a history at all, but someone's notes\n");
    HistoryBatcher b(configFor(path));
    for (const auto& g : testing::makeGames(1, 4))
        b.add(g);
    b.poll(0);
    EXPECT_EQ(b.status().problem, Problem::None);
    ASSERT_FALSE(b.status().movedAside.empty());
    EXPECT_EQ(ScratchDir::read(b.status().movedAside),
              "not a history at all, but someone's notes\n");
    expectGamesOneTo(path, 4);
}

// Damage deep in a file passes the quick look at opening. Nothing goes into a file opened
// unchecked, not even the launch's row, so the whole check finds the damage first and the file
// moves aside byte for byte as it was found; a fresh history holds the games that waited.
TEST(Batcher, AnUncheckedFileGetsNoGameAndDamageMovesItAsideAsItWasFound) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    {
        HistoryStore store(path, OnBadFile::Refuse);
        store.append(store.beginLaunch(0, "marovel", ""), testing::makeGames(1, 3000));
    }
    std::string bytes = ScratchDir::read(path);
    for (std::size_t i = 2 * 4096; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0x5A ^ (i * 13));
    testing::writeBytes(path, bytes);

    HistoryBatcher b(configFor(path));
    for (const auto& g : testing::makeGames(1, 6))
        b.add(g);
    b.poll(0);
    b.poll(5000, true);
    ASSERT_TRUE(b.wantsCheck());
    EXPECT_TRUE(b.status().checking);
    EXPECT_EQ(b.status().waiting, 6);
    EXPECT_EQ(ScratchDir::read(path), bytes);
    const std::string damage = checkWhole(path);
    ASSERT_FALSE(damage.empty());
    b.wholeChecked(damage, b.opening());
    ASSERT_FALSE(b.status().movedAside.empty());
    EXPECT_EQ(ScratchDir::read(b.status().movedAside), bytes);
    b.poll(5000);
    EXPECT_EQ(b.status().problem, Problem::None) << b.status().detail;
    EXPECT_FALSE(b.status().checking);
    expectGamesOneTo(path, 6);
}

// A whole file waits for its check the same way, and then gets every game that waited, in order.
TEST(Batcher, AnUncheckedFileGetsTheGamesOnceItsCheckHasPassed) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    {
        HistoryStore store(path, OnBadFile::Refuse);
        store.beginLaunch(0, "marovel", "");
    }
    const std::string before = ScratchDir::read(path);
    HistoryBatcher b(configFor(path));
    for (const auto& g : testing::makeGames(1, 4))
        b.add(g);
    b.poll(0);
    b.poll(1000);
    EXPECT_EQ(ScratchDir::read(path), before);
    b.wholeChecked(checkWhole(path), b.opening());
    b.poll(1000);
    Connection db(path, Connection::Mode::ReadOnly);
    ASSERT_EQ(launches(db).size(), 2u);
    EXPECT_EQ(readLaunch(db, launches(db).back()).size(), 4u);
}

// A tmpfs mounted on a folder of the test's own, unmounted at the end.
class SmallDisk {
  public:
    SmallDisk(const ScratchDir& dir, std::size_t bytes) : at_(dir.file("disk")), bytes_(bytes) {
        std::filesystem::create_directory(at_);
        testing::mountTmpfs(at_, bytes);
    }
    ~SmallDisk() { testing::unmount(at_); }
    std::string file(const std::string& name) const { return at_ + "/" + name; }
    void readOnly(bool ro) { testing::remount(at_, ro, bytes_); }
    // Fills the disk to the last byte with a file of that name.
    void fill(const std::string& name) {
        std::FILE* f = std::fopen(file(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::setvbuf(f, nullptr, _IONBF, 0);
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
        }
        std::fputc('f', f); // the bytes of a last short block
        std::fclose(f);
    }

  private:
    std::string at_;
    std::size_t bytes_;
};

#define SKIP_WITHOUT_MOUNTS()                                                                      \
    if (!testing::haveMounts()) GTEST_SKIP() << "no private mount namespace on this system"

// A folder that cannot be written: nothing is made there, the games wait, a retry comes every
// retry interval, and once the folder can be written everything is kept.
TEST(Batcher, ReadOnlyFolderGamesWaitAndAreWrittenWhenItIsWritableAgain) {
    SKIP_WITHOUT_MOUNTS();
    ScratchDir dir;
    SmallDisk disk(dir, 4 << 20);
    disk.readOnly(true);
    const std::string path = disk.file("history.sqlite");
    HistoryBatcher b(configFor(path));
    for (const auto& g : testing::makeGames(1, 10))
        b.add(g);
    b.poll(0);
    EXPECT_EQ(b.status().problem, Problem::CannotWrite) << b.status().detail;
    EXPECT_EQ(b.status().waiting, 10);
    EXPECT_EQ(b.nextDueMs(), 5000);
    EXPECT_FALSE(std::filesystem::exists(path));
    for (const auto& g : testing::makeGames(11, 2))
        b.add(g);
    b.poll(5000);
    EXPECT_EQ(b.status().problem, Problem::CannotWrite);
    EXPECT_EQ(b.nextDueMs(), 10000);

    disk.readOnly(false);
    b.poll(9999);
    EXPECT_EQ(b.status().waiting, 12);
    b.poll(10000);
    EXPECT_EQ(b.status().problem, Problem::None) << b.status().detail;
    EXPECT_EQ(b.status().kept, 12);
    EXPECT_EQ(b.status().waiting, 0);
    expectGamesOneTo(path, 12);
    EXPECT_EQ(testing::integrity(path), "ok");
}

TEST(Batcher, FullDiskGamesWaitAndAreWrittenWhenThereIsRoomAgain) {
    SKIP_WITHOUT_MOUNTS();
    ScratchDir dir;
    SmallDisk disk(dir, 512 << 10);
    const std::string path = disk.file("history.sqlite");
    HistoryBatcher b(configFor(path));
    for (const auto& g : testing::makeGames(1, 5))
        b.add(g);
    b.poll(0);
    expectGamesOneTo(path, 5);

    disk.fill("filler");
    for (const auto& g : testing::makeGames(6, 3000))
        b.add(g);
    b.poll(1000);
    EXPECT_EQ(b.status().problem, Problem::DiskFull) << b.status().detail;
    EXPECT_EQ(b.status().waiting, 3000);

    std::filesystem::remove(disk.file("filler"));
    b.poll(6000);
    EXPECT_EQ(b.status().problem, Problem::None) << b.status().detail;
    expectGamesOneTo(path, 3005);
    EXPECT_EQ(testing::integrity(path), "ok");
}

// A history in a folder this user cannot write (a backup on a read-only disk): read and exported
// as it stands, though SQLite cannot make the file a WAL reader needs beside it.
TEST(Batcher, AHistoryInAReadOnlyFolderIsReadAsItStands) {
    SKIP_WITHOUT_MOUNTS();
    ScratchDir dir;
    SmallDisk disk(dir, 4 << 20);
    const std::string path = disk.file("history.sqlite");
    {
        HistoryStore store(path, OnBadFile::Refuse);
        store.append(store.beginLaunch(0, "marovel", ""), testing::makeGames(1, 12));
    }
    ASSERT_FALSE(std::filesystem::exists(path + "-shm"));
    disk.readOnly(true);
    auto db = openForReading(path);
    std::ostringstream csv;
    EXPECT_EQ(exportCsv(*db, csv), 12);
    EXPECT_EQ(checkWhole(path), "");
}

// Where even a spill file cannot be written (the folder is read-only), the oldest games past the
// limit go, so what is kept stays one run without a gap, and the reason is said.
TEST(Batcher, PastItsLimitWithNoRoomForASpillFileTheOldestGamesAreNotKept) {
    SKIP_WITHOUT_MOUNTS();
    ScratchDir dir;
    SmallDisk disk(dir, 4 << 20);
    disk.readOnly(true);
    const std::string path = disk.file("history.sqlite");
    WriterConfig c = configFor(path);
    c.maxWaiting = 5;
    HistoryBatcher b(c);
    for (const auto& g : testing::makeGames(1, 8))
        b.add(g);
    b.poll(0);
    EXPECT_EQ(b.status().waiting, 5);
    EXPECT_EQ(b.status().lost, 3);
    EXPECT_NE(b.status().lostReason.find("Read-only file system"), std::string::npos)
        << b.status().lostReason;
    disk.readOnly(false);
    b.poll(5000);
    Connection db(path, Connection::Mode::ReadOnly);
    const auto rows = readLaunch(db, launches(db).front());
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].record.game, static_cast<std::int64_t>(i) + 4);
}

} // namespace
} // namespace marovel::history
