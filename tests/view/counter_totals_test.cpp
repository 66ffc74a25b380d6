// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The counter beyond one day: the week, month, year and all-time totals are the sums of the
// days as each was counted, a day is tallied again only when games came to it, the launch list
// tells each session from the machine's own board, and the counter's calendar, totals page and
// launch list show them.

#include "history/counter_tally.h"
#include "history/day_summary.h"
#include "history/launch_list.h"
#include "history/period_totals.h"
#include "history/store.h"
#include "tests/history/zone_scope.h"
#include "view/counter/counter_window.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCharFormat>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace marovel::view {
namespace {

using history::GameSet;
using history::HistoryStore;
using history::LocalDate;
using history::PendingGame;

constexpr std::int64_t kHour = 3'600'000;
// 2026-12-13T00:00 in Tokyo, a Sunday.
constexpr std::int64_t kDay13 = 1'797'087'600'000;
constexpr std::int64_t kDay = 24 * kHour;

// Games of one launch from a line of letters: '.' a plain game, 'K' 'N' a kakuhen or normal
// jackpot, ',' a plain game in kakuhen mode; '*' before a letter: played fast. The board runs
// on as the machine counts it.
class Launch {
  public:
    Launch(HistoryStore& store, std::int64_t startMs)
        : store_(store), id_(store.beginLaunch(startMs, "marovel", "")) {}
    void play(std::string_view games, std::int64_t firstEndMs, std::int64_t everyMs = 6000) {
        std::vector<PendingGame> batch;
        bool fast = false;
        for (char c : games) {
            if (c == '*') {
                fast = true;
                continue;
            }
            GameRecord g;
            g.game = ++n_;
            g.kakuhen = c == ',';
            g.jackpot = c == 'K'   ? JackpotKind::Kakuhen
                        : c == 'N' ? JackpotKind::Normal
                                   : JackpotKind::None;
            if (g.jackpot == JackpotKind::Kakuhen) ++board_.kakuhenJackpots;
            if (g.jackpot == JackpotKind::Normal) ++board_.normalJackpots;
            board_.points += (g.kakuhen ? 0 : -11) + (g.jackpot != JackpotKind::None ? 370 : 0);
            board_.games = n_;
            g.board = board_;
            g.pace.watched = !fast;
            fast = false;
            batch.push_back({firstEndMs, g});
            firstEndMs += everyMs;
        }
        store_.append(id_, batch);
    }
    std::int64_t id() const { return id_; }

  private:
    HistoryStore& store_;
    std::int64_t id_;
    std::int64_t n_ = 0;
    Board board_;
};

class CounterTotals : public ::testing::Test {
  protected:
    CounterTotals() : zone_("Asia/Tokyo") {
        HistoryStore store(path(), history::OnBadFile::Refuse);
        // Launch one: the 1st of December and the 12th; launch two: the 13th, in two stretches.
        Launch one(store, kDay13 - 12 * kDay - 2 * kHour);
        one.play("..K*,N", kDay13 - 12 * kDay + 10 * kHour);
        one.play("...N", kDay13 - kDay + 10 * kHour);
        Launch two(store, kDay13 + 9 * kHour);
        two.play("....K,,,N..", kDay13 + 10 * kHour);
        two.play("*.*.*N", kDay13 + 12 * kHour);
        launches_ = {one.id(), two.id()};
    }
    std::string path() const {
        return dir_.filePath(QStringLiteral("history.sqlite")).toStdString();
    }

    QTemporaryDir dir_;
    history::testing::ZoneScope zone_;
    std::vector<std::int64_t> launches_;
    std::int64_t now_ = kDay13 + 20 * kHour;
};

TEST(Spans, weeksRunFromMondayMonthsAndYearsAreTheCalendars) {
    struct Case {
        LocalDate day, weekFirst, weekLast, monthLast;
    };
    for (const Case& c : std::vector<Case>{
             {{2026, 12, 13}, {2026, 12, 7}, {2026, 12, 13}, {2026, 12, 31}},  // a Sunday
             {{2026, 12, 14}, {2026, 12, 14}, {2026, 12, 20}, {2026, 12, 31}}, // a Monday
             {{2027, 1, 1}, {2026, 12, 28}, {2027, 1, 3}, {2027, 1, 31}},      // over a new year
             {{2024, 2, 10}, {2024, 2, 5}, {2024, 2, 11}, {2024, 2, 29}},      // a leap year
         }) {
        SCOPED_TRACE(history::formatDate(c.day));
        EXPECT_EQ(history::weekOf(c.day).first, c.weekFirst);
        EXPECT_EQ(history::weekOf(c.day).last, c.weekLast);
        EXPECT_EQ(history::monthOf(c.day).first, (LocalDate{c.day.year, c.day.month, 1}));
        EXPECT_EQ(history::monthOf(c.day).last, c.monthLast);
        EXPECT_EQ(history::yearOf(c.day).first, (LocalDate{c.day.year, 1, 1}));
        EXPECT_EQ(history::yearOf(c.day).last, (LocalDate{c.day.year, 12, 31}));
    }
}

TEST_F(CounterTotals, aStretchOfDaysIsTheSumOfItsDaysAsEachWasCounted) {
    auto db = history::openForReading(path());
    history::TotalsBook book;
    const LocalDate today{2026, 12, 13};
    ASSERT_TRUE(book.update(*db, today));
    EXPECT_EQ(book.days(), (std::vector<LocalDate>{{2026, 12, 1}, {2026, 12, 12}, {2026, 12, 13}}));

    // Each day's figures, from its own tally.
    const auto dayOf = [&](const LocalDate& d, GameSet set) {
        return history::tallyDay(*db, history::dayRange(d)).of(set).figures();
    };
    for (const GameSet set : {GameSet::All, GameSet::Watched}) {
        history::Totals expected;
        for (const LocalDate& d : book.days())
            expected.add(dayOf(d, set));
        EXPECT_EQ(book.allTime(set), expected);
        EXPECT_EQ(book.over({2026, 12, 1}, {2026, 12, 31}, set), expected);
    }
    // Worked by hand. The week of the 13th (the 7th to the 13th): the 12th and the 13th.
    const auto week = history::weekOf(today);
    const history::Totals w = book.over(week.first, week.last, GameSet::All);
    EXPECT_EQ(w.days, 2);
    EXPECT_EQ(w.games, 4 + 11 + 3);
    EXPECT_EQ(w.jackpots, 1 + 2 + 1);
    EXPECT_EQ(w.kakuhenJackpots, 1);
    EXPECT_EQ(w.normalJackpots, 3);
    // The 12th: 3 plain games and a normal jackpot. The 13th: 4 plain games, a kakuhen jackpot
    // (-11 + 370), 3 free games in kakuhen mode, a normal jackpot (-11 + 370), 2 plain games;
    // then 2 plain games and a normal jackpot.
    EXPECT_EQ(w.points, (-44 + 370) + (-11 * 4 + 359 + 0 + 0 + 0 + 359 - 22) + (-33 + 370));
    EXPECT_EQ(w.longestDrySpell, 5); // the 13th's first jackpot, at its 5th game
    // Watched: the 13th's last three games were played fast.
    const history::Totals seen = book.over(week.first, week.last, GameSet::Watched);
    EXPECT_EQ(seen.games, 4 + 11);
    EXPECT_EQ(seen.jackpots, 1 + 2);
    EXPECT_EQ(seen.points, (-44 + 370) + (-11 * 4 + 359 + 359 - 22));
    // The year and all time hold the 1st of December too.
    EXPECT_EQ(book.over({2026, 1, 1}, {2026, 12, 31}, GameSet::All).games, 5 + 4 + 14);
    EXPECT_EQ(book.over({2026, 12, 2}, {2026, 12, 11}, GameSet::All).days, 0);
}

TEST_F(CounterTotals, aDayIsTalliedAgainOnlyWhenGamesCameToIt) {
    history::TotalsBook book;
    const LocalDate today{2026, 12, 13};
    {
        auto db = history::openForReading(path());
        ASSERT_TRUE(book.update(*db, today));
        EXPECT_EQ(book.lastTallied(), 3);
        ASSERT_TRUE(book.update(*db, today));
        EXPECT_EQ(book.lastTallied(), 1) << "only today, which grows while it is played";
    }
    {
        // Another window's games, stored late, on the 1st.
        HistoryStore store(path(), history::OnBadFile::Refuse);
        Launch late(store, kDay13 - 12 * kDay);
        late.play("..N", kDay13 - 12 * kDay + 20 * kHour);
    }
    auto db = history::openForReading(path());
    ASSERT_TRUE(book.update(*db, today));
    EXPECT_EQ(book.lastTallied(), 2);
    EXPECT_EQ(book.over({2026, 12, 1}, {2026, 12, 1}, GameSet::All).games, 5 + 3);
}

// The book kept beside the history: a later launch tallies only today; a damaged file, or the
// book of another history at the same path, is as none; a file that is not a book is never
// written over.
TEST_F(CounterTotals, theBookOfTheDaysIsKeptForTheNextLaunch) {
    const LocalDate today{2026, 12, 13};
    const std::string file = history::totalsBookFile(path());
    EXPECT_TRUE(QString::fromStdString(file).endsWith(QStringLiteral("history.counter-days.json")));
    history::Totals all;
    {
        auto db = history::openForReading(path());
        history::TotalsBook book;
        ASSERT_TRUE(book.update(*db, today));
        all = book.allTime(GameSet::All);
        ASSERT_TRUE(book.save(file));
    }
    const auto later = [&] {
        auto db = history::openForReading(path());
        history::TotalsBook book;
        book.load(file);
        EXPECT_TRUE(book.update(*db, today));
        EXPECT_EQ(book.allTime(GameSet::All), all);
        return book.lastTallied();
    };
    EXPECT_EQ(later(), 1);
    {
        std::fstream damaged(file, std::ios::in | std::ios::out | std::ios::binary);
        damaged.seekp(40);
        damaged << "]]]";
    }
    EXPECT_EQ(later(), 3);
    // Edited by hand where it still reads: a day's games changed.
    {
        auto db = history::openForReading(path());
        history::TotalsBook book;
        ASSERT_TRUE(book.update(*db, today));
        ASSERT_TRUE(book.save(file));
    }
    {
        std::ifstream in(file, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        const auto at = text.find("[5,");
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, 3, "[6,");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    EXPECT_EQ(later(), 3);
    // Another history at the path: its first launch differs.
    {
        auto db = history::openForReading(path());
        history::TotalsBook book;
        ASSERT_TRUE(book.update(*db, today));
        ASSERT_TRUE(book.save(file));
    }
    std::filesystem::remove(path());
    {
        HistoryStore store(path(), history::OnBadFile::Refuse);
        Launch other(store, kDay13 - 12 * kDay - 3 * kHour);
        other.play("...", kDay13 - 12 * kDay + 10 * kHour);
    }
    auto db = history::openForReading(path());
    history::TotalsBook book;
    book.load(file);
    ASSERT_TRUE(book.update(*db, today));
    EXPECT_EQ(book.allTime(GameSet::All).games, 3);
    // A CSV the user exported under the book's name stays as it is.
    {
        std::ofstream csv(file, std::ios::binary | std::ios::trunc);
        csv << "id,launch\n";
    }
    EXPECT_FALSE(book.save(file));
    std::ifstream csv(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(csv), {}), "id,launch\n");
}

// A day folded to keep the history within its budget keeps its watched games' figures beside all
// games'; a summary written before they were kept apart leaves them out of the watched totals.
TEST_F(CounterTotals, aFoldedDayKeepsItsWatchedFigures) {
    const LocalDate first{2026, 12, 1};
    history::DayTally before;
    {
        auto db = history::openForReading(path());
        before = history::tallyDay(*db, history::dayRange(first));
    }
    ASSERT_EQ(before.of(GameSet::Watched).figures().games, 4);
    {
        HistoryStore store(path(), history::OnBadFile::Refuse);
        ASSERT_EQ(history::foldOldestDay(store, {2026, 12, 13}), first);
    }
    auto db = history::openForReading(path());
    const auto folded = history::foldedDay(*db, first);
    ASSERT_TRUE(folded);
    ASSERT_TRUE(folded->watched);
    history::DayFigures watched = before.of(GameSet::Watched).figures();
    watched.jackpotList.assign(before.of(GameSet::Watched).jackpots().begin(),
                               before.of(GameSet::Watched).jackpots().end());
    watched.folded = true;
    EXPECT_EQ(folded->watched->figures, watched);
    history::TotalsBook book;
    ASSERT_TRUE(book.update(*db, {2026, 12, 13}));
    EXPECT_EQ(book.over(first, first, GameSet::Watched).games, 4);
    EXPECT_EQ(book.over(first, first, GameSet::All).games, 5);

    // The counter shows the folded day's watched games too.
    DataCounter counter(QString::fromStdString(path()), [] { return kDay13 + 20 * kHour; });
    counter.setWatchedOnly(true);
    counter.showDate(first);
    counter.settle();
    EXPECT_EQ(counter.figures().games, 4);
    EXPECT_TRUE(counter.figures().folded);

    // As an earlier build folded it: no watched figures.
    {
        history::Connection rw(path(), history::Connection::Mode::ReadWrite);
        rw.exec("UPDATE day_summaries SET figures = json_remove(figures, '$.watched')");
    }
    auto again = history::openForReading(path());
    history::TotalsBook older;
    ASSERT_TRUE(older.update(*again, {2026, 12, 13}));
    const history::Totals w = older.over(first, first, GameSet::Watched);
    EXPECT_EQ(w.games, 0);
    EXPECT_EQ(w.daysUnknown, 1);
}

TEST_F(CounterTotals, theLaunchListTellsEachSessionAsItsBoardCountedIt) {
    auto db = history::openForReading(path());
    const auto launches = history::launchList(*db);
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].id, launches_[0]);
    EXPECT_EQ(launches[0].startedAtMs, kDay13 - 12 * kDay - 2 * kHour);
    EXPECT_EQ(launches[0].lastEndedAtMs, kDay13 - kDay + 10 * kHour + 3 * 6000);
    EXPECT_EQ(launches[0].games, 9);
    EXPECT_EQ(launches[0].jackpots, 3);
    EXPECT_EQ(launches[1].games, 14);
    EXPECT_EQ(launches[1].jackpots, 3);
    // Both launches began in this history: together they are all time.
    history::TotalsBook book;
    ASSERT_TRUE(book.update(*db, {2026, 12, 13}));
    const history::Totals all = book.allTime(GameSet::All);
    EXPECT_EQ(launches[0].games + launches[1].games, all.games);
    EXPECT_EQ(launches[0].jackpots + launches[1].jackpots, all.jackpots);
    EXPECT_EQ(launches[0].points + launches[1].points, all.points);
    // A launch's slump: its games in order, its points from 0 at its start.
    const history::GameSetTally one = history::launchTally(*db, launches_[0]);
    EXPECT_EQ(one.figures().games, 9);
    EXPECT_EQ(one.figures().points, launches[0].points);
    EXPECT_EQ(one.figures().jackpots, 3);
    EXPECT_EQ(one.slump().back().last, launches[0].points);
}

TEST_F(CounterTotals, theCounterMarksItsDaysShowsTotalsAndOpensALaunchsGraph) {
    DataCounter counter(QString::fromStdString(path()), [this] { return now_; });
    counter.refresh();
    QSignalSpy totals(&counter, &DataCounter::totalsShown);
    counter.showPage(DataCounter::Page::Totals);
    ASSERT_TRUE(totals.wait(10'000));
    // The days with games are marked in the calendar, and no other.
    const QCalendarWidget* calendar = counter.findChild<QDateEdit*>()->calendarWidget();
    for (int day = 1; day <= 31; ++day) {
        const bool marked = day == 1 || day == 12 || day == 13;
        EXPECT_EQ(calendar->dateTextFormat(QDate(2026, 12, day)).fontWeight() == QFont::Bold,
                  marked)
            << day;
    }
    // The totals page: all time's games, and the watched ones after the switch.
    QTableWidget* table = counter.totalsTable();
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("23"));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("18"));
    counter.setWatchedOnly(true);
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("15"));
    counter.setWatchedOnly(false);

    // Games played today while the page is shown come to its totals.
    {
        HistoryStore store(path(), history::OnBadFile::Refuse);
        Launch three(store, kDay13 + 19 * kHour);
        three.play("..N", kDay13 + 19 * kHour + 60'000);
    }
    now_ += 10'000;
    QSignalSpy again(&counter, &DataCounter::totalsShown);
    counter.refresh();
    ASSERT_TRUE(again.wait(10'000));
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("26"));

    // A day further back than the tabs, chosen in the calendar, gets a tab of its own.
    counter.showDate({2026, 12, 1});
    counter.settle();
    EXPECT_EQ(counter.shownDate(), (LocalDate{2026, 12, 1}));
    EXPECT_EQ(counter.figures().games, 5);
    QTabBar* tabs = nullptr; // the day tabs, not the pages'
    for (auto* t : counter.findChildren<QTabBar*>())
        if (t->count() > 3) tabs = t;
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->count(), DataCounter::kDays + 1);
    EXPECT_EQ(tabs->currentIndex(), DataCounter::kDays);
    EXPECT_EQ(tabs->tabText(DataCounter::kDays), QStringLiteral("2026-12-01"));
    // Away to today and back by the tab.
    tabs->setCurrentIndex(0);
    counter.settle();
    EXPECT_EQ(counter.shownDate(), (LocalDate{2026, 12, 13}));
    tabs->setCurrentIndex(DataCounter::kDays);
    counter.settle();
    EXPECT_EQ(counter.shownDate(), (LocalDate{2026, 12, 1}));

    // The launch list, newest first; a double-click opens the launch's graph.
    QSignalSpy launches(&counter, &DataCounter::launchesShown);
    counter.showPage(DataCounter::Page::Launches);
    ASSERT_TRUE(launches.wait(10'000));
    ASSERT_EQ(counter.launchTable()->rowCount(), 3);
    EXPECT_EQ(counter.launchTable()->item(0, 2)->text(), QStringLiteral("3"));
    EXPECT_EQ(counter.launchTable()->item(1, 2)->text(), QStringLiteral("14"));
    QSignalSpy graph(&counter, &DataCounter::launchShown);
    counter.openLaunch(2);
    ASSERT_TRUE(graph.wait(10'000));
    ASSERT_NE(counter.launchGraph(), nullptr);
    EXPECT_EQ(counter.launchGraph()->figures.games, 9);
    EXPECT_TRUE(counter.launchGraph()->launch);
}

} // namespace
} // namespace marovel::view
