// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// --history plays the machine once: its games wait in a spool, a few bytes each, until the
// run's last game places the run in time, and come back from it exactly.
#include "history/sqlite.h"
#include "history/store.h"
#include "sim/output/game_spool.h"
#include "sim_runner.h"
#include "tests/support/played_games.h"

#include <limits>
#include <sys/stat.h>
#include <thread>

namespace marovel::sim::testing {
namespace {

using marovel::testing::gamesOfSeed;

std::vector<GameRecord> roundTrip(const std::vector<GameRecord>& games, const std::string& dir) {
    GameSpool spool(dir);
    for (const GameRecord& g : games)
        spool.put(g);
    EXPECT_EQ(spool.count(), static_cast<std::int64_t>(games.size()));
    std::vector<GameRecord> back;
    for (GameRecord g; spool.next(g);)
        back.push_back(g);
    return back;
}

TEST(GameSpool, givesBackEveryGameOfASeededRunInOrder) {
    ScratchDir dir;
    // Long enough for jackpots, kakuhen spells and re-lotteries, and for the spool's buffer to
    // be written out and read back more than once.
    const std::vector<GameRecord> games = gamesOfSeed(5, 60'000);
    ASSERT_EQ(roundTrip(games, dir.path().string()), games);
    // It keeps no file of a name in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(GameSpool, givesBackFieldsAtTheEdgesOfTheirRange) {
    ScratchDir dir;
    constexpr auto lo = std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = std::numeric_limits<std::int64_t>::max();
    std::vector<GameRecord> games(4);
    games[0].board.points = lo; // from nothing to the lowest and the highest: the widest steps
    games[0].endMs = hi;
    games[1].board.points = hi;
    games[1].endMs = lo;
    games[1].relotterySymbol = 13;
    games[1].jackpot = JackpotKind::Relottery;
    games[1].reach = ReachAction::SuperMiss;
    games[1].kakuhen = games[1].notice = true;
    games[1].machine = std::numeric_limits<int>::max();
    games[2].board.points = -1; // a fall of one after the highest
    games[2].left = games[2].right = -1;
    games[2].machine = std::numeric_limits<int>::min();
    games[3].board = {hi, lo, 1, -1, hi, lo, 0, 7, -7, hi - 1, lo + 1, 3};
    ASSERT_EQ(roundTrip(games, dir.path().string()), games);
}

TEST(GameSpool, isRefusedAFolderThatCannotTakeAFile) {
    ScratchDir dir;
    EXPECT_THROW(GameSpool(dir.file("no such folder")), std::system_error);
}

std::vector<GameRecord> historyGames(const std::string& path) {
    auto db = history::openForReading(path);
    std::vector<GameRecord> games;
    for (const std::int64_t launch : history::launches(*db))
        for (const history::StoredGame& g : history::readLaunch(*db, launch))
            games.push_back(g.record);
    return games;
}

// One whole game without reach, then the next game's first draw: the script runs out there.
constexpr const char* kOneGame = "14 4\n12 0\n14 9\n14 2\n14 6\n";

// The run's games are kept whole: a batch written within the run's transaction is a savepoint
// of it, gone with it unless the whole is committed; a batch's own failure takes back that batch
// alone. Outside such a run, a transaction within another is refused, as it always was, so that
// a transaction left open by mistake never swallows later writes.
TEST(HistoryInOnePass, aRunsBatchesAreKeptWithTheWholeRunOrNotAtAll) {
    ScratchDir dir;
    history::Connection db(dir.file("t.sqlite"), history::Connection::Mode::ReadWriteCreate);
    db.exec("CREATE TABLE t(x)");
    const auto rows = [&] { return db.pragmaInt("SELECT count(*) FROM t"); };
    for (const bool commit : {false, true}) {
        {
            history::WholeTransaction whole(db);
            {
                history::Transaction batch(db);
                db.exec("INSERT INTO t VALUES(1)");
                batch.commit();
            }
            {
                history::Transaction failed(db);
                db.exec("INSERT INTO t VALUES(2)");
            }
            EXPECT_EQ(rows(), 1);
            if (commit) whole.commit();
        }
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(rows(), commit ? 1 : 0);
    }
    db.exec("BEGIN");
    EXPECT_THROW(history::Transaction inner(db), history::SqliteError);
    db.exec("ROLLBACK");
}

TEST(HistoryInOnePass, aReplayFromAFifoKeepsItsGamesInTheHistory) {
    ScratchDir dir;
    const std::string fifo = dir.file("s.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo) << kOneGame; });
    const SimRun run = runSim({"--draw-script", fifo, "--history", dir.file("h.sqlite"),
                               "--history-start", "2026-12-01", "--trace", dir.file("t.jsonl")});
    writer.join();
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<GameRecord> games = historyGames(dir.file("h.sqlite"));
    ASSERT_EQ(games.size(), 1u);
    std::string line;
    appendTraceLine(line, games[0]);
    EXPECT_EQ(line, ScratchDir::read(dir.file("t.jsonl")));
}

TEST(HistoryInOnePass, aRunPlacedToEndNowKeepsTheGamesOfTheTraceAndNoOtherFile) {
    ScratchDir dir;
    const SimRun run = runSim({"--seed", "4", "--games", "3000", "--history", dir.file("h.sqlite"),
                               "--trace", dir.file("t.jsonl")});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string lines;
    for (const GameRecord& g : historyGames(dir.file("h.sqlite")))
        appendTraceLine(lines, g);
    EXPECT_EQ(lines, ScratchDir::read(dir.file("t.jsonl")));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename().string().starts_with("h.sqlite") ||
                    entry.path().filename() == "t.jsonl")
            << entry.path();
}

TEST(HistoryInOnePass, aRunFromAStartItWouldCarryPastNowIsStoppedAndMakesNoFile) {
    ScratchDir dir;
    // Years of games from a month ago: stopped as its games pass now, not played to the end.
    const auto yearAgo = std::chrono::system_clock::now() - std::chrono::hours(24 * 30);
    const std::time_t t = std::chrono::system_clock::to_time_t(yearAgo);
    char start[16];
    std::strftime(start, sizeof start, "%Y-%m-%d", std::localtime(&t));
    const SimRun run = runSim({"--seed", "4", "--games", "50000000", "--history",
                               dir.file("h.sqlite"), "--history-start", start});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("a history holds no games from the future"), std::string::npos)
        << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
} // namespace marovel::sim::testing
