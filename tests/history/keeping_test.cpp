// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every game kept whatever happens to the file: a lock held by another connection, a file
// replaced or removed behind the writer's back, damage deep in the file, a file from a newer
// build, the window closing while the file cannot be written. Games that cannot go into the
// history wait in spill files, and the next opening takes them in, each game once.

#include "history/batcher.h"
#include "history/spill.h"
#include "history/writer.h"
#include "history_fixture.h"
#include "io/wall_clock.h"

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

namespace marovel::history {
namespace {

using testing::ScratchDir;

WriterConfig configFor(const std::string& path, std::vector<std::string>* notices = nullptr) {
    WriterConfig c;
    c.path = path;
    c.launchStartedAtMs = 1'700'000'000'000;
    c.seed = "11";
    if (notices) c.onNotice = [notices](const std::string& n) { notices->push_back(n); };
    return c;
}

// Every game of the file, each launch's in game order: (launch, game).
std::vector<std::pair<std::int64_t, std::int64_t>> gamesIn(const std::string& path) {
    Connection db(path, Connection::Mode::ReadOnly);
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (std::int64_t launch : launches(db))
        for (const StoredGame& g : readLaunch(db, launch))
            out.emplace_back(launch, g.record.game);
    return out;
}

// Games first to last, in order, all under one launch.
void expectOneRun(const std::string& path, std::int64_t first, std::int64_t last) {
    const auto games = gamesIn(path);
    ASSERT_EQ(static_cast<std::int64_t>(games.size()), last - first + 1);
    for (std::size_t i = 0; i < games.size(); ++i) {
        EXPECT_EQ(games[i].first, games.front().first);
        EXPECT_EQ(games[i].second, first + static_cast<std::int64_t>(i));
    }
}

bool anyContains(const std::vector<std::string>& notices, const std::string& part) {
    for (const std::string& n : notices)
        if (n.find(part) != std::string::npos) return true;
    return false;
}

// Another program's write lock, held until the object goes.
class HeldLock {
  public:
    explicit HeldLock(const std::string& path) : db_(path, Connection::Mode::ReadWrite, 0) {
        db_.exec("BEGIN EXCLUSIVE");
    }
    ~HeldLock() { db_.exec("COMMIT"); }

  private:
    Connection db_;
};

TEST(Spill, GamesComeBackFromASpillFileAsTheyWent) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    auto games = testing::makeGames(1, 30);
    games[3].record.jackpot = JackpotKind::Relottery;
    games[3].record.relotterySymbol = 0;
    games[4].record.reach = ReachAction::SuperRevival;
    const SpillLaunch launch{7, 1'700'000'000'000, "marovel", "18446744073709551615"};
    const std::string file = writeSpill(path, launch, games);
    EXPECT_EQ(spillFiles(path), std::vector<std::string>{file});
    const SpillContents back = readSpill(file);
    EXPECT_EQ(back.launch, launch);
    EXPECT_EQ(back.games, games);
}

// A spill file taken in twice (its removal failed the first time) adds nothing the second time;
// one that was cut short or edited is left where it is, and said.
TEST(Spill, TakingInAddsEachGameOnceAndLeavesABadFileAlone) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    HistoryStore store(path, OnBadFile::Refuse);
    const std::int64_t launch = store.beginLaunch(1'700'000'000'000, "marovel", "");
    store.append(launch, testing::makeGames(1, 10));
    const SpillLaunch spilled{launch, 1'700'000'000'000, "marovel", ""};
    const std::string file = writeSpill(path, spilled, testing::makeGames(8, 10));
    const std::string copy = ScratchDir::read(file);

    const std::string cut = writeSpill(path, {0, 5, "marovel", ""}, testing::makeGames(1, 3));
    std::string cutBytes = ScratchDir::read(cut);
    testing::writeBytes(cut, cutBytes.substr(0, cutBytes.size() - 9));
    const std::string edited = writeSpill(path, {0, 6, "marovel", ""}, testing::makeGames(1, 3));
    std::string editedBytes = ScratchDir::read(edited);
    editedBytes.replace(editedBytes.find("\"game\":2"), 8, "\"game\":9");
    editedBytes.replace(editedBytes.find("\"points\":"), 9, "\"pts\":   ");
    testing::writeBytes(edited, editedBytes);

    TakenIn taken = takeInSpills(store);
    EXPECT_EQ(taken.files, 1);
    EXPECT_EQ(taken.games, 7);   // 11 to 17
    EXPECT_EQ(taken.already, 3); // 8 to 10
    ASSERT_EQ(taken.problems.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(file));
    expectOneRun(path, 1, 17);

    testing::writeBytes(file, copy);
    taken = takeInSpills(store);
    EXPECT_EQ(taken.games, 0);
    EXPECT_EQ(taken.already, 10);
    expectOneRun(path, 1, 17);
    EXPECT_EQ(spillFiles(path), (std::vector<std::string>{cut, edited}));
}

// Changes the line format alone accepts: every one is told by the count or the checksum of the
// file's last line, and the file is left where it is, nothing of it taken in.
struct Alteration {
    const char* name;
    const char* said;
    std::string (*alter)(std::string bytes);
};

// The bytes of line `n` (from 0), its newline included.
std::pair<std::size_t, std::size_t> lineAt(const std::string& bytes, int n) {
    std::size_t from = 0;
    for (int i = 0; i < n; ++i)
        from = bytes.find('\n', from) + 1;
    return {from, bytes.find('\n', from) + 1 - from};
}

const Alteration kAlterations[] = {
    {"CutAtALineEnd", "cut short",
     [](std::string b) {
         const auto [at, size] = lineAt(b, 10);
         return b.substr(0, at);
     }},
    {"ALineTakenOut", "cut or added to",
     [](std::string b) {
         const auto [at, size] = lineAt(b, 4);
         return b.erase(at, size);
     }},
    {"ALineTwice", "twice",
     [](std::string b) {
         const auto [at, size] = lineAt(b, 4);
         return b.insert(at, b.substr(at, size));
     }},
    {"AValueEdited", "checksum",
     [](std::string b) {
         const std::size_t at = b.find("\"points\":-44,");
         return b.replace(at, 13, "\"points\":99,");
     }},
    {"ALineTakenOutAndTheCountMended", "checksum",
     [](std::string b) {
         const auto [at, size] = lineAt(b, 4);
         b.erase(at, size);
         const std::size_t count = b.rfind("\"games\":10,");
         return b.replace(count, 11, "\"games\":9,");
     }},
    {"ALineAfterTheLast", "after the last",
     [](std::string b) {
         const auto [at, size] = lineAt(b, 3);
         return b + b.substr(at, size);
     }},
};

class Alterations : public ::testing::TestWithParam<Alteration> {};

TEST_P(Alterations, LeaveTheSpillFileWhereItIs) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    HistoryStore store(path, OnBadFile::Refuse);
    const std::string file = writeSpill(path, {0, 5, "marovel", ""}, testing::makeGames(1, 10));
    const std::string altered = GetParam().alter(ScratchDir::read(file));
    ASSERT_NE(altered, ScratchDir::read(file));
    testing::writeBytes(file, altered);
    const TakenIn taken = takeInSpills(store);
    EXPECT_EQ(taken.files, 0);
    EXPECT_EQ(taken.games, 0);
    ASSERT_EQ(taken.problems.size(), 1u);
    EXPECT_NE(taken.problems[0].find(GetParam().said), std::string::npos) << taken.problems[0];
    EXPECT_EQ(ScratchDir::read(file), altered);
    EXPECT_EQ(testing::countRows(path), 0);
}

INSTANTIATE_TEST_SUITE_P(Spill, Alterations, ::testing::ValuesIn(kAlterations),
                         [](const auto& p) { return std::string(p.param.name); });

// A spill file of the first form, written before files had a last line, is still taken in.
TEST(Spill, AFileOfTheFirstFormIsTakenIn) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    HistoryStore store(path, OnBadFile::Refuse);
    const std::string file = writeSpill(path, {0, 5, "marovel", ""}, testing::makeGames(1, 4));
    std::string bytes = ScratchDir::read(file);
    bytes.erase(lineAt(bytes, 5).first); // its last line
    bytes.replace(bytes.find("\"marovel_spill\":2"), 17, "\"marovel_spill\":1");
    testing::writeBytes(file, bytes);
    const TakenIn taken = takeInSpills(store);
    EXPECT_EQ(taken.games, 4) << (taken.problems.empty() ? "" : taken.problems[0]);
}

// Another program holds the lock: the games wait, a look comes every busyRetryMs, the games that
// have waited a minute go into a spill file, and once the lock is gone they are all in the
// history, in one run.
TEST(Keeping, ALockHeldElsewhereLosesNoGame) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    std::vector<std::string> notices;
    HistoryBatcher b(configFor(path, &notices));
    b.poll(0);
    for (const auto& g : testing::makeGames(1, 5))
        b.add(g);
    b.poll(1000);
    {
        HeldLock lock(path);
        for (const auto& g : testing::makeGames(6, 5))
            b.add(g);
        b.poll(2000);
        EXPECT_EQ(b.status().problem, Problem::Busy) << b.status().detail;
        EXPECT_EQ(b.nextDueMs(), 2200);
        b.poll(61'999);
        EXPECT_EQ(b.status().waiting, 5);
        b.poll(62'199);
        EXPECT_EQ(b.status().waiting, 0);
        EXPECT_EQ(b.status().spilled, 5);
        EXPECT_EQ(spillFiles(path).size(), 1u);
        for (const auto& g : testing::makeGames(11, 5))
            b.add(g);
        b.poll(62'399);
        EXPECT_EQ(b.status().waiting, 5);
    }
    b.poll(62'599);
    EXPECT_EQ(b.status().problem, Problem::None) << b.status().detail;
    EXPECT_EQ(b.status().lost, 0);
    EXPECT_TRUE(spillFiles(path).empty());
    expectOneRun(path, 1, 15);
    EXPECT_TRUE(anyContains(notices, "taken into the history"));
}

// The file is put back from a backup while the window writes to it, in each of the ways a person
// or a tool does it, or removed: the file now at the path keeps what it held, and gets every game
// of this launch, those written into the file that is gone included, as a launch of its own,
// once it is known whole. The WAL of the file that is gone is never read with it.
struct PutBack {
    const char* name;
    const char* said;
    void (*put)(const std::string& path, const std::string& backup);
};

const PutBack kPutBacks[] = {
    {"Mv", "was replaced or removed",
     [](const std::string& path, const std::string& backup) {
         std::filesystem::copy_file(backup, path + ".b");
         std::filesystem::rename(path + ".b", path);
     }},
    {"CpIntoTheOpenFile", "was copied over",
     [](const std::string& path, const std::string& backup) {
         // cp onto an existing file writes into it: the same inode, other pages.
         std::ofstream out(path, std::ios::binary | std::ios::trunc);
         out << ScratchDir::read(backup);
     }},
    {"RsyncTemporaryThenRename", "was replaced or removed",
     [](const std::string& path, const std::string& backup) {
         const std::string temp =
             (std::filesystem::path(path).parent_path() / ".history.sqlite.Xq3v1a").string();
         std::filesystem::copy_file(backup, temp);
         std::filesystem::rename(temp, path);
     }},
    {"Removed", "was replaced or removed",
     [](const std::string& path, const std::string&) { std::filesystem::remove(path); }},
};

class PutBacks : public ::testing::TestWithParam<PutBack> {};

TEST_P(PutBacks, KeepEveryGameOfTheLaunchInTheFileNowThere) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    const std::string backup = dir.file("backup.sqlite");
    {
        HistoryStore old(backup, OnBadFile::Refuse);
        old.append(old.beginLaunch(5, "marovel-sim", "2"), testing::makeGames(1, 3));
    }
    const bool removed = std::string(GetParam().name) == "Removed";
    std::vector<std::string> notices;
    WriterConfig config = configFor(path, &notices);
    // The put-back has ended a while before the writer looks (a file copied into is opened only
    // once it has been still for a moment).
    config.wallClock = [] { return io::wallNowMs() + 5000; };
    HistoryBatcher b(config);
    for (const auto& g : testing::makeGames(1, 5))
        b.add(g);
    b.poll(0);
    for (const auto& g : testing::makeGames(6, 5))
        b.add(g);
    b.poll(1000);
    ASSERT_EQ(b.status().kept, 10);

    GetParam().put(path, backup);
    for (const auto& g : testing::makeGames(11, 5))
        b.add(g);
    b.poll(2000);
    EXPECT_TRUE(anyContains(notices, GetParam().said));
    ASSERT_EQ(b.wantsCheck(), !removed);
    if (!removed) {
        const std::string found = checkWhole(path);
        ASSERT_EQ(found, "");
        b.wholeChecked(found, b.opening());
        b.poll(2000);
    }
    EXPECT_EQ(b.status().lost, 0);
    EXPECT_EQ(b.status().kept, 15);
    EXPECT_EQ(testing::integrity(path), "ok");
    const auto games = gamesIn(path);
    const std::size_t before = removed ? 0 : 3;
    ASSERT_EQ(games.size(), before + 15);
    for (std::size_t i = 0; i < before; ++i)
        EXPECT_EQ(games[i], std::make_pair(std::int64_t{1}, static_cast<std::int64_t>(i) + 1));
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_EQ(games[before + i],
                  std::make_pair(games[before].first, static_cast<std::int64_t>(i) + 1));
    if (!removed) {
        EXPECT_NE(games[before].first, games[0].first);
    }
}

INSTANTIATE_TEST_SUITE_P(Keeping, PutBacks, ::testing::ValuesIn(kPutBacks),
                         [](const auto& p) { return std::string(p.param.name); });

// A game whose launch and number the file holds already is an error, never skipped: the window's
// games go on under a new launch.
TEST(Keeping, AGameTheFileHoldsAlreadyStartsANewLaunchRatherThanBeSkipped) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    std::vector<std::string> notices;
    HistoryBatcher b(configFor(path, &notices));
    b.poll(0);
    {
        // Another program writes games under this window's launch number.
        HistoryStore other(path, OnBadFile::Refuse);
        other.append(b.launch(), testing::makeGames(1, 3));
    }
    for (const auto& g : testing::makeGames(1, 5))
        b.add(g);
    b.poll(1000);
    b.poll(1000);
    EXPECT_TRUE(anyContains(notices, "as a new launch"));
    const auto games = gamesIn(path);
    ASSERT_EQ(games.size(), 8u);
    for (std::size_t i = 3; i < 8; ++i)
        EXPECT_EQ(games[i], std::make_pair(games[3].first, static_cast<std::int64_t>(i) - 2));
    EXPECT_NE(games[3].first, games[0].first);
}

// Random bytes in two pages in the middle of the file: nothing touches them at the start, but
// the check of the whole file finds them, the file is moved aside whole, and a fresh history
// holds every game of this launch.
TEST(Keeping, DamageDeepInTheFileIsFoundAndAFreshHistoryHoldsTheLaunch) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    {
        HistoryStore store(path, OnBadFile::Refuse);
        const std::int64_t launch = store.beginLaunch(0, "marovel", "");
        for (std::int64_t n = 1; n <= 20'000; n += 5'000)
            store.append(launch, testing::makeGames(n, 5'000));
    }
    std::string bytes = ScratchDir::read(path);
    const std::size_t page = 4096, pages = bytes.size() / page;
    ASSERT_GT(pages, 100u);
    std::mt19937 random(126);
    for (std::size_t p : {pages / 3, pages / 2})
        for (std::size_t i = p * page + 100; i < (p + 1) * page; ++i)
            bytes[i] = static_cast<char>(random());
    testing::writeBytes(path, bytes);

    std::vector<std::string> notices;
    WriterConfig c = configFor(path);
    std::mutex m;
    c.onNotice = [&](const std::string& n) {
        std::lock_guard lock(m);
        notices.push_back(n);
    };
    std::string movedTo;
    {
        HistoryWriter writer(c);
        for (const auto& g : testing::makeGames(1, 3'000))
            writer.add(g);
        // Not a timing: the check runs on a thread of its own, and is waited for here.
        for (int i = 0; i < 60'000 && writer.status().movedAside.empty(); ++i) {
            writer.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(writer.status().movedAside.empty())
            << writer.status().detail << " / " << (notices.empty() ? "" : notices.back());
        for (const auto& g : testing::makeGames(3'001, 10))
            writer.add(g);
        writer.finish();
        movedTo = writer.status().movedAside;
        EXPECT_EQ(writer.status().lost, 0);
    }
    ASSERT_FALSE(movedTo.empty());
    // Moved as it stood, with the damaged pages as they were.
    const std::string moved = ScratchDir::read(movedTo);
    for (std::size_t p : {pages / 3, pages / 2})
        EXPECT_TRUE(moved.compare(p * page, page, bytes, p * page, page) == 0) << "page " << p;
    expectOneRun(path, 1, 3'010);
    EXPECT_EQ(testing::integrity(path), "ok");
    EXPECT_TRUE(anyContains(notices, "is damaged"));
}

// End while another program holds the lock: the writer tries for about a second, then the games
// go into a spill file; the next launch takes them in.
TEST(Keeping, ClosingWhileTheFileIsLockedSpillsAndTheNextLaunchTakesThemIn) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    {
        HistoryWriter first(configFor(path));
        first.flush();
        HeldLock lock(path);
        for (const auto& g : testing::makeGames(1, 700))
            first.add(g);
        first.finish(300);
        EXPECT_EQ(first.status().spilled, 700);
        EXPECT_EQ(first.status().lost, 0);
    }
    ASSERT_EQ(spillFiles(path).size(), 1u);
    WriterConfig next = configFor(path);
    next.launchStartedAtMs += 3'600'000;
    HistoryWriter second(next);
    for (const auto& g : testing::makeGames(1, 4))
        second.add(g);
    second.finish();
    EXPECT_TRUE(spillFiles(path).empty());
    const auto games = gamesIn(path);
    ASSERT_EQ(games.size(), 704u);
    EXPECT_EQ(games[699], std::make_pair(games[0].first, std::int64_t{700}));
    EXPECT_NE(games[700].first, games[0].first);
}

// A history written by a newer build stays exactly as it is; this run's games wait beside it,
// and it is said at once.
TEST(Keeping, ANewerFileIsLeftAloneAndTheGamesWaitBesideIt) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    {
        HistoryStore store(path, OnBadFile::Refuse);
        store.append(store.beginLaunch(0, "marovel", ""), testing::makeGames(1, 3));
        store.connection().exec("PRAGMA user_version=99");
    }
    const std::string before = ScratchDir::read(path);
    std::vector<std::string> notices;
    HistoryBatcher b(configFor(path, &notices));
    b.poll(0);
    EXPECT_EQ(b.status().problem, Problem::Newer);
    EXPECT_TRUE(anyContains(notices, "newer Marovel"));
    for (const auto& g : testing::makeGames(1, 6))
        b.add(g);
    b.poll(5000);
    b.spillRest("closing");
    EXPECT_EQ(b.status().spilled, 6);
    EXPECT_EQ(ScratchDir::read(path), before);
    // One file for the six games; none, and no word, for the attempt before them.
    ASSERT_EQ(spillFiles(path).size(), 1u);
    EXPECT_EQ(readSpill(spillFiles(path)[0]).games.size(), 6u);
    EXPECT_FALSE(anyContains(notices, "0 games wait"));
}

// Once the write rate is measured, play held for the writer must not wait for the writer's
// interval: the writer wakes as soon as play is held, so play keeps its pace.
TEST(Keeping, PlayHeldForTheWriterIsReleasedWithoutWaitingForTheInterval) {
    ScratchDir dir;
    WriterConfig c = configFor(dir.file("history.sqlite"));
    c.flushEveryMs = 3'600'000;
    c.earlyBatch = 10'000;
    c.holdAfterMs = 1; // the writer is behind once a millisecond of writing waits
    HistoryWriter writer(c);
    writer.flush();
    std::int64_t n = 1;
    for (const auto& g : testing::makeGames(n, 20'000))
        writer.add(g);
    writer.flush(); // the rate is measured: a millisecond of writing is far fewer than 10,000
    n += 20'000;
    for (int round = 0; round < 5; ++round) {
        while (!writer.behind())
            writer.add(testing::makeGames(n++, 1).front());
        // Not a timing: with the hour-long interval, a writer that is not woken never catches up.
        for (int i = 0; i < 60'000 && writer.behind(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(writer.behind()) << "round " << round;
    }
}

} // namespace
} // namespace marovel::history
