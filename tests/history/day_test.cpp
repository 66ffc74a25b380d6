// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The counter's day: local calendar days, and the figures of a small history worked out by hand.

#include "history/day_figures.h"
#include "history/day_summary.h"
#include "history/local_day.h"
#include "history_fixture.h"
#include "tests/history/zone_scope.h"

#include <ctime>
#include <map>

namespace marovel::history {
namespace {

using testing::ScratchDir;
using testing::ZoneScope;

constexpr std::int64_t kHour = 3'600'000;

TEST(LocalDay, DatesAreReadStrictly) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The refused ones include days the month lacks (2026 is no leap year, 2028 is), a text of the
    // right length with its dash misplaced, and a sign that a lenient number reader would accept.
    for (const Case c :
         {Case{"2026-12-13", true}, Case{"2028-02-29", true}, Case{"2026-02-29", false},
          Case{"2026-13-01", false}, Case{"2026-00-10", false}, Case{"2026-04-31", false},
          Case{"2026-1-013", false}, Case{"2026-12-13x", false}, Case{"yesterday", false},
          Case{"", false}, Case{"+026-12-13", false}})
        EXPECT_EQ(parseDate(c.text).has_value(), c.valid) << c.text;
    // Month and day keep their leading zeros.
    EXPECT_EQ(formatDate(*parseDate("2026-03-09")), "2026-03-09");
}

TEST(LocalDay, TimesAreLocal) {
    ZoneScope zone("Asia/Tokyo");
    const std::int64_t midnight = 1'797'087'600'000; // 2026-12-13T00:00 in Tokyo
    struct Case {
        const char* text;
        std::optional<std::int64_t> ms;
    };
    // A date alone means its midnight, and seconds may be left out. Hour 24 is refused although it
    // would name the next midnight, and so are a space for the T and fields of one digit.
    for (const Case c :
         {Case{"2026-12-13", midnight}, Case{"2026-12-13T00:00", midnight},
          Case{"2026-12-13T09:30", midnight + 9 * kHour + 30 * 60'000},
          Case{"2026-12-13T23:59:59", midnight + 24 * kHour - 1000},
          Case{"2026-12-13T24:00", std::nullopt}, Case{"2026-12-13 09:30", std::nullopt},
          Case{"2026-12-13T9:30", std::nullopt}, Case{"2026-12-13T09:30:5", std::nullopt},
          Case{"now", std::nullopt}})
        EXPECT_EQ(parseLocalTime(c.text), c.ms) << c.text;
}

// The night summer time begins in Berlin the clocks go from 02:00 to 03:00: 02:30 is no moment
// and is refused (mktime would take it for 03:30), said as skipped; the hours around it stand.
TEST(LocalDay, ATimeTheClocksSkippedIsNoTime) {
    ZoneScope zone("Europe/Berlin");
    const std::int64_t three = 1'774'746'000'000; // 2026-03-29T03:00+02:00
    struct Case {
        const char* text;
        std::optional<std::int64_t> ms;
        bool skipped;
    };
    for (const Case c :
         {Case{"2026-03-29T01:59", three - 60'000, false},
          Case{"2026-03-29T02:00", std::nullopt, true},
          Case{"2026-03-29T02:30", std::nullopt, true}, Case{"2026-03-29T03:00", three, false},
          Case{"2026-03-29T25:00", std::nullopt, false}}) {
        EXPECT_EQ(parseLocalTime(c.text), c.ms) << c.text;
        EXPECT_EQ(skippedLocalTime(c.text), c.skipped) << c.text;
    }
}

// Berlin's two dates are the changes to and from summer time, 23 and 25 hours long; a day taken as
// a fixed 24 hours would fail there.
TEST(LocalDay, DaysRunFromLocalMidnightToLocalMidnight) {
    struct Case {
        const char* zone;
        const char* date;
        std::int64_t fromUtcMs; // local midnight
        std::int64_t hours;     // the day's length
    };
    // 2026-12-13T00:00 in Tokyo is 2026-12-12T15:00Z = 1797087600 s.
    for (const Case c : {Case{"Asia/Tokyo", "2026-12-13", 1'797'087'600'000, 24},
                         Case{"UTC", "2026-12-13", 1'797'120'000'000, 24},
                         Case{"Europe/Berlin", "2026-03-29", 1'774'738'800'000, 23},
                         Case{"Europe/Berlin", "2026-10-25", 1'792'879'200'000, 25},
                         Case{"America/New_York", "2026-12-31", 1'798'693'200'000, 24}}) {
        // Set before dayRange is called, since the same date begins at another instant in each
        // zone.
        ZoneScope zone(c.zone);
        const DayRange r = dayRange(*parseDate(c.date));
        EXPECT_EQ(r.fromMs, c.fromUtcMs) << c.zone << " " << c.date;
        EXPECT_EQ(r.toMs - r.fromMs, c.hours * kHour) << c.zone << " " << c.date;
        EXPECT_EQ(formatDate(localDateOf(r.fromMs)), c.date);
        // The range is half open: its last millisecond is still this date, and toMs is already the
        // next one.
        EXPECT_EQ(localDateOf(r.toMs - 1), *parseDate(c.date));
        EXPECT_EQ(localDateOf(r.toMs), addDays(*parseDate(c.date), 1));
    }
    // Calendar steps over a leap day, then over the end of a year in both directions.
    EXPECT_EQ(addDays(*parseDate("2028-03-01"), -1), *parseDate("2028-02-29"));
    EXPECT_EQ(addDays(*parseDate("2026-12-31"), 1), *parseDate("2027-01-01"));
    EXPECT_EQ(addDays(*parseDate("2027-01-01"), -2), *parseDate("2026-12-30"));
}

// A hand-made history in Tokyo time:
//   2026-12-12  launch 1 game 1 ends at 23:59:59.999
//   2026-12-13  launch 1 games 2..18, the first at 00:00:00.000, the last at 23:59:59.999:
//               three plain games, a kakuhen jackpot, in kakuhen mode a plain game, a
//               re-lottery jackpot and a normal jackpot (a chain of three), five plain games, a
//               normal jackpot, four plain games
//   2026-12-14  launch 2 games 1..3 from 00:00:00.000: two plain games and a kakuhen jackpot
struct HandGame {
    // Whether the game is played in kakuhen mode, not whether it wins it: the jackpot that starts
    // the mode has false here.
    bool kakuhen;
    JackpotKind jackpot;
};

class HandMadeHistory : public ::testing::Test {
  protected:
    // The zone is set before the body runs, so dayRange finds Tokyo's midnight. The store is local
    // to the constructor and is closed before a test opens the file.
    HandMadeHistory() : zone_("Asia/Tokyo") {
        const std::int64_t day13 = dayRange(*parseDate("2026-12-13")).fromMs;
        const JackpotKind none = JackpotKind::None;
        // Seven games here, then five, one and four more make the seventeen of the day.
        std::vector<HandGame> day13Games = {{false, none},
                                            {false, none},
                                            {false, none},
                                            {false, JackpotKind::Kakuhen},
                                            {true, none},
                                            {true, JackpotKind::Relottery},
                                            {true, JackpotKind::Normal}};
        for (int i = 0; i < 5; ++i)
            day13Games.push_back({false, none});
        day13Games.push_back({false, JackpotKind::Normal});
        for (int i = 0; i < 4; ++i)
            day13Games.push_back({false, none});

        HistoryStore store(path(), OnBadFile::Refuse);
        const std::int64_t one = store.beginLaunch(day13 - 60'000, "marovel", "");
        // One millisecond before midnight, so this game counts for the 12th although its launch
        // goes on into the 13th.
        std::vector<PendingGame> games{make(1, {false, none}, day13 - 1)};
        // Index i is game i + 2, because game 1 belongs to the day before, and it ends i minutes
        // after midnight.
        for (std::size_t i = 0; i < day13Games.size(); ++i)
            games.push_back(make(static_cast<std::int64_t>(i) + 2, day13Games[i],
                                 day13 + static_cast<std::int64_t>(i) * 60'000));
        // Moved from 00:16 to the day's last millisecond, to test the end of the range.
        games.back().endedAtMs = day13 + 24 * kHour - 1;
        store.append(one, games);

        // A new launch starts its board at zero; without this, launch 2 would go on from launch
        // 1's points.
        points_ = 0;
        const std::int64_t day14 = day13 + 24 * kHour;
        const std::int64_t two = store.beginLaunch(day14, "marovel", "");
        // The elements of a braced list are evaluated from left to right, so make sees the games
        // in order and their points become -11, -22 and 337.
        store.append(two, std::vector<PendingGame>{
                              make(1, {false, none}, day14), make(2, {false, none}, day14 + 7000),
                              make(3, {false, JackpotKind::Kakuhen}, day14 + 14000)});
    }

    std::string path() const { return dir_.file("history.sqlite"); }

    // The board's points run on from game to game within a launch.
    PendingGame make(std::int64_t n, HandGame h, std::int64_t endedAt) {
        // makeGame sets the points to -11 * n, which are replaced below by the running sum. The
        // calls must therefore come in the order of the games.
        GameRecord g = testing::makeGame(n, h.jackpot, h.kakuhen);
        // A game outside kakuhen costs 11 and one inside costs nothing; a jackpot pays 370. A
        // jackpot from outside thus adds 359 and one inside the full 370.
        points_ += (h.kakuhen ? 0 : -11) + (h.jackpot != JackpotKind::None ? 370 : 0);
        g.board.points = points_;
        return {endedAt, g};
    }

    DayFigures figuresOf(const char* date) {
        Connection db(path(), Connection::Mode::ReadOnly);
        return testing::figuresOfDay(db, dayRange(*parseDate(date)));
    }

    ScratchDir dir_;
    ZoneScope zone_;
    // The board's points after the last game made, carried from one call of make to the next.
    std::int64_t points_ = 0;
};

TEST_F(HandMadeHistory, TheDayWithAChainAndADrySpell) {
    const DayFigures f = figuresOf("2026-12-13");
    EXPECT_EQ(f.games, 17);
    EXPECT_EQ(f.jackpots, 4);
    EXPECT_EQ(f.kakuhenJackpots, 1);
    EXPECT_EQ(f.normalJackpots, 2);
    EXPECT_EQ(f.relotteryJackpots, 1);
    // The four plain games after the last jackpot.
    EXPECT_EQ(f.drySpell, 4);
    // Five plain games and the jackpot that ends them: the winning game counts as part of the
    // spell.
    EXPECT_EQ(f.longestDrySpell, 6);
    // The kakuhen jackpot and the two won in the mode it began. The normal jackpot later in the
    // day comes from outside and starts a chain of its own.
    EXPECT_EQ(f.longestChain, 3);
    // -33, +359 = 326, 326, 696, 1066, -55 = 1011, +359 = 1370, -44 = 1326; the day starts
    // at zero although the launch's board stood at -11 at midnight.
    EXPECT_EQ(f.points, 1326);
    EXPECT_EQ(f.highestPoints, 1370);
    EXPECT_EQ(f.lowestPoints, -33);
    // Four games up to and including the kakuhen jackpot, then the ten after the mode ended.
    EXPECT_EQ(f.gamesOutside, 14);
    EXPECT_EQ(f.jackpotsOutside, 2);
    EXPECT_EQ(f.gamesInKakuhen, 3);
    EXPECT_EQ(f.jackpotsInKakuhen, 2);
    // One entry for each game, as the day is far too short for games to share a bucket.
    ASSERT_EQ(f.slump.size(), 17u);
    EXPECT_EQ((std::vector<std::int64_t>(f.slump.begin(), f.slump.begin() + 8)),
              (std::vector<std::int64_t>{-11, -22, -33, 326, 326, 696, 1066, 1055}));

    const std::int64_t day13 = dayRange(*parseDate("2026-12-13")).fromMs;
    ASSERT_EQ(f.jackpotList.size(), 4u);
    // In order: end time, games since the previous jackpot with the winning one included, kind,
    // place in the chain, and the game's number within the day. The last one is the sixth game
    // after the seventh, so 6 and 13.
    const DayJackpot expected[] = {
        {day13 + 3 * 60'000, 4, JackpotKind::Kakuhen, 1, 4},
        {day13 + 5 * 60'000, 2, JackpotKind::Relottery, 2, 6},
        {day13 + 6 * 60'000, 1, JackpotKind::Normal, 3, 7},
        {day13 + 12 * 60'000, 6, JackpotKind::Normal, 1, 13},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const DayJackpot& j = f.jackpotList[i];
        EXPECT_EQ(j.endedAtMs, expected[i].endedAtMs) << i;
        EXPECT_EQ(j.gamesSince, expected[i].gamesSince) << i;
        EXPECT_EQ(j.kind, expected[i].kind) << i;
        EXPECT_EQ(j.chainPlace, expected[i].chainPlace) << i;
        EXPECT_EQ(j.dayGame, expected[i].dayGame) << i;
    }
    // The same counts as gamesSince above, oldest jackpot first.
    EXPECT_EQ(lastGamesBetween(f), (std::vector<std::int64_t>{4, 2, 1, 6}));
}

TEST_F(HandMadeHistory, GamesAtMidnightBelongToTheDayThatBegins) {
    const DayFigures day12 = figuresOf("2026-12-12");
    EXPECT_EQ(day12.games, 1);
    EXPECT_EQ(day12.points, -11);
    EXPECT_EQ(day12.drySpell, 1);
    const DayFigures day14 = figuresOf("2026-12-14");
    EXPECT_EQ(day14.games, 3);
    EXPECT_EQ(day14.jackpots, 1);
    // The day's last game is a jackpot, so no spell is running, while the longest is 3 with that
    // game included.
    EXPECT_EQ(day14.drySpell, 0);
    EXPECT_EQ(day14.longestDrySpell, 3);
    EXPECT_EQ(day14.points, 337);
    // The third game costs 11 too, but its jackpot is in the same step, so -33 is never seen.
    EXPECT_EQ(day14.lowestPoints, -22);
    EXPECT_EQ(figuresOf("2026-12-15").games, 0);
    // A day without games gives default figures throughout, not just a count of zero.
    EXPECT_EQ(figuresOf("2026-12-15"), DayFigures{});
}

TEST_F(HandMadeHistory, GamesStoredLaterJoinTheDayLoaded) {
    Connection reader(path(), Connection::Mode::ReadOnly);
    DayTally day = tallyDay(reader, dayRange(*parseDate("2026-12-14")));
    // Nothing was stored since the day was tallied, so there is nothing to add.
    EXPECT_FALSE(tallyNew(reader, day));
    {
        HistoryStore store(path(), OnBadFile::Refuse);
        const std::int64_t day14 = dayRange(*parseDate("2026-12-14")).fromMs;
        // Where launch 2 stood after its third game; game 4 is played in kakuhen and adds 370,
        // which gives the 707 below.
        points_ = 337;
        // Game 4 of launch 2 ends today; a game of launch 3 ends tomorrow.
        store.append(2,
                     std::vector<PendingGame>{make(4, {true, JackpotKind::Normal}, day14 + 21000)});
        store.append(
            store.beginLaunch(day14, "marovel", ""),
            std::vector<PendingGame>{make(1, {false, JackpotKind::None}, day14 + 25 * kHour)});
    }
    EXPECT_TRUE(tallyNew(reader, day));
    const DayFigures f = testing::figuresOf(day);
    EXPECT_EQ(f.games, 4);
    EXPECT_EQ(f.jackpots, 2);
    // Game 4 was won in kakuhen mode right after the launch's kakuhen jackpot, so it extends the
    // chain that the tally already held.
    EXPECT_EQ(f.longestChain, 2);
    EXPECT_EQ(f.points, 707);
    // Both new games have been looked at by now: the one of this day is not added twice, and the
    // one of the next day does not count as news.
    EXPECT_FALSE(tallyNew(reader, day));
}

TEST(DayFigures, TheBarGraphShowsTheLastTwentyJackpots) {
    DayTally day;
    std::int64_t id = 0;
    // The n-th jackpot comes after n games, itself included, so every bar has a height of its own
    // and shows which jackpot it belongs to.
    for (std::int64_t n = 1; n <= 25; ++n)
        for (std::int64_t k = 1; k <= n; ++k, ++id)
            day.add(
                {id + 1, 1, id, id + 1, false, k == n ? JackpotKind::Normal : JackpotKind::None, 0},
                0);
    const auto bars = lastGamesBetween(testing::figuresOf(day));
    ASSERT_EQ(bars.size(), 20u);
    // Of the bars 1 to 25 the five oldest drop out, which leaves 6 to 25.
    EXPECT_EQ(bars.front(), 6);
    EXPECT_EQ(bars.back(), 25);
}

} // namespace
} // namespace marovel::history

namespace marovel::history {
namespace {

// A clock moved while a launch plays (set back or forward by hand, or by a time server): every
// day's figures are those of the games that ended on it by the clock, each game counting its own
// points, exactly as the trace counts them game after game. Before, a launch's games were taken
// in end-time order with the points of the game tallied just before, so a clock set back across
// midnight counted its stretch of games twice.
struct ClockMove {
    const char* name;
    const char* zone;
    const char* startLocal; // where the clock stands at the first game, local "YYYY-MM-DD HH:MM"
    std::int64_t atGame;    // the clock is moved after this game
    std::int64_t byMs;      // by this much (negative: set back)
};

const ClockMove kClockMoves[] = {
    {"BackHalfAnHourAcrossMidnight", "Europe/Berlin", "2026-12-13 23:40", 250, -30 * 60'000},
    {"BackNinetyMinutesOnTheDayOfTheOctoberChange", "Europe/Berlin", "2026-10-25 00:10", 100,
     -90 * 60'000},
    {"ForwardAnHourAcrossMidnight", "Asia/Tokyo", "2026-12-13 23:20", 200, 60 * 60'000},
    {"BackADayAndAMinute", "UTC", "2026-12-14 00:05", 120, -(24 * 60 + 1) * 60'000},
};

class ClockMoves : public ::testing::TestWithParam<ClockMove> {};

TEST_P(ClockMoves, LeaveEachDaysFiguresThoseOfItsGames) {
    ZoneScope zone(GetParam().zone);
    std::tm local{};
    ASSERT_TRUE(strptime(GetParam().startLocal, "%Y-%m-%d %H:%M", &local));
    local.tm_isdst = -1;
    const std::int64_t startMs = static_cast<std::int64_t>(std::mktime(&local)) * 1000;

    // 1,000 games 7 s apart on the clock as it is moved, with points that vary game by game.
    std::vector<PendingGame> games;
    std::int64_t points = 0, clock = startMs;
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> expected; // day: games, points
    for (std::int64_t n = 1; n <= 1000; ++n) {
        GameRecord g = testing::makeGame(n);
        const std::int64_t delta = n % 97 == 0 ? 1500 - 11 : (n % 13 == 0 ? 40 : -11);
        points += delta;
        g.board.points = points;
        clock += 7000;
        if (n == GetParam().atGame + 1) clock += GetParam().byMs;
        games.push_back({clock, g});
        auto& [count, sum] = expected[formatDate(localDateOf(clock))];
        ++count;
        sum += delta;
    }
    ASSERT_GE(expected.size(), 2u);
    testing::ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    HistoryStore store(path, OnBadFile::Refuse);
    store.append(store.beginLaunch(startMs, "marovel", "4"), games);
    for (const auto& [day, want] : expected) {
        const DayTally tally = tallyDay(store.connection(), dayRange(*parseDate(day)));
        EXPECT_EQ(tally.figures().games, want.first) << day;
        EXPECT_EQ(tally.figures().points, want.second) << day;
    }
    // Folded, each day keeps the same figures.
    while (foldOldestDay(store, addDays(*parseDate(expected.rbegin()->first), 1))) {
    }
    for (const auto& [day, want] : expected) {
        const auto folded = foldedDay(store.connection(), *parseDate(day));
        ASSERT_TRUE(folded) << day;
        EXPECT_EQ(folded->figures.games, want.first) << day;
        EXPECT_EQ(folded->figures.points, want.second) << day;
    }
}

INSTANTIATE_TEST_SUITE_P(Day, ClockMoves, ::testing::ValuesIn(kClockMoves),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace marovel::history
