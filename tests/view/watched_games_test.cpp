// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Games watched and games played fast, apart: the window tells each game it plays by the pace
// its ticks ran at, the history keeps it, and the counter's watched figures of a day are those
// of the watched games alone, however many games a minute at Max adds beside them.

#include "history/counter_tally.h"
#include "history/schema.h"
#include "history/spill.h"
#include "history/store.h"
#include "machine/random_source.h"
#include "tests/history/zone_scope.h"
#include "view/counter/counter_window.h"
#include "view/game_feed.h"
#include "view/realtime_driver.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace marovel::view {
namespace {

using history::GameSet;
using history::HistoryStore;
using history::PendingGame;

// 2026-12-13T00:00 in Tokyo.
constexpr std::int64_t kDay13 = 1'797'087'600'000;
constexpr std::int64_t kHour = 3'600'000;

// A seeded machine in the window's driver, on a clock the test moves, its games told by the
// window's feed.
struct Played {
    SeededSource draws{11};
    Machine m{draws};
    GameFeed feed;
    qint64 clockNs = 0;
    // Every look at the clock finds it a little on, so a slice at Max ends.
    RealTimeDriver driver{m, [this] { return clockNs += 20'000; }};
    std::vector<GameRecord> games;
    std::vector<std::int64_t> endedAtMs; // on the clock, from the launch

    Played() {
        m.setObserver(&feed);
        feed.setPace(&driver);
        QObject::connect(&feed, &GameFeed::gameEnded, [this](const GameRecord& g) {
            games.push_back(g);
            games.back().pace.watched = feed.watchedNow();
            endedAtMs.push_back(clockNs / 1'000'000);
        });
        driver.start();
        m.clickStart();
    }
    // Real time passes by `ms` in pumps of `step` ms.
    void wait(qint64 ms, qint64 step = 50) {
        for (qint64 t = 0; t < ms; t += step) {
            clockNs += step * 1'000'000;
            driver.onTimeout();
        }
    }
    // Pumps until `more` more games have ended (at a fast speed).
    void playOn(std::size_t more) {
        const std::size_t until = games.size() + more;
        for (int k = 0; k < 1'000'000 && games.size() < until; ++k) {
            clockNs += 1'000'000;
            driver.onTimeout();
        }
        ASSERT_GE(games.size(), until);
    }
};

TEST(WatchedGames, gamesAtSpeedOneAreWatchedAndGamesAtMaxAreNot) {
    Played p;
    p.wait(60'000); // a minute at speed 1
    const std::size_t atOne = p.games.size();
    ASSERT_GE(atOne, 5u);
    for (const GameRecord& g : p.games)
        EXPECT_TRUE(g.pace.watched) << "game " << g.game;

    // Max in the middle of a game: that game and every one after it are played fast.
    p.driver.setSpeed(Speed::Max);
    p.playOn(500);
    for (std::size_t k = atOne; k < p.games.size(); ++k)
        EXPECT_FALSE(p.games[k].pace.watched) << "game " << p.games[k].game;

    // Speed 10 is still watched; 50 is not.
    for (const auto& [speed, watched] : {std::pair{Speed::X10, true}, {Speed::X50, false}}) {
        p.driver.setSpeed(speed);
        p.wait(20'000); // over a game of its own, whichever game is in play at the change
        const std::size_t from = p.games.size();
        p.wait(20'000);
        ASSERT_GT(p.games.size(), from) << speedName(speed).toStdString();
        for (std::size_t k = from; k < p.games.size(); ++k)
            EXPECT_EQ(p.games[k].pace.watched, watched) << speedName(speed).toStdString();
    }
    // The pace is the history's alone: the trace line of a watched game is a fast game's.
    GameRecord a = p.games.front(), b = a;
    b.pace.watched = !a.pace.watched;
    std::string la, lb;
    appendTraceLine(la, a);
    appendTraceLine(lb, b);
    EXPECT_EQ(la, lb);
    EXPECT_EQ(a, b) << "one game, however fast it went by";
}

// A skip ends as the game it looked for starts: that game's start tick runs at Max, the rest of
// it at the speed the player comes back to, and the player watches it.
TEST(WatchedGames, theGameASkipStopsAtIsWatched) {
    Played p;
    int asked = 0;
    p.driver.setBeforeGameStart([&]() -> std::optional<Speed> {
        return ++asked == 30 ? std::optional(Speed::X1) : std::nullopt;
    });
    p.driver.setSpeed(Speed::Max);
    for (int k = 0; k < 100'000 && asked < 30; ++k) {
        p.clockNs += 1'000'000;
        p.driver.onTimeout();
    }
    ASSERT_EQ(asked, 30);
    const std::size_t fast = p.games.size();
    p.wait(30'000);
    ASSERT_GT(p.games.size(), fast);
    for (std::size_t k = 0; k < fast; ++k)
        EXPECT_FALSE(p.games[k].pace.watched) << "game " << p.games[k].game;
    for (std::size_t k = fast; k < p.games.size(); ++k)
        EXPECT_TRUE(p.games[k].pace.watched) << "game " << p.games[k].game;
}

// The day of the issue: games watched at speed 1, then a minute at Max. The watched figures are
// the figures of a history that holds the watched games alone; all games' figures count both.
TEST(WatchedGames, theWatchedFiguresOfADayAreThoseOfTheWatchedGamesAlone) {
    const history::testing::ZoneScope zone("Asia/Tokyo");
    Played p;
    p.wait(20 * 60'000, 200); // twenty minutes at speed 1
    const std::size_t watched = p.games.size();
    p.driver.setSpeed(Speed::Max);
    p.playOn(20'000); // what a minute at Max adds, and more
    ASSERT_GT(p.games.size(), watched + 20'000);

    QTemporaryDir dir;
    const std::string both = dir.filePath("both.sqlite").toStdString();
    const std::string alone = dir.filePath("alone.sqlite").toStdString();
    const auto keep = [&p](const std::string& file, std::size_t games) {
        HistoryStore store(file, history::OnBadFile::Refuse);
        const std::int64_t launch = store.beginLaunch(kDay13 + 9 * kHour, "marovel", "");
        std::vector<PendingGame> pending;
        for (std::size_t k = 0; k < games; ++k)
            pending.push_back({kDay13 + 9 * kHour + p.endedAtMs[k], p.games[k]});
        store.append(launch, pending);
    };
    keep(both, p.games.size());
    keep(alone, watched);

    const auto tally = [](const std::string& file) {
        auto db = history::openForReading(file);
        return history::tallyDay(*db, history::dayRange({2026, 12, 13}));
    };
    const history::DayTally day = tally(both), onlyWatched = tally(alone);
    const history::GameSetTally& seen = day.of(GameSet::Watched);
    const history::GameSetTally& expected = onlyWatched.of(GameSet::All);
    EXPECT_EQ(seen.figures(), expected.figures());
    EXPECT_EQ(seen.figures().games, static_cast<std::int64_t>(watched));
    EXPECT_EQ(seen.slump(), expected.slump());
    EXPECT_EQ(seen.marks(), expected.marks());
    EXPECT_TRUE(std::equal(seen.jackpots().begin(), seen.jackpots().end(),
                           expected.jackpots().begin(), expected.jackpots().end()));
    EXPECT_EQ(day.figures().games, static_cast<std::int64_t>(p.games.size()));
    // Nothing watched in the alone file is lost: it is the whole of its day.
    EXPECT_EQ(onlyWatched.of(GameSet::Watched).figures(), expected.figures());
}

// A file of the version before the pace was kept: its games stay unknown, among all games and
// never among the watched ones; the games written after the step are told apart.
TEST(WatchedGames, gamesStoredBeforeThePaceWasKeptAreNeitherWatchedNorFast) {
    const history::testing::ZoneScope zone("Asia/Tokyo");
    QTemporaryDir dir;
    const std::string file = dir.filePath("history.sqlite").toStdString();
    // `n` plain games from game `from` of the day; the launch's board has played `before`.
    const auto games = [](std::int64_t from, int n, bool watched, std::int64_t before) {
        std::vector<PendingGame> out;
        for (int k = 0; k < n; ++k) {
            GameRecord g;
            g.game = from + k;
            g.board.games = g.game;
            g.board.points = -11 * (before + k + 1);
            g.pace.watched = watched;
            out.push_back({kDay13 + 9 * kHour + g.game * 6000, g});
        }
        return out;
    };
    {
        // Version 3 as it was written: the bits of the pace were always 0.
        HistoryStore store(file, history::OnBadFile::Refuse);
        store.append(store.beginLaunch(kDay13 + 9 * kHour, "marovel", ""), games(1, 30, true, 0));
        history::Connection& db = store.connection();
        db.exec("UPDATE game_rows SET face = face & ((1 << 44) - 1)");
        db.exec("DROP VIEW game_pace");
        db.exec("ALTER TABLE launches DROP COLUMN machine_name");
        db.exec("ALTER TABLE launches DROP COLUMN machine_hash");
        db.exec("DROP TABLE day_parts");
        db.exec("DROP TABLE meta");
        db.exec("PRAGMA user_version=3");
    }
    {
        HistoryStore store(file, history::OnBadFile::Refuse);
        EXPECT_EQ(store.connection().pragmaInt("PRAGMA user_version"), history::kSchemaVersion);
        const std::int64_t launch = store.beginLaunch(kDay13 + 10 * kHour, "marovel", "");
        store.append(launch, games(31, 5, true, 0));
        store.append(launch, games(36, 7, false, 5));
    }
    auto db = history::openForReading(file);
    const auto count = [&](const char* where) {
        return db->pragmaInt(
            (std::string("SELECT count(*) FROM game_pace WHERE ") + where).c_str());
    };
    EXPECT_EQ(count("watched IS NULL"), 30);
    EXPECT_EQ(count("watched = 1"), 5);
    EXPECT_EQ(count("watched = 0"), 7);
    const history::DayTally day = history::tallyDay(*db, history::dayRange({2026, 12, 13}));
    EXPECT_EQ(day.of(GameSet::All).figures().games, 42);
    EXPECT_EQ(day.of(GameSet::Watched).figures().games, 5);
    EXPECT_EQ(day.of(GameSet::Watched).figures().points, -55);
}

// Games that wait in a spill file for a history that cannot be written come back with their pace.
TEST(WatchedGames, aSpillFileKeepsWhichGamesWereWatched) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("history.sqlite").toStdString();
    std::vector<PendingGame> games;
    for (int n = 1; n <= 4; ++n) {
        GameRecord g;
        g.game = n;
        g.board.games = n;
        g.board.points = -11 * n;
        g.pace.watched = n % 2 == 1;
        games.push_back({kDay13 + n * 6000, g});
    }
    const std::string spill = history::writeSpill(file, {0, kDay13, "marovel", ""}, games);
    const history::SpillContents back = history::readSpill(spill);
    ASSERT_EQ(back.games.size(), games.size());
    for (std::size_t k = 0; k < games.size(); ++k)
        EXPECT_EQ(back.games[k].record.pace.watched, games[k].record.pace.watched) << k;
}

// The counter's switch: the same day, all its games or the watched ones, and back, with the
// day's jackpot list following it.
TEST(WatchedGames, theCounterSwitchesBetweenAllGamesAndTheWatchedOnes) {
    const history::testing::ZoneScope zone("Asia/Tokyo");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("history.sqlite"));
    {
        HistoryStore store(file.toStdString(), history::OnBadFile::Refuse);
        const std::int64_t launch = store.beginLaunch(kDay13 + 9 * kHour, "marovel", "");
        std::vector<PendingGame> pending;
        std::int64_t points = 0;
        // 10 watched games with a jackpot at the 4th, then 50 fast ones with two.
        for (int n = 1; n <= 60; ++n) {
            GameRecord g;
            g.game = n;
            g.pace.watched = n <= 10;
            g.jackpot = n == 4 || n == 20 || n == 40 ? JackpotKind::Normal : JackpotKind::None;
            points += -11 + (g.jackpot != JackpotKind::None ? 370 : 0);
            g.board = {.points = points, .games = n};
            pending.push_back({kDay13 + 9 * kHour + n * 6000, g});
        }
        store.append(launch, pending);
    }
    DataCounter counter(file, [] { return kDay13 + 20 * kHour; });
    counter.refresh();
    EXPECT_EQ(counter.figures().games, 60);
    EXPECT_EQ(counter.jackpots().size(), 3u);
    QSignalSpy told(&counter, &DataCounter::watchedOnlyChanged);
    counter.setWatchedOnly(true);
    counter.settle();
    EXPECT_TRUE(counter.watchedOnly());
    EXPECT_EQ(told.count(), 0) << "only the player's own switch is remembered";
    EXPECT_EQ(counter.figures().games, 10);
    EXPECT_EQ(counter.figures().points, -110 + 370);
    EXPECT_EQ(counter.figures().drySpell, 6);
    ASSERT_EQ(counter.jackpots().size(), 1u);
    EXPECT_EQ(counter.jackpots().front().gamesSince, 4);
    counter.setWatchedOnly(false);
    counter.settle();
    EXPECT_EQ(counter.figures().games, 60);
    EXPECT_EQ(counter.jackpots().size(), 3u);
}

} // namespace
} // namespace marovel::view
