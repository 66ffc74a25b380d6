// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The history file: its schema, games written and read back, and files that are not what they
// should be (moved aside whole, never deleted or overwritten).

#include "history/csv_export.h"
#include "history_fixture.h"

#include <sqlite3.h>
#include <sstream>

namespace marovel::history {
namespace {

using testing::ScratchDir;

// Puts HistoryStore and the functions around it to work on real files, each test in a scratch
// folder of its own. Most tests write through a store or spoil the file by hand, then judge the
// result over a separate read-only connection or by its raw bytes. The makers of bad files feed
// one parameterised suite that tries each file under both policies: MoveAside must keep the old
// bytes and begin afresh, Refuse must throw and change nothing.
TEST(Store, AFreshFileIsMarkedAsAHistoryInWalMode) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    { HistoryStore store(path, OnBadFile::Refuse); }
    Connection db(path, Connection::Mode::ReadOnly);
    EXPECT_EQ(db.pragmaInt("PRAGMA application_id"), kApplicationId);
    EXPECT_EQ(db.pragmaInt("PRAGMA user_version"), kSchemaVersion);
    Statement mode(db, "PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.text(0), "wal");
    Statement cols(db, "SELECT name FROM pragma_table_info('games') ORDER BY cid");
    std::vector<std::string> names;
    while (cols.step())
        names.push_back(cols.text(0));
    EXPECT_EQ(names, gameColumns());
}

TEST(Store, GamesComeBackAsTheyWereWritten) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    std::vector<PendingGame> games = testing::makeGames(1, 30);
    // The fields that may be empty, each way round.
    games[3].record.jackpot = JackpotKind::Relottery;
    // Zero is a value here, not an empty field, and has to come back as zero.
    games[3].record.relotterySymbol = 0;
    games[4].record.reach = ReachAction::NormalRevival;
    games[5].record.jackpot = JackpotKind::Kakuhen;
    games[5].record.kakuhen = true;
    // The negative number shows that signs are kept, and the mostly different values show up cells
    // that change places.
    games[6].record.board = {-5, 7, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::int64_t launch = 0;
    {
        // The inner scope closes the store first, so the rows below are read from the file by a
        // new connection.
        HistoryStore store(path, OnBadFile::Refuse);
        launch = store.beginLaunch(1'700'000'000'000, "marovel", "11");
        store.append(launch, games);
    }
    Connection db(path, Connection::Mode::ReadOnly);
    const auto rows = readLaunch(db, launch);
    ASSERT_EQ(rows.size(), games.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].record, games[i].record) << "game " << i + 1;
        EXPECT_EQ(rows[i].endedAtMs, games[i].endedAtMs);
        EXPECT_EQ(rows[i].launch, launch);
    }
    Statement l(db, "SELECT started_at, program, seed FROM launches");
    ASSERT_TRUE(l.step());
    EXPECT_EQ(l.integer(0), 1'700'000'000'000);
    EXPECT_EQ(l.text(1), "marovel");
    EXPECT_EQ(l.text(2), "11");
}

// Games go to the file several to a statement. A batch that fails after some of them were
// written leaves none behind, and the next batch is written whole under the next ids.
TEST(Store, ABatchThatFailsPartWayLeavesNothingAndTheNextIsWrittenWhole) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    HistoryStore store(path, OnBadFile::Refuse);
    const std::int64_t launch = store.beginLaunch(1'700'000'000'000, "marovel", "");
    store.append(launch, testing::makeGames(1, 3));
    // Refused at the 150th: more than `face` keeps, after the statements of the first ones ran.
    std::vector<PendingGame> games = testing::makeGames(4, 160);
    // Index 149 is game 153, as this batch starts at game 4. The value 63 is refused and 62 is
    // accepted further down, so the two mark the limit exactly.
    games[149].record.right = 63;
    EXPECT_THROW(store.append(launch, games), SqliteError);
    EXPECT_EQ(testing::countRows(path), 3);
    games[149].record.right = 62;
    // The same store is used again on purpose: a failed batch must not leave it inside a
    // transaction or with a statement it cannot rerun.
    store.append(launch, games);
    Connection db(path, Connection::Mode::ReadOnly);
    const auto rows = readLaunch(db, launch);
    ASSERT_EQ(rows.size(), 163u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The ids run from 1 to 163 without a hole, so the failed batch used none up.
        EXPECT_EQ(rows[i].id, static_cast<std::int64_t>(i + 1));
        // The first three rows come from the first batch. After them row i is games[i - 3]: row 3
        // is game 4, and row 152 is the corrected game 153.
        EXPECT_EQ(rows[i].record, i < 3 ? testing::makeGame(static_cast<std::int64_t>(i + 1))
                                        : games[i - 3].record);
    }
}

TEST(Store, ASecondLaunchAppendsToTheSameFile) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    // Each pass opens and closes its own store. Both write games 1 to 10, so a game's number may
    // repeat in the file as long as the launch differs.
    for (int run = 0; run < 2; ++run) {
        HistoryStore store(path, OnBadFile::Refuse);
        store.append(store.beginLaunch(0, "marovel", ""), testing::makeGames(1, 10));
    }
    Connection db(path, Connection::Mode::ReadOnly);
    EXPECT_EQ(launches(db).size(), 2u);
    EXPECT_EQ(testing::countRows(path), 20);
}

// What a bad file is, made in a fresh folder.
struct BadFile {
    // Becomes the end of the test's name, so it has to be unique and made of letters and digits
    // without spaces.
    const char* name;
    // What opening the file under Refuse must report.
    Problem problem;
    // Must leave a finished file with no connection open, because the tests read its bytes
    // straight after.
    void (*make)(const std::string& path);
};

void notADatabase(const std::string& path) {
    testing::writeBytes(path, "game,points\n1,-11\n2,-22\n" + std::string(5000, 'x'));
}

// Writes enough games for damagedPages to have more than eight blocks of 4096 bytes to work on.
// The store closes on return, before a caller reads or rewrites the file.
void historyWithGames(const std::string& path) {
    HistoryStore store(path, OnBadFile::Refuse);
    store.append(store.beginLaunch(0, "marovel", ""), testing::makeGames(1, 3000));
}

void damagedHeader(const std::string& path) {
    historyWithGames(path);
    std::string bytes = ScratchDir::read(path);
    // An SQLite file begins with a fixed 16-byte mark. The replacement is also 16 bytes long, so
    // everything after it stays in place.
    bytes.replace(0, 16, "this is no good!");
    testing::writeBytes(path, bytes);
}

void damagedPages(const std::string& path) {
    historyWithGames(path);
    std::string bytes = ScratchDir::read(path);
    // A failed ASSERT in a helper returns from the helper only; the test that called it goes on.
    ASSERT_GT(bytes.size(), 8u * 4096);
    // Spoils bytes 12288 to 32767 and leaves the header whole, so the file still looks like a
    // history at its start. The pattern changes from byte to byte: 0xA5 at 12288, then 0xA2.
    for (std::size_t i = 3 * 4096; i < 8 * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    testing::writeBytes(path, bytes);
}

// A sound SQLite database without the history's application id, so it must be reported as Foreign
// rather than Damaged.
void foreignDatabase(const std::string& path) {
    Connection db(path, Connection::Mode::ReadWriteCreate);
    db.exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT)");
    db.exec("INSERT INTO notes(body) VALUES('keep me')");
}

// Marked as a history, but its games table is gone.
void droppedGamesTable(const std::string& path) {
    historyWithGames(path);
    Connection db(path, Connection::Mode::ReadWrite);
    db.exec("DROP TABLE game_rows"); // the games' own table; `games` shows them
}

class BadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, AreMovedAsideWholeAndAFreshHistoryBegins) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    GetParam().make(path);
    // Taken before the store opens the file, since the copy moved aside must match it byte for
    // byte.
    const std::string before = ScratchDir::read(path);

    HistoryStore store(path, OnBadFile::MoveAside, true);
    ASSERT_FALSE(store.movedAside().empty());
    EXPECT_EQ(ScratchDir::read(store.movedAside()), before);
    EXPECT_EQ(testing::othersIn(dir.path()).size(), 1u);
    // The store that moved the file is also the one that writes the new history, without being
    // opened again.
    store.append(store.beginLaunch(0, "marovel", ""), testing::makeGames(1, 5));
    EXPECT_EQ(testing::countRows(path), 5);
    EXPECT_EQ(testing::integrity(path), "ok");
}

TEST_P(BadFiles, AreLeftAsTheyAreWhenOnlyReadOrAppendedTo) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    GetParam().make(path);
    const std::string before = ScratchDir::read(path);
    try {
        HistoryStore store(path, OnBadFile::Refuse, true);
        ADD_FAILURE() << "opened a bad file";
    } catch (const HistoryError& e) {
        EXPECT_EQ(e.problem(), GetParam().problem) << e.what();
    }
    // Reading finds the fault when it opens the file, or at the latest on the damaged pages.
    try {
        // Either call may be the one that throws. The connection lives inside the try block, so it
        // is closed before the bytes are compared below.
        auto db = openForReading(path);
        std::ostringstream csv;
        exportCsv(*db, csv);
        ADD_FAILURE() << "read a bad file";
    } catch (const HistoryError& e) {
        EXPECT_NE(e.problem(), Problem::None);
    } catch (const SqliteError& e) {
        // An error straight from SQLite is accepted only if classify() takes it for damage; a busy
        // or full file would fail here.
        EXPECT_EQ(classify(e), Problem::Damaged) << e.what();
    }
    EXPECT_EQ(ScratchDir::read(path), before);
    EXPECT_TRUE(testing::othersIn(dir.path()).empty());
}

// Five files under two tests make ten cases. A new kind of bad file needs only a maker and a line
// here.
INSTANTIATE_TEST_SUITE_P(
    Store, BadFiles,
    ::testing::Values(BadFile{"NotADatabase", Problem::Damaged, notADatabase},
                      BadFile{"DamagedHeader", Problem::Damaged, damagedHeader},
                      BadFile{"DamagedPages", Problem::Damaged, damagedPages},
                      BadFile{"ForeignDatabase", Problem::Foreign, foreignDatabase},
                      BadFile{"DroppedGamesTable", Problem::Foreign, droppedGamesTable}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Store, AHistoryFromANewerBuildIsNeitherMovedNorChanged) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    historyWithGames(path);
    {
        Connection db(path, Connection::Mode::ReadWrite);
        // Stands for any version above kSchemaVersion, so the test holds only while that constant
        // stays below 99.
        db.exec("PRAGMA user_version=99");
    }
    const std::string before = ScratchDir::read(path);
    // Even MoveAside must throw here: a newer history is good data, not a bad file. The second
    // pass also shows that the first left it in place.
    for (OnBadFile policy : {OnBadFile::MoveAside, OnBadFile::Refuse}) {
        try {
            HistoryStore store(path, policy);
            ADD_FAILURE() << "opened a newer history";
        } catch (const HistoryError& e) {
            EXPECT_EQ(e.problem(), Problem::Newer);
        }
    }
    EXPECT_EQ(ScratchDir::read(path), before);
    EXPECT_TRUE(testing::othersIn(dir.path()).empty());
}

TEST(Store, MovingAsideNeverReplacesAFileOfThatName) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    // Both moves get the same time, so the second would choose the first one's name if it did not
    // look for a free one.
    const std::int64_t now = 1'700'000'000'000;
    // The comma operator writes the file first and then hands its path to moveAside.
    const std::string first = moveAside((testing::writeBytes(path, "first"), path), now);
    testing::writeBytes(path, "second");
    testing::writeBytes(path + "-wal", "second's wal");
    const std::string second = moveAside(path, now);
    EXPECT_NE(first, second);
    EXPECT_EQ(ScratchDir::read(first), "first");
    EXPECT_EQ(ScratchDir::read(second), "second");
    EXPECT_EQ(ScratchDir::read(second + "-wal"), "second's wal");
    EXPECT_FALSE(std::filesystem::exists(path));
    // SQLite looks for a WAL by the database's name, so one left here would lie beside the next
    // history made at this path.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

// A leftover companion of an earlier move (its main file since deleted by hand) already carries
// the name that would be chosen: the next name is taken, and nothing is put beside a stale WAL.
TEST(Store, MovingAsideSkipsANameALeftoverCompanionCarries) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    const std::int64_t now = 1'700'000'000'000;
    testing::writeBytes(path, "first");
    // The first move is made only to learn which name this time gives. Removing the main file then
    // frees that name, while the companions written next still carry it.
    const std::string chosen = moveAside(path, now);
    std::filesystem::remove(chosen);
    for (const char* suffix : {"-wal", "-shm"})
        testing::writeBytes(chosen + suffix, "stale");
    testing::writeBytes(path, "second");
    const std::string second = moveAside(path, now);
    EXPECT_NE(second, chosen);
    EXPECT_EQ(ScratchDir::read(second), "second");
    // The second file had no WAL, so one found beside it could only be the stale one.
    EXPECT_FALSE(std::filesystem::exists(second + "-wal"));
    EXPECT_EQ(ScratchDir::read(chosen + "-wal"), "stale");
}

TEST(Store, ReadingAMissingHistorySaysSo) {
    ScratchDir dir;
    try {
        openForReading(dir.file("history.sqlite"));
        ADD_FAILURE();
    } catch (const HistoryError& e) {
        EXPECT_EQ(e.problem(), Problem::Missing);
    }
    // Asking to read must not create the database or any companion file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
} // namespace marovel::history
