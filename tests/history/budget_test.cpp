// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A history past its budget folds its oldest days into day summaries: the counter's figures of
// each folded day stay exactly as they were, today is never folded, and the day after a folded
// one still counts its points from where each launch stood.

#include "history/batcher.h"
#include "history/day_summary.h"
#include "history_fixture.h"
#include "zone_scope.h"

#include <chrono>

namespace marovel::history {
namespace {

using testing::TempDir;

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Launch A plays from `days` days ago into today; launch B only two days ago.
void fillHistory(const std::string& path, const LocalDate& today, int days = 3) {
    HistoryStore store(path, OnBadFile::Refuse);
    const std::int64_t a = store.beginLaunch(0, "marovel", "1");
    const std::int64_t b = store.beginLaunch(0, "marovel", "2");
    std::vector<PendingGame> gamesA, gamesB;
    std::int64_t n = 1;
    for (int back = days; back >= 0; --back) {
        const DayRange day = dayRange(addDays(today, -back));
        // Today's games end in its first minutes, so the test never waits for them.
        for (int k = 0; k < 400; ++k, ++n) {
            GameRecord g = testing::makeGame(n, n % 37 == 0   ? JackpotKind::Kakuhen
                                                : n % 53 == 0 ? JackpotKind::Normal
                                                              : JackpotKind::None,
                                             n % 37 < 9);
            g.board.points = (n * 7919) % 5000 - 2500;
            gamesA.push_back({day.fromMs + k * 100, g});
        }
        if (back == 2)
            for (std::int64_t m = 1; m <= 300; ++m) {
                GameRecord g = testing::makeGame(
                    m, m % 41 == 0 ? JackpotKind::Relottery : JackpotKind::None);
                gamesB.push_back({day.fromMs + 50 + m * 100, g});
            }
    }
    store.append(a, gamesA);
    store.append(b, gamesB);
}

// A history of launches A and B in a folder of its own, its days counted in UTC.
class Budget : public ::testing::Test {
  protected:
    void fill(int days = 3) { fillHistory(path, today, days); }

    testing::ZoneScope zone{"UTC"};
    TempDir dir;
    const std::string path = dir.file("history.sqlite");
    const LocalDate today = localDateOf(nowMs());
};

TEST_F(Budget, OldDaysAreFoldedWithTheirFiguresWholeAndTodayIsLeftAsItIs) {
    fill();
    std::vector<DayFigures> before;
    {
        Connection db(path, Connection::Mode::ReadOnly);
        for (int back = 3; back >= 0; --back)
            before.push_back(testing::figuresOfDay(db, dayRange(addDays(today, -back))));
    }
    ASSERT_GT(before[0].jackpots, 0);

    WriterConfig c;
    c.path = path;
    c.budgetBytes = 1; // past it at once
    c.fullCheck = true; // a file of the test's own: checked at once, not on a writer's thread
    std::vector<std::string> notices;
    c.onNotice = [&](const std::string& n) { notices.push_back(n); };
    HistoryBatcher batcher(c);
    // The window's own game ends far from the days looked at here.
    batcher.add(testing::makeGames(1, 1, nowMs() + 400LL * 86'400'000).front());
    batcher.poll(0);
    ASSERT_EQ(batcher.status().problem, Problem::None) << batcher.status().detail;

    Connection db(path, Connection::Mode::ReadOnly);
    EXPECT_EQ(foldedDays(db), (std::vector<LocalDate>{addDays(today, -3), addDays(today, -2),
                                                      addDays(today, -1)}));
    for (int back = 3; back >= 1; --back) {
        const auto folded = foldedDay(db, addDays(today, -back));
        ASSERT_TRUE(folded) << back;
        const DayFigures& expected = before[static_cast<std::size_t>(3 - back)];
        EXPECT_TRUE(folded->figures.folded);
        // The slump as the counter draws it: buckets that keep the day's extremes and its end.
        ASSERT_FALSE(folded->slump.empty());
        std::int64_t high = INT64_MIN, low = INT64_MAX;
        for (const SlumpBucket& b : folded->slump) {
            high = std::max(high, b.high);
            low = std::min(low, b.low);
        }
        EXPECT_EQ(high, *std::max_element(expected.slump.begin(), expected.slump.end()));
        EXPECT_EQ(low, *std::min_element(expected.slump.begin(), expected.slump.end()));
        EXPECT_EQ(folded->slump.back().last, expected.slump.back());
        DayFigures same = folded->figures;
        same.slump = expected.slump;
        same.folded = false;
        EXPECT_EQ(same, expected) << back;
        // Only each launch's last game of that day is still stored one by one.
        const DayRange range = dayRange(addDays(today, -back));
        Statement rows(db, "SELECT count(*) FROM games WHERE ended_at >= ? AND ended_at < ?");
        rows.bind(1, range.fromMs);
        rows.bind(2, range.toMs);
        ASSERT_TRUE(rows.step());
        EXPECT_EQ(rows.integer(0), back == 2 ? 2 : 1);
    }
    // Today: not folded, and its points still count from where launch A stood last night.
    EXPECT_FALSE(foldedDay(db, today));
    EXPECT_EQ(testing::figuresOfDay(db, dayRange(today)), before[3]);
    // Three days folded, said once; at the next look only today is left, which is said once.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(batcher.status().folded, 3);
    for (std::int64_t later : {10'000, 20'000}) {
        batcher.add(testing::makeGames(1 + later / 10'000, 1, nowMs() + 400LL * 86'400'000).front());
        batcher.poll(later);
    }
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices.back().find("only today's games"), std::string::npos) << notices.back();
}

TEST_F(Budget, ADaysGamesAreReadInTheStretchesOfIdsThatHoldThem) {
    // Launch B's games of two days ago were stored after launch A's of every day: that day's
    // games lie in two stretches, and the games stored between them are not read.
    fill();
    Connection db(path, Connection::Mode::ReadOnly);
    const auto count = [&](const EndedWithin& w) {
        Statement s(db, ("SELECT count(*) FROM game_rows WHERE " + w.sql).c_str());
        w.bind(s, 1);
        s.step();
        return s.integer(0);
    };
    const DayRange twoAgo = dayRange(addDays(today, -2)), oneAgo = dayRange(addDays(today, -1));
    const EndedWithin split = endedWithin(db, twoAgo.fromMs, twoAgo.toMs);
    EXPECT_EQ(split.values, (std::vector<std::int64_t>{401, 800, 1601, 1900, twoAgo.fromMs,
                                                        twoAgo.toMs}));
    EXPECT_EQ(count(split), 700);
    const EndedWithin whole = endedWithin(db, oneAgo.fromMs, oneAgo.toMs);
    EXPECT_EQ(whole.values, (std::vector<std::int64_t>{801, 1200, oneAgo.fromMs, oneAgo.toMs}));
    EXPECT_EQ(count(whole), 400);
    // A span without games, and one the wrong way round, read nothing.
    EXPECT_EQ(count(endedWithin(db, twoAgo.fromMs - 3'600'000, twoAgo.fromMs)), 0);
    EXPECT_EQ(count(endedWithin(db, twoAgo.toMs, twoAgo.fromMs)), 0);
}

// At Max a day may be folded every few seconds: the first is said, the rest are counted and
// said together once the hour since is past, on the writer's own clock.
TEST_F(Budget, ManyFoldsAreSaidInOneLineAndTheRestOnceAnHour) {
    fill(8);
    WriterConfig c;
    c.path = path;
    c.budgetBytes = 1;
    c.fullCheck = true;
    std::vector<std::string> notices;
    c.onNotice = [&](const std::string& n) { notices.push_back(n); };
    HistoryBatcher batcher(c);
    std::int64_t game = 0;
    const auto writeAt = [&](std::int64_t ms) {
        batcher.add(testing::makeGames(++game, 1, nowMs() + 400LL * 86'400'000).front());
        batcher.poll(ms);
        ASSERT_EQ(batcher.status().problem, Problem::None) << batcher.status().detail;
    };
    // Three days a look: eight take three looks, and the third finds only today left.
    for (std::int64_t ms : {0, 10'000, 20'000, 30'000, 3'599'999})
        writeAt(ms);
    EXPECT_EQ(batcher.status().folded, 8);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].find(formatDate(addDays(today, -8)) + " was folded into a day summary"),
              0u)
        << notices[0];
    // Past the budget with only today's games: play is held rather than the file grow.
    EXPECT_NE(notices[1].find("play is held"), std::string::npos) << notices[1];
    EXPECT_NE(notices[1].find("only today's games"), std::string::npos) << notices[1];
    EXPECT_NE(batcher.status().held, "");
    // The hour is past: the seven since are said, with the last of them, and then nothing more.
    for (std::int64_t ms : {3'600'000, 3'610'000, 9'000'000})
        writeAt(ms);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[2].find("7 more days were folded into day summaries, the last " +
                              formatDate(addDays(today, -1))),
              0u)
        << notices[2];
}

TEST_F(Budget, SizesAreReadAsAPersonWritesThem) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> bytes;
    };
    for (const Case& c : {Case{"2G", std::int64_t{2} << 30}, Case{"500M", std::int64_t{500} << 20},
                          Case{"1048576", std::int64_t{1} << 20}, Case{"1024k", std::int64_t{1} << 20},
                          Case{"1023k", std::nullopt}, Case{"0", std::nullopt}, Case{"-5G", std::nullopt},
                          Case{"2 G", std::nullopt}, Case{"2GB", std::nullopt}, Case{"", std::nullopt},
                          Case{"99999999999T", std::nullopt}, Case{"1g", std::int64_t{1} << 30},
                          Case{"300m", std::int64_t{300} << 20}, Case{"2t", std::int64_t{2} << 40},
                          Case{"1gb", std::nullopt}})
        EXPECT_EQ(parseBudget(c.text), c.bytes) << c.text;
}

} // namespace
} // namespace marovel::history
