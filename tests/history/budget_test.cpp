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

using testing::ScratchDir;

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
            GameRecord g = testing::makeGame(n,
                                             n % 37 == 0   ? JackpotKind::Kakuhen
                                             : n % 53 == 0 ? JackpotKind::Normal
                                                           : JackpotKind::None,
                                             n % 37 < 9);
            g.board.points = (n * 7919) % 5000 - 2500;
            gamesA.push_back({day.fromMs + k * 100, g});
        }
        if (back == 2)
            for (std::int64_t m = 1; m <= 300; ++m) {
                GameRecord g =
                    testing::makeGame(m, m % 41 == 0 ? JackpotKind::Relottery : JackpotKind::None);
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
    // The writer's wall clock in the quarter hour of today's games: none of them can be folded.
    std::function<std::int64_t()> duringTodaysFirstGames() const {
        return [from = dayRange(today).fromMs] { return from + 600'000; };
    }

    testing::ZoneScope zone{"UTC"};
    ScratchDir dir;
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
    c.budgetBytes = 1;  // past it at once
    c.fullCheck = true; // a file of the test's own: checked at once, not on a writer's thread
    c.wallClock = duringTodaysFirstGames();
    std::vector<std::string> notices;
    c.onNotice = [&](const std::string& n) { notices.push_back(n); };
    HistoryBatcher batcher(c);
    // The window's own game ends far from the days looked at here.
    batcher.add(testing::makeGames(1, 1, nowMs() + 400LL * 86'400'000).front());
    batcher.poll(0);
    ASSERT_EQ(batcher.status().problem, Problem::None) << batcher.status().detail;

    Connection db(path, Connection::Mode::ReadOnly);
    EXPECT_EQ(foldedDays(db),
              (std::vector<LocalDate>{addDays(today, -3), addDays(today, -2), addDays(today, -1)}));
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
        batcher.add(
            testing::makeGames(1 + later / 10'000, 1, nowMs() + 400LL * 86'400'000).front());
        batcher.poll(later);
    }
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices.back().find("only this quarter hour's games"), std::string::npos)
        << notices.back();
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
    EXPECT_EQ(split.values,
              (std::vector<std::int64_t>{401, 800, 1601, 1900, twoAgo.fromMs, twoAgo.toMs}));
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
    c.wallClock = duringTodaysFirstGames();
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
    // Past the budget with only the running quarter hour's games: play is held rather than the
    // file grow.
    EXPECT_NE(notices[1].find("play is held"), std::string::npos) << notices[1];
    EXPECT_NE(notices[1].find("only this quarter hour's games"), std::string::npos) << notices[1];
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
    for (const Case& c :
         {Case{"2G", std::int64_t{2} << 30}, Case{"500M", std::int64_t{500} << 20},
          Case{"1048576", std::int64_t{1} << 20}, Case{"1024k", std::int64_t{1} << 20},
          Case{"1023k", std::nullopt}, Case{"0", std::nullopt}, Case{"-5G", std::nullopt},
          Case{"2 G", std::nullopt}, Case{"2GB", std::nullopt}, Case{"", std::nullopt},
          Case{"99999999999T", std::nullopt}, Case{"1g", std::int64_t{1} << 30},
          Case{"300m", std::int64_t{300} << 20}, Case{"2t", std::int64_t{2} << 40},
          Case{"1gb", std::nullopt}})
        EXPECT_EQ(parseBudget(c.text), c.bytes) << c.text;
}

// Everything the counter shows of a day, of all its games and of the watched ones.
struct Shown {
    DayFigures all, watched;
    std::vector<SlumpBucket> slump, watchedSlump;
    std::vector<DayJackpot> marks;
    bool operator==(const Shown&) const = default;
};

Shown shown(const DayTally& t) {
    Shown s{testing::figuresOf(t), t.of(GameSet::Watched).figures(), t.slump(),
            t.of(GameSet::Watched).slump(), t.marks()};
    const auto& w = t.of(GameSet::Watched).jackpots();
    s.watched.jackpotList.assign(w.begin(), w.end());
    return s;
}

// Launch A plays through last night's last hour into today's first 95 minutes, a game every 4.5
// s; launch B from 00:20 to 01:10, every 3 s. Jackpots, kakuhen runs and a pace that changes.
std::vector<std::pair<std::int64_t, std::vector<PendingGame>>> busyDay(HistoryStore& store,
                                                                       const DayRange& today) {
    const std::int64_t a = store.beginLaunch(today.fromMs - 3'600'000, "marovel", "1");
    const std::int64_t b = store.beginLaunch(today.fromMs + 1'200'000, "marovel", "2");
    const auto games = [](std::int64_t from, std::int64_t to, std::int64_t every, int salt) {
        std::vector<PendingGame> out;
        std::int64_t points = 0;
        for (std::int64_t n = 1, at = from; at < to; ++n, at += every) {
            const bool kakuhen = (n / 40 + salt) % 3 == 0;
            GameRecord g = testing::makeGame(n,
                                             (n + salt) % 29 == 0   ? JackpotKind::Kakuhen
                                             : (n + salt) % 47 == 0 ? JackpotKind::Normal
                                             : (n + salt) % 61 == 0 ? JackpotKind::Relottery
                                                                    : JackpotKind::None,
                                             kakuhen);
            points += (n * 7919 + salt) % 23 - 12 + (g.jackpot != JackpotKind::None ? 300 : 0);
            g.board.points = points;
            g.pace.watched = (n / 100 + salt) % 2 == 0;
            out.push_back({at, g});
        }
        return out;
    };
    return {{a, games(today.fromMs - 3'600'000, today.fromMs + 5'700'000, 4'500, 0)},
            {b, games(today.fromMs + 1'200'000, today.fromMs + 4'200'000, 3'000, 7)}};
}

std::int64_t rowsOf(Connection& db, const DayRange& range) {
    Statement s(db, "SELECT count(*) FROM game_rows WHERE ended_at >= ? AND ended_at < ?");
    s.bind(1, range.fromMs);
    s.bind(2, range.toMs);
    return s.step() ? s.integer(0) : -1;
}

// Past the budget with only today left, today's oldest quarter hours are folded one at a time,
// never the one running: after each fold the day shows exactly what all its games made (figures,
// watched figures, slump, jackpot list and marks), a counter that went on reading across the fold
// agrees, a game the clock put before a fold still counts, and the day folded whole the next day
// keeps the same. Games counted = games kept one by one + games in the folded part. In a zone of
// whole hours and in one of a quarter hour's offset.
TEST(TodayFolded, ByQuarterHoursTheDaysFiguresStayThoseOfAllItsGames) {
    for (const char* zoneName : {"UTC", "Asia/Kathmandu"}) {
        SCOPED_TRACE(zoneName);
        testing::ZoneScope zone(zoneName);
        ScratchDir dir;
        const std::string path = dir.file("history.sqlite");
        const LocalDate day{2026, 12, 14};
        const DayRange today = dayRange(day);
        HistoryStore store(path, OnBadFile::Refuse);
        Connection& db = store.connection();
        const auto launches = busyDay(store, today);
        for (const auto& [launch, games] : launches)
            store.append(launch, games);
        const Shown whole = shown(tallyDay(db, today));
        ASSERT_GT(whole.all.jackpots, 20);
        ASSERT_GT(whole.watched.games, 0);
        ASSERT_LT(whole.watched.games, whole.all.games);
        DayTally live = tallyDay(db, today);

        // 01:40: the quarter hours up to 01:30 are folded, one a call, and 01:30's is running.
        const std::int64_t nowMs = today.fromMs + 6'000'000;
        std::vector<std::int64_t> cuts;
        while (const auto cut = foldTodaysOldest(store, nowMs)) {
            cuts.push_back(*cut);
            ASSERT_EQ(shown(tallyDay(db, today)), whole) << cuts.size();
            ASSERT_LE(cuts.size(), 10u);
        }
        std::vector<std::int64_t> quarters;
        for (std::int64_t q = 1; q <= 6; ++q)
            quarters.push_back(today.fromMs + q * 900'000);
        EXPECT_EQ(cuts, quarters);
        const auto part = dayPart(db, today);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->toMs, quarters.back());
        // Kept one by one: the games since 01:30, and each launch's last game before it.
        EXPECT_EQ(rowsOf(db, {quarters.back(), today.toMs}) + part->tally.figures().games,
                  whole.all.games);
        EXPECT_EQ(rowsOf(db, {today.fromMs, quarters.back()}), 2);
        EXPECT_EQ(foldedGames(db), part->tally.figures().games);
        EXPECT_FALSE(tallyNew(db, live));
        EXPECT_EQ(shown(live), whole);

        // Two games more of launch B: one the clock put at 00:05 (set back), one at 01:36.
        std::vector<PendingGame> more;
        const auto& [b, bGames] = launches[1];
        for (std::int64_t at : {today.fromMs + 300'000, today.fromMs + 5'760'000}) {
            GameRecord g = bGames.back().record;
            g.game += static_cast<std::int64_t>(more.size()) + 1;
            g.board.points += 5 * (static_cast<std::int64_t>(more.size()) + 1);
            g.jackpot = JackpotKind::None;
            more.push_back({at, g});
        }
        store.append(b, more);
        const Shown after = shown(tallyDay(db, today));
        EXPECT_EQ(after.all.games, whole.all.games + 2);
        EXPECT_EQ(after.all.points, whole.all.points + 10);
        ASSERT_TRUE(tallyNew(db, live));
        EXPECT_EQ(shown(live), after);

        // The next day, today is folded whole: its summary keeps what the day showed, and the
        // part is gone.
        ASSERT_EQ(foldOldestDay(store, addDays(day, 1)), addDays(day, -1));
        ASSERT_EQ(foldOldestDay(store, addDays(day, 1)), day);
        const auto summary = foldedDay(db, day);
        ASSERT_TRUE(summary);
        DayFigures same = summary->figures;
        same.folded = false;
        same.slump = after.all.slump;
        EXPECT_EQ(same, after.all);
        EXPECT_EQ(summary->slump, after.slump);
        EXPECT_FALSE(dayPart(db, today));
        EXPECT_EQ(foldedGames(db), after.all.games + /* last night */ 800);
    }
}

// The part of a day folded so far, damaged in any of its figures, is a damaged history, never a
// JSON library's exception past the counter.
TEST(TodayFolded, ADamagedPartIsADamagedHistory) {
    testing::ZoneScope zone("UTC");
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    const DayRange today = dayRange({2026, 12, 14});
    HistoryStore store(path, OnBadFile::Refuse);
    for (const auto& [launch, games] : busyDay(store, today))
        store.append(launch, games);
    ASSERT_TRUE(foldTodaysOldest(store, today.fromMs + 6'000'000));
    Connection& db = store.connection();
    Statement read(db, "SELECT tally FROM day_parts");
    ASSERT_TRUE(read.step());
    const std::string tally = read.text(0);
    read.reset();
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"{\"all\"", "{\"al\""},                // a key missing
             {"\"width\":", "\"width\":-"},          // a figure out of its range
             {"\"chain\":", "\"chain\":0.5,\"c\":"}, // a figure not a whole number
             {"\"kakuhen\"", "\"jackpot\""},         // a kind no build writes
             {"{", "["}}) {                          // not JSON
        std::string damaged = tally;
        const auto at = damaged.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        damaged.replace(at, from.size(), to);
        Statement put(db, "UPDATE day_parts SET tally = ?");
        put.bind(1, damaged);
        put.step();
        try {
            tallyDay(db, today);
            ADD_FAILURE() << damaged.substr(0, 80);
        } catch (const HistoryError& e) {
            EXPECT_EQ(e.problem(), Problem::Damaged) << e.what();
        }
    }
}

// The writer past its budget with only today left folds today's oldest quarter hours, three a
// look, says the first fold and holds play only once the running quarter hour alone is left.
TEST(TodayFolded, TheWriterFoldsQuarterHoursBeforeItHoldsPlay) {
    testing::ZoneScope zone("UTC");
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    const DayRange today = dayRange({2026, 12, 14});
    std::int64_t games = 0;
    {
        HistoryStore store(path, OnBadFile::Refuse);
        for (const auto& [launch, list] : busyDay(store, today)) {
            store.append(launch, list);
            games += static_cast<std::int64_t>(list.size());
        }
    }
    WriterConfig c;
    c.path = path;
    c.budgetBytes = 1;
    c.fullCheck = true;
    c.wallClock = [at = today.fromMs + 6'000'000] { return at; };
    std::vector<std::string> notices;
    c.onNotice = [&](const std::string& n) { notices.push_back(n); };
    HistoryBatcher batcher(c);
    std::int64_t game = 0;
    for (std::int64_t ms : {0, 10'000, 20'000}) {
        batcher.add(testing::makeGames(++game, 1, today.fromMs + 5'990'000).front());
        batcher.poll(ms);
        ASSERT_EQ(batcher.status().problem, Problem::None) << batcher.status().detail;
        if (ms == 0) {
            EXPECT_EQ(batcher.status().quartersFolded, 2); // and yesterday
            EXPECT_EQ(batcher.status().held, "");
        }
    }
    EXPECT_EQ(batcher.status().folded, 1);
    EXPECT_EQ(batcher.status().quartersFolded, 6);
    ASSERT_GE(notices.size(), 3u);
    EXPECT_EQ(notices[1].find("today's games before 00:15 were folded into a summary of the day "
                              "so far"),
              0u)
        << notices[1];
    EXPECT_NE(notices.back().find("play is held"), std::string::npos) << notices.back();
    EXPECT_NE(batcher.status().held.find("only this quarter hour's games"), std::string::npos);
    // Every game counted: the day's tally holds them all, the writer's three as well.
    Connection db(path, Connection::Mode::ReadOnly);
    const auto yesterday = foldedDay(db, {2026, 12, 13});
    ASSERT_TRUE(yesterday);
    EXPECT_EQ(yesterday->figures.games + tallyDay(db, today).figures().games, games + 3);
}

// A fold's games go in slices after its part is kept: a run killed between two slices leaves
// games that the day's figures pass over, and that the next fold takes away.
TEST(TodayFolded, AFoldLeftBetweenTwoSlicesCountsEachGameOnce) {
    testing::ZoneScope zone("UTC");
    ScratchDir dir;
    const DayRange today = dayRange({2026, 12, 14});
    HistoryStore store(dir.file("history.sqlite"), OnBadFile::Refuse);
    for (const auto& [launch, games] : busyDay(store, today))
        store.append(launch, games);
    Connection& db = store.connection();
    const Shown whole = shown(tallyDay(db, today));
    const std::int64_t nowMs = today.fromMs + 6'000'000;
    int slices = 0;
    struct Killed {};
    EXPECT_THROW(foldTodaysOldest(
                     store, nowMs,
                     [&] {
                         if (++slices == 1) throw Killed{};
                     },
                     100),
                 Killed);
    const std::int64_t left = rowsOf(db, {today.fromMs, today.fromMs + 900'000});
    EXPECT_GT(left, 2);
    EXPECT_EQ(shown(tallyDay(db, today)), whole);
    ASSERT_EQ(foldTodaysOldest(store, nowMs, {}, 100), today.fromMs + 1'800'000);
    EXPECT_EQ(shown(tallyDay(db, today)), whole);
    EXPECT_EQ(rowsOf(db, {today.fromMs, today.fromMs + 1'800'000}), 2); // each launch's last
}

// The history keeps the last budget a launch applied; a launch whose settings cannot be read
// applies that one, and says so, unless one is given for it; it never falls back to the default.
TEST(KeptBudget, SettingsThatCannotBeReadApplyTheBudgetTheHistoryKeeps) {
    constexpr std::int64_t kGiB = std::int64_t{1} << 30;
    struct Case {
        const char* name;
        std::int64_t kept;      // by the launch before; 0 none
        bool unreadable;        // this launch's settings
        std::int64_t given;     // this launch's budget from settings or option; 0 none
        std::int64_t applied;   // once the history is open
        std::int64_t keptAfter; // 0 none
        const char* said;       // "" nothing about the budget
    };
    const Case cases[] = {
        {"kept, unreadable", 5 * kGiB, true, 0, 5 * kGiB, 5 * kGiB, "keeps, 5120 MiB, is applied"},
        {"none kept, unreadable", 0, true, 0, 0, 0, "keeps no budget: none is applied"},
        {"kept, unreadable, given now", 5 * kGiB, true, 3 * kGiB, 3 * kGiB, 3 * kGiB, ""},
        {"kept, readable", 5 * kGiB, false, 2 * kGiB, 2 * kGiB, 2 * kGiB, ""},
        {"none kept, readable", 0, false, 2 * kGiB, 2 * kGiB, 2 * kGiB, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.file("history.sqlite");
        {
            HistoryStore store(path, OnBadFile::Refuse);
            if (c.kept > 0) keepBudget(store.connection(), c.kept);
        }
        WriterConfig config;
        config.path = path;
        config.fullCheck = true;
        config.budgetBytes = c.given;
        config.budgetFromHistory = c.unreadable;
        std::vector<std::string> notices;
        config.onNotice = [&](const std::string& n) { notices.push_back(n); };
        HistoryBatcher b(config);
        b.add(testing::makeGames(1, 1).front());
        b.poll(0);
        ASSERT_EQ(b.status().problem, Problem::None) << b.status().detail;
        EXPECT_EQ(b.budgetBytes(), c.applied);
        const auto budgetSaid = std::find_if(notices.begin(), notices.end(), [](const auto& n) {
            return n.find("budget") != std::string::npos;
        });
        if (*c.said == 0) {
            EXPECT_EQ(budgetSaid, notices.end()) << *budgetSaid;
        } else {
            ASSERT_NE(budgetSaid, notices.end());
            EXPECT_NE(budgetSaid->find(c.said), std::string::npos) << *budgetSaid;
            EXPECT_EQ(budgetSaid->find("the settings cannot be read"), 0u) << *budgetSaid;
        }
        b.closeCleanly();
        Connection db(path, Connection::Mode::ReadOnly);
        EXPECT_EQ(keptBudget(db).value_or(0), c.keptAfter);
    }
}

} // namespace
} // namespace marovel::history
