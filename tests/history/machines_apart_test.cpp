// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The counter keeps machines apart: a history where two machines played on the same days gives
// each machine the figures, totals, folds and launches of a history that holds its games alone,
// and a day folded before machines were told apart reads as the built-in machine's.

#include "history/day_summary.h"
#include "history/launch_list.h"
#include "history/period_totals.h"
#include "history_fixture.h"
#include "rules/machine_file.h"
#include "tests/support/scratch_dir.h"
#include "zone_scope.h"

#include <map>

namespace marovel::history {
namespace {

using marovel::testing::ScratchDir;

// Three days, the first two in the past, counted in UTC; the wall clock never looked at.
const LocalDate kFirst{2026, 3, 2};
const LocalDate kToday{2026, 3, 4};

// A launch's games: `perDay` games each of the three days, ending `offsetMs` apart from the
// other launches' so that their games interleave. The jackpots, the modes and the pace differ
// by `seed`, so that two machines' days never agree by chance.
std::vector<PendingGame> launchGames(int seed, int perDay, std::int64_t offsetMs) {
    std::vector<PendingGame> out;
    std::int64_t n = 1, points = 0;
    for (int d = 0; d < 3; ++d) {
        const DayRange day = dayRange(addDays(kFirst, d));
        for (int k = 0; k < perDay; ++k, ++n) {
            const std::int64_t r = (n * 7919 + seed * 104729) % 1000;
            const JackpotKind jackpot = r < 30   ? JackpotKind::Kakuhen
                                        : r < 45 ? JackpotKind::Normal
                                        : r < 52 ? JackpotKind::Relottery
                                                 : JackpotKind::None;
            GameRecord g = testing::makeGame(n, jackpot, (r + seed) % 7 < 2);
            points += jackpot == JackpotKind::None ? -11 : 359;
            g.board.points = points;
            g.pace.watched = (n + seed) % 3 != 0;
            out.push_back({day.fromMs + offsetMs + k * 1000, g});
        }
    }
    return out;
}

MachineFile otherMachine() {
    Rules rich = kMarovel;
    rich.payout = 450;
    return machineOf("Marovel 450", rich,
                     {"大当たり確率 1/58.14 ＆ 1/7.41", "確率変動割合 48.6/100", "ポイント 450"});
}

// The launches of the fixture: two of the built-in machine and one of another, on the same
// days; `which` picks those a history holds.
enum class Holds { Both, BuiltInOnly, OtherOnly };

class MachinesApart : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { other_ = otherMachine().hash; }

    void fill(const std::string& path, Holds holds) {
        HistoryStore store(path, OnBadFile::Refuse);
        const auto launch = [&](bool builtIn, int seed, int perDay, std::int64_t offset) {
            if (builtIn ? holds == Holds::OtherOnly : holds == Holds::BuiltInOnly) return;
            if (builtIn)
                playMachine(builtInMachine());
            else
                playMachine(otherMachine());
            const std::int64_t id = store.beginLaunch(dayRange(kFirst).fromMs, "marovel", "");
            store.append(id, launchGames(seed, perDay, offset));
        };
        launch(true, 1, 300, 100);
        launch(false, 2, 250, 300);
        launch(true, 3, 120, 700);
        playMachine(builtInMachine());
    }

    // The machine's own history of the same games, beside `both`.
    std::string alone(Holds holds) {
        const std::string path =
            dir.file(holds == Holds::BuiltInOnly ? "builtin.sqlite" : "other.sqlite");
        fill(path, holds);
        return path;
    }

    testing::ZoneScope zone{"UTC"};
    ScratchDir dir;
    const std::string both = dir.file("history.sqlite");
    static inline std::string other_;
};

struct Seen {
    DayFigures all, watched;
    bool operator==(const Seen&) const = default;
};

Seen seenOn(Connection& db, const DayRange& range, std::string_view machine) {
    const DayTally t = tallyDay(db, range, nullptr, machine);
    DayFigures watched = t.of(GameSet::Watched).figures();
    for (const SlumpBucket& b : t.of(GameSet::Watched).slump())
        watched.slump.push_back(b.last);
    return {testing::figuresOf(t), watched};
}

TEST_F(MachinesApart, eachMachinesDaysAreThoseOfAHistoryOfItsGamesAlone) {
    fill(both, Holds::Both);
    for (const Holds holds : {Holds::BuiltInOnly, Holds::OtherOnly}) {
        const std::string machine = holds == Holds::BuiltInOnly ? "" : other_;
        Connection mixed(both, Connection::Mode::ReadOnly);
        Connection own(alone(holds), Connection::Mode::ReadOnly);
        for (int d = 0; d < 3; ++d) {
            SCOPED_TRACE(d);
            const DayRange range = dayRange(addDays(kFirst, d));
            const Seen mine = seenOn(mixed, range, machine);
            ASSERT_GT(mine.all.jackpots, 0);
            EXPECT_EQ(mine, seenOn(own, range, machine));
        }
    }
    // The two machines' games add up to the day's: neither reads the other's.
    Connection db(both, Connection::Mode::ReadOnly);
    const DayRange day = dayRange(kFirst);
    EXPECT_EQ(tallyDay(db, day).figures().games +
                  tallyDay(db, day, nullptr, other_).figures().games,
              300 + 250 + 120);
    EXPECT_EQ(tallyDay(db, day, nullptr, "no such machine").figures().games, 0);
}

TEST_F(MachinesApart, gamesStoredSinceAreTakenInForTheirMachineAlone) {
    fill(both, Holds::Both);
    Connection db(both, Connection::Mode::ReadOnly);
    const DayRange today = dayRange(kToday);
    DayTally builtIn = tallyDay(db, today);
    DayTally other = tallyDay(db, today, nullptr, other_);
    const std::int64_t builtInGames = builtIn.figures().games, otherGames = other.figures().games;
    {
        HistoryStore store(both, OnBadFile::Refuse);
        playMachine(otherMachine());
        const std::int64_t id = store.beginLaunch(today.fromMs, "marovel", "");
        playMachine(builtInMachine());
        std::vector<PendingGame> later;
        for (std::int64_t n = 1; n <= 5; ++n)
            later.push_back({today.fromMs + 3'600'000 + n * 1000, testing::makeGame(n)});
        store.append(id, later);
    }
    EXPECT_FALSE(tallyNew(db, builtIn));
    EXPECT_EQ(builtIn.figures().games, builtInGames);
    EXPECT_TRUE(tallyNew(db, other));
    EXPECT_EQ(other.figures().games, otherGames + 5);
}

// Each of the machine's days as the totals count it, of all games and of the watched ones.
std::map<std::int64_t, std::pair<Totals, Totals>> bookDays(const TotalsBook& book,
                                                           std::string_view machine) {
    std::map<std::int64_t, std::pair<Totals, Totals>> out;
    for (const auto& [key, day] : book.byDay(machine)) {
        out[key].first.add(day.all);
        out[key].second.add(day.watched);
    }
    return out;
}

TEST_F(MachinesApart, theTotalsOfEachMachineNeverAddTheOthersGames) {
    fill(both, Holds::Both);
    TotalsBook mixed;
    {
        Connection db(both, Connection::Mode::ReadOnly);
        ASSERT_TRUE(mixed.update(db, kToday));
    }
    EXPECT_EQ(mixed.machines(), (std::vector<std::string>{"", other_}));
    for (const Holds holds : {Holds::BuiltInOnly, Holds::OtherOnly}) {
        const std::string machine = holds == Holds::BuiltInOnly ? "" : other_;
        Connection own(alone(holds), Connection::Mode::ReadOnly);
        TotalsBook book;
        ASSERT_TRUE(book.update(own, kToday));
        EXPECT_EQ(bookDays(mixed, machine), bookDays(book, machine));
        EXPECT_EQ(book.machines(), std::vector<std::string>{machine});
        for (const GameSet set : {GameSet::All, GameSet::Watched}) {
            EXPECT_EQ(mixed.allTime(set, machine), book.allTime(set, machine));
            EXPECT_EQ(mixed.over(kFirst, addDays(kFirst, 1), set, machine),
                      book.over(kFirst, addDays(kFirst, 1), set, machine));
        }
    }
    // Kept between launches, the book keeps them apart too.
    const std::string file = totalsBookFile(both);
    ASSERT_TRUE(mixed.save(file));
    TotalsBook again;
    again.load(file);
    for (const std::string& machine : {std::string(), other_})
        EXPECT_EQ(bookDays(again, machine), bookDays(mixed, machine));
}

TEST_F(MachinesApart, aBookThatMixedTheMachinesOfADayIsAsNone) {
    fill(both, Holds::Both);
    Connection db(both, Connection::Mode::ReadOnly);
    TotalsBook book;
    ASSERT_TRUE(book.update(db, kToday));
    const std::string file = totalsBookFile(both);
    ASSERT_TRUE(book.save(file));
    // The book's first form, as an earlier build wrote it: a day's figures of both machines.
    std::string text = ScratchDir::read(file);
    const auto at = text.find("\"version\":2");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, "\"version\":1");
    testing::writeBytes(file, text);
    TotalsBook old;
    old.load(file);
    ASSERT_TRUE(old.update(db, kToday));
    EXPECT_EQ(old.lastTallied(), 6); // every day of each machine, read again
    EXPECT_EQ(bookDays(old, ""), bookDays(book, ""));
}

// Folds every day before `today`, then today's quarter hours up to `nowMs`.
void foldAll(const std::string& path, std::int64_t nowMs) {
    HistoryStore store(path, OnBadFile::Refuse);
    while (foldOldestDay(store, kToday)) {
    }
    while (foldTodaysOldest(store, nowMs)) {
    }
}

TEST_F(MachinesApart, aFoldedDayKeepsEachMachinesFiguresApart) {
    fill(both, Holds::Both);
    const std::int64_t nowMs = dayRange(kToday).fromMs + 6 * 3'600'000;
    foldAll(both, nowMs);
    Connection mixed(both, Connection::Mode::ReadOnly);
    EXPECT_EQ(foldedDays(mixed), (std::vector<LocalDate>{kFirst, addDays(kFirst, 1)}));
    EXPECT_EQ(foldedMachineDays(mixed).size(), 4u);
    EXPECT_EQ(partlyFoldedDays(mixed).size(), 1u);
    std::int64_t folded = 0;
    for (const Holds holds : {Holds::BuiltInOnly, Holds::OtherOnly}) {
        const std::string machine = holds == Holds::BuiltInOnly ? "" : other_;
        const std::string path = alone(holds);
        foldAll(path, nowMs);
        Connection own(path, Connection::Mode::ReadOnly);
        for (int d = 0; d < 2; ++d) {
            SCOPED_TRACE(d);
            const auto mine = foldedDay(mixed, addDays(kFirst, d), machine);
            const auto alone = foldedDay(own, addDays(kFirst, d), machine);
            ASSERT_TRUE(mine && alone);
            EXPECT_EQ(summaryText(*mine), summaryText(*alone));
        }
        // Today, folded in part, goes on from each machine's own part.
        const auto part = dayPart(mixed, dayRange(kToday), machine);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->tally.machine(), machine);
        EXPECT_EQ(seenOn(mixed, dayRange(kToday), machine), seenOn(own, dayRange(kToday), machine));
        TotalsBook mine, theirs;
        ASSERT_TRUE(mine.update(mixed, kToday));
        ASSERT_TRUE(theirs.update(own, kToday));
        EXPECT_EQ(bookDays(mine, machine), bookDays(theirs, machine));
        folded += foldedGames(own);
    }
    EXPECT_EQ(foldedGames(mixed), folded);
    EXPECT_EQ(damagedFolds(mixed), "");
}

TEST_F(MachinesApart, eachMachineHasItsLaunchesAndItsName) {
    fill(both, Holds::Both);
    Connection db(both, Connection::Mode::ReadOnly);
    EXPECT_EQ(machinesPlayed(db), (std::vector<MachinePlayed>{{"", ""}, {other_, "Marovel 450"}}));
    EXPECT_EQ(launchList(db).size(), 3u);
    for (const Holds holds : {Holds::BuiltInOnly, Holds::OtherOnly}) {
        const std::string machine = holds == Holds::BuiltInOnly ? "" : other_;
        Connection own(alone(holds), Connection::Mode::ReadOnly);
        std::vector<LaunchRow> mine = launchList(db, machine), theirs = launchList(own);
        ASSERT_EQ(mine.size(), theirs.size());
        for (std::size_t k = 0; k < mine.size(); ++k) {
            EXPECT_EQ(mine[k].machine, machine);
            EXPECT_EQ(std::tie(mine[k].games, mine[k].jackpots, mine[k].points),
                      std::tie(theirs[k].games, theirs[k].jackpots, theirs[k].points));
        }
    }
}

TEST_F(MachinesApart, aMachineNamedByHandIsReadAsWrittenAndNoOther) {
    fill(both, Holds::Both);
    const Seen other = [&] {
        Connection db(both, Connection::Mode::ReadOnly);
        return seenOn(db, dayRange(kFirst), other_);
    }();
    // A hash a hand changed, quotes and all: it names that machine, and nothing is read as SQL.
    const std::string edited = "it's' OR '1'='1";
    {
        Connection db(both, Connection::Mode::ReadWrite);
        Statement s(db, "UPDATE launches SET machine_hash = ? WHERE machine_hash = ?");
        s.bind(1, edited);
        s.bind(2, other_);
        s.step();
    }
    Connection db(both, Connection::Mode::ReadOnly);
    EXPECT_EQ(seenOn(db, dayRange(kFirst), edited), other);
    EXPECT_EQ(seenOn(db, dayRange(kFirst), other_).all.games, 0);
    EXPECT_EQ(machinesPlayed(db)[1], (MachinePlayed{edited, "Marovel 450"}));
}

// Launches named their machine before folds were kept by machine: a day that only a machine file
// played, folded then, is that machine's once the history is brought up to date, not the
// built-in machine's (whose counter would show games it never played).
TEST_F(MachinesApart, aDayFoldedBeforeMachinesWereToldApartIsTheMachineThatAlonePlayedIt) {
    for (const Holds holds : {Holds::OtherOnly, Holds::BuiltInOnly}) {
        const std::string machine = holds == Holds::BuiltInOnly ? "" : other_;
        SCOPED_TRACE(machine);
        const std::string path = alone(holds);
        foldAll(path, dayRange(kToday).fromMs + 6 * 3'600'000);
        {
            // As the history stood before: one fold a day, whoever played it.
            Connection db(path, Connection::Mode::ReadWrite);
            db.exec("CREATE TABLE old(day TEXT PRIMARY KEY, from_ms INTEGER NOT NULL, "
                    "to_ms INTEGER NOT NULL, figures TEXT NOT NULL)");
            db.exec("INSERT INTO old SELECT day, from_ms, to_ms, figures FROM day_summaries");
            db.exec("DROP TABLE day_summaries");
            db.exec("ALTER TABLE old RENAME TO day_summaries");
            db.exec("CREATE TABLE old(day TEXT PRIMARY KEY, from_ms INTEGER NOT NULL, "
                    "to_ms INTEGER NOT NULL, last_id INTEGER NOT NULL, tally TEXT NOT NULL)");
            db.exec("INSERT INTO old SELECT day, from_ms, to_ms, last_id, tally FROM day_parts");
            db.exec("DROP TABLE day_parts");
            db.exec("ALTER TABLE old RENAME TO day_parts");
            db.exec("PRAGMA user_version=6");
        }
        { const HistoryStore store(path, OnBadFile::Refuse); }
        Connection db(path, Connection::Mode::ReadOnly);
        ASSERT_EQ(db.pragmaInt("PRAGMA user_version"), kSchemaVersion);
        EXPECT_EQ(foldedMachineDays(db), (std::vector<std::pair<std::string, LocalDate>>{
                                             {machine, kFirst}, {machine, addDays(kFirst, 1)}}));
        EXPECT_TRUE(foldedDay(db, kFirst, machine));
        EXPECT_FALSE(foldedDay(db, kFirst, machine.empty() ? other_ : std::string()));
    }
}

TEST_F(MachinesApart, aDayFoldedBeforeMachinesWereToldApartIsTheBuiltInMachines) {
    const std::string path = dir.file("old.sqlite");
    DaySummary summary;
    summary.figures.games = 12;
    summary.figures.points = -132;
    summary.slump = {{12, -132, 0, -132}};
    const DayRange day = dayRange(kFirst);
    {
        Connection db(path, Connection::Mode::ReadWriteCreate);
        migrate(db, 0, 6);
        Statement keep(db,
                       "INSERT INTO day_summaries(day, from_ms, to_ms, figures) VALUES(?,?,?,?)");
        keep.bind(1, formatDate(kFirst));
        keep.bind(2, day.fromMs);
        keep.bind(3, day.toMs);
        keep.bind(4, summaryText(summary));
        keep.step();
        Statement part(db, "INSERT INTO day_parts(day, from_ms, to_ms, last_id, tally) "
                           "VALUES(?,?,?,?,?)");
        part.bind(1, formatDate(kToday));
        part.bind(2, dayRange(kToday).fromMs);
        part.bind(3, dayRange(kToday).fromMs + 900'000);
        part.bind(4, 0);
        part.bind(5, DayTally(dayRange(kToday)).stateText());
        part.step();
    }
    // Read as it is, and migrated: both ways the built-in machine's, and no other machine's.
    for (const bool migrated : {false, true}) {
        SCOPED_TRACE(migrated);
        if (migrated) {
            const HistoryStore store(path, OnBadFile::Refuse);
        }
        Connection db(path, Connection::Mode::ReadOnly);
        EXPECT_EQ(db.pragmaInt("PRAGMA user_version"), migrated ? kSchemaVersion : 6);
        const auto builtIn = foldedDay(db, kFirst);
        ASSERT_TRUE(builtIn);
        EXPECT_EQ(summaryText(*builtIn), summaryText(summary));
        EXPECT_FALSE(foldedDay(db, kFirst, other_));
        EXPECT_TRUE(dayPart(db, dayRange(kToday)));
        EXPECT_FALSE(dayPart(db, dayRange(kToday), other_));
        EXPECT_EQ(foldedMachineDays(db),
                  (std::vector<std::pair<std::string, LocalDate>>{{"", kFirst}}));
    }
}

} // namespace
} // namespace marovel::history
