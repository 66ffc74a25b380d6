// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Older history files brought up to this version: the game record's fields and the tables'
// columns agree, files of versions 1 and 2 made by earlier builds keep every game exactly, the
// step runs once, a game no build wrote makes a damaged file, and a migrating process killed
// with SIGKILL leaves a whole file.

#include "history_fixture.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace marovel::history {
namespace {

using testing::ScratchDir;

const std::string kData = MAROVEL_HISTORY_DATA;

std::vector<std::string> columnsOf(Connection& db, const char* table) {
    Statement s(db, (std::string("SELECT name FROM pragma_table_info('") + table + "')").c_str());
    std::vector<std::string> out;
    while (s.step())
        out.push_back(s.text(0));
    return out;
}

// Every row of `games` as sqlite3 -csv prints it: cells as text, NULL as nothing.
std::vector<std::string> gameLines(Connection& db) {
    Statement s(db, "SELECT * FROM games ORDER BY id");
    std::vector<std::string> out;
    std::string header;
    for (int c = 0; c < s.columns(); ++c)
        header += (c ? "," : "") + std::string(s.columnName(c));
    out.push_back(header);
    while (s.step()) {
        std::string line;
        for (int c = 0; c < s.columns(); ++c)
            line += (c ? "," : "") + s.text(c);
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> linesOf(const std::string& path) {
    std::istringstream in(ScratchDir::read(path));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

TEST(Migration, TheFieldListAndTheTablesColumnsAgree) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    {
        // Version 1 as its step makes it, frozen.
        Connection db(path, Connection::Mode::ReadWriteCreate);
        Transaction t(db);
        migrate(db, 0, 1);
        t.commit();
        EXPECT_EQ(columnsOf(db, "games"), gameColumns());
    }
    // As an earlier build made it, and as this build shows it.
    Connection field(kData + "/history-v2.sqlite", Connection::Mode::ReadOnlyImmutable);
    EXPECT_EQ(columnsOf(field, "games"), gameColumns());
    { HistoryStore store(path, OnBadFile::Refuse); }
    Connection db(path, Connection::Mode::ReadOnly);
    EXPECT_EQ(db.pragmaInt("PRAGMA user_version"), kSchemaVersion);
    EXPECT_EQ(columnsOf(db, "games"), gameColumns());
}

// Every table, view and index of a file, as SQLite keeps their text.
std::string tablesOf(const std::string& path) {
    Connection db(path, Connection::Mode::ReadOnly);
    Statement s(db, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type, name");
    std::string out;
    while (s.step())
        out += s.text(0) + ";\n";
    return out;
}

// A new file and the files of earlier versions come to the very same tables, to the byte, as
// the first build of this version made them (data/schema.sql, without its comment lines): the
// text of the rows' table and view is made from the game record's fields, and a change there
// that moved a column or a name would make files that no longer read alike.
TEST(Migration, EveryFileComesToTheSameTables) {
    std::string expected;
    for (const std::string& line : linesOf(kData + "/schema.sql"))
        if (line.rfind("--", 0) != 0) expected += line + "\n";
    ASSERT_NE(expected.find("CREATE VIEW games AS SELECT"), std::string::npos);
    ScratchDir dir;
    const std::string fresh = dir.file("new.sqlite");
    { HistoryStore store(fresh, OnBadFile::Refuse); }
    EXPECT_EQ(tablesOf(fresh), expected);
    for (const char* name : {"history-v1.sqlite", "history-v2.sqlite"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        std::filesystem::copy_file(kData + "/" + name, path);
        { HistoryStore store(path, OnBadFile::Refuse); }
        EXPECT_EQ(tablesOf(path), expected);
    }
}

// Files of each earlier version, made by the earlier builds (two runs of marovel-sim, the second
// crossing no day; version 1 is version 2 without its day summaries), read back whole.
TEST(Migration, FilesFromTheFieldKeepEveryGame) {
    const std::vector<std::string> expected = linesOf(kData + "/history-games.csv");
    ASSERT_EQ(expected.size(), 1101u);
    for (const char* name : {"history-v1.sqlite", "history-v2.sqlite"}) {
        SCOPED_TRACE(name);
        ScratchDir dir;
        const std::string path = dir.file("history.sqlite");
        std::filesystem::copy_file(kData + "/" + name, path);
        std::int64_t launch = 0;
        {
            HistoryStore store(path, OnBadFile::Refuse);
            EXPECT_TRUE(store.movedAside().empty());
            // Written on after the step: the games go on under new ids.
            launch = store.beginLaunch(1'800'000'000'000, "marovel", "");
            store.append(launch, testing::makeGames(1, 10, 1'800'000'000'000));
        }
        Connection db(path, Connection::Mode::ReadOnly);
        EXPECT_EQ(db.pragmaInt("PRAGMA user_version"), kSchemaVersion);
        EXPECT_EQ(testing::integrity(path), "ok");
        std::vector<std::string> lines = gameLines(db);
        ASSERT_EQ(lines.size(), expected.size() + 10);
        lines.resize(expected.size());
        EXPECT_EQ(lines, expected);
        const auto added = readLaunch(db, launch);
        ASSERT_EQ(added.size(), 10u);
        EXPECT_EQ(added.front().id, 1101);
        EXPECT_EQ(added.back().record, testing::makeGame(10));
        // The old table and its indexes are gone; the day's games are found without them.
        EXPECT_EQ(db.pragmaInt("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                               "tbl_name IN ('games', 'game_rows')"),
                  0);
        const DayTally day = tallyDay(db, {1'772'409'600'000, 1'772'496'000'000}); // 2026-03-02 UTC
        EXPECT_EQ(day.figures().games,
                  db.pragmaInt("SELECT count(*) FROM games WHERE ended_at >= 1772409600000 AND "
                               "ended_at < 1772496000000"));
        EXPECT_GT(day.figures().games, 0);
    }
}

// The step runs once: opening the file again changes nothing in it.
TEST(Migration, TheStepRunsOnce) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    std::filesystem::copy_file(kData + "/history-v1.sqlite", path);
    { HistoryStore store(path, OnBadFile::Refuse); }
    const std::string once = ScratchDir::read(path);
    { HistoryStore store(path, OnBadFile::Refuse); }
    Connection db(path, Connection::Mode::ReadOnly);
    EXPECT_EQ(db.pragmaInt("SELECT count(*) FROM game_rows"), 1100);
    EXPECT_EQ(ScratchDir::read(path), once);
}

// A reader of this build reads an older file it may not write as this version's, unchanged.
TEST(Migration, AnOlderFileIsReadAsItStands) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    std::filesystem::copy_file(kData + "/history-v2.sqlite", path);
    const std::string before = ScratchDir::read(path);
    {
        auto db = openForReading(path);
        EXPECT_EQ(gameLines(*db), linesOf(kData + "/history-games.csv"));
        const DayTally day = tallyDay(*db, {1'772'409'600'000, 1'772'496'000'000});
        EXPECT_GT(day.figures().games, 0);
        EXPECT_EQ(db->pragmaInt("PRAGMA user_version"), 2);
    }
    EXPECT_EQ(ScratchDir::read(path), before);
}

// A game of an older file holding a symbol no build wrote cannot be brought up to this version
// without making up a value: the file is damaged, refused as it stands or moved aside whole.
TEST(Migration, AnOlderFileWithASymbolOutOfRangeIsDamaged) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    std::filesystem::copy_file(kData + "/history-v1.sqlite", path);
    {
        Connection db(path, Connection::Mode::ReadWrite);
        db.exec("UPDATE games SET \"left\" = 99 WHERE id = 5");
    }
    const std::string before = ScratchDir::read(path);
    try {
        HistoryStore store(path, OnBadFile::Refuse);
        ADD_FAILURE() << "migrated a game it cannot keep";
    } catch (const HistoryError& e) {
        EXPECT_EQ(e.problem(), Problem::Damaged);
        EXPECT_NE(std::string(e.what()).find("out of range: 99"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ScratchDir::read(path), before);
    HistoryStore store(path, OnBadFile::MoveAside);
    ASSERT_FALSE(store.movedAside().empty());
    EXPECT_EQ(ScratchDir::read(store.movedAside()), before);
    EXPECT_EQ(testing::countRows(path), 0);
}

// The sums of every column of the games up to `lastId`, and their count: equal when the games
// are.
std::vector<std::int64_t> digest(const std::string& path, std::int64_t lastId) {
    Connection db(path, Connection::Mode::ReadOnly);
    std::string sql = "SELECT count(*)";
    for (const std::string& c : gameColumns())
        sql += ", sum((CASE typeof(\"" + c + "\") WHEN 'text' THEN unicode(\"" + c +
               "\") * length(\"" + c + "\") ELSE \"" + c +
               "\" % 1000003 END) * (id % 7 + 1)), count(\"" + c + "\")";
    Statement s(db, (sql + " FROM games WHERE id <= ?").c_str());
    s.bind(1, lastId);
    std::vector<std::int64_t> out;
    if (s.step())
        for (int c = 0; c < s.columns(); ++c)
            out.push_back(s.integer(c));
    return out;
}

std::int64_t sizeOf(const std::string& path) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(n);
}

// A version-2 file of about half a million games, grown from the one from the field as its
// build would have grown it.
void makeLargeVersion2(const std::string& path) {
    std::filesystem::copy_file(kData + "/history-v2.sqlite", path);
    Connection db(path, Connection::Mode::ReadWrite);
    std::string columns;
    for (const std::string& c : gameColumns())
        if (c != "id") columns += (columns.empty() ? "\"" : ", \"") + c + "\"";
    const std::string select = columns.substr(columns.find(','));
    Transaction t(db);
    for (int k = 0; k < 9; ++k) {
        db.exec("INSERT INTO launches(started_at, program, seed) SELECT started_at, program, seed "
                "FROM launches");
        db.exec(("INSERT INTO games(" + columns +
                 ") SELECT launch + (SELECT max(launch) FROM "
                 "games)" +
                 select + " FROM games ORDER BY id")
                    .c_str());
    }
    t.commit();
}

TEST(Migration, AProcessKilledWhileMigratingLeavesAWholeFile) {
    ScratchDir dir;
    const std::string large = dir.file("large.sqlite");
    makeLargeVersion2(large);
    constexpr std::int64_t kGames = 1100 * 512;
    const std::vector<std::int64_t> expected = digest(large, kGames);
    ASSERT_EQ(expected.front(), kGames);
    const testing::TestSeed seed; // said by every failure below
    std::mt19937 random(seed.value());
    int killedMidway = 0;
    // Until a process was caught in the step, and three times at least.
    for (int run = 0; run < 3 || (killedMidway == 0 && run < 8); ++run) {
        SCOPED_TRACE(run);
        const std::string path = dir.file("history-" + std::to_string(run) + ".sqlite");
        std::filesystem::copy_file(large, path);
        const std::string child = MAROVEL_HISTORY_CHILD;
        // One game to write: the file is opened, and so migrated, before it exits.
        const char* argv[] = {child.c_str(), path.c_str(), "1", "0", nullptr};
        pid_t pid = 0;
        ASSERT_EQ(
            posix_spawn(&pid, child.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ),
            0);
        // Once the step has begun writing, a random moment later.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        bool exited = false;
        const std::int64_t begun = std::int64_t{1} << (20 + random() % 4);
        while (sizeOf(path + "-wal") < begun && std::chrono::steady_clock::now() < deadline)
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        if (!exited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 50));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        {
            Connection db(path, Connection::Mode::ReadOnly);
            const std::int64_t version = db.pragmaInt("PRAGMA user_version");
            ASSERT_TRUE(version == 2 || version == kSchemaVersion) << version;
            if (version == 2 && WIFSIGNALED(status)) ++killedMidway;
        }
        EXPECT_EQ(testing::integrity(path), "ok");
        EXPECT_EQ(digest(path, kGames), expected) << "as it was left";
        { HistoryStore store(path, OnBadFile::Refuse); }
        EXPECT_EQ(testing::integrity(path), "ok");
        EXPECT_EQ(digest(path, kGames), expected) << "migrated";
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().string().find(".damaged-"), std::string::npos) << e.path();
    }
    EXPECT_GT(killedMidway, 0) << "no process was killed while it migrated";
}

} // namespace
} // namespace marovel::history
