// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The data counter shows one machine at a time: on a history where two machines played on the
// same days, the counter of each machine shows the day, the jackpot list, the slump, the
// calendar, the totals and the launches of a history holding that machine's games alone; it
// names the machine shown and offers the others; the band of chance only where its law is the
// machine's.

#include "history/store.h"
#include "rules/chance_band.h"
#include "rules/machine_file.h"
#include "tests/history/zone_scope.h"
#include "tests/support/scratch_dir.h"
#include "view/counter/counter_text.h"
#include "view/counter/counter_window.h"
#include "view/counter/counter_worker.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextCharFormat>
#include <algorithm>
#include <gtest/gtest.h>

namespace marovel::view {
namespace {

using history::HistoryStore;
using history::PendingGame;

constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kDay = 24 * kHour;
// 2026-12-13T00:00 UTC.
constexpr std::int64_t kDay13 = 1'797'120'000'000;
constexpr std::int64_t kNow = kDay13 + 20 * kHour;

MachineFile otherMachine() {
    Rules rich = kMarovel;
    rich.payout = 450;
    return machineOf("Marovel 450", rich,
                     {"大当たり確率 1/58.14 ＆ 1/7.41", "確率変動割合 48.6/100", "ポイント 450"});
}

// A launch's games from a line of letters: '.' a plain game, 'K' 'N' a kakuhen or normal
// jackpot, ',' a plain game in kakuhen mode, each `everyMs` after the one before.
void play(HistoryStore& store, bool builtIn, std::string_view games, std::int64_t firstEndMs,
          std::int64_t everyMs) {
    if (builtIn)
        playMachine(builtInMachine());
    else
        playMachine(otherMachine());
    const std::int64_t launch = store.beginLaunch(firstEndMs - 60'000, "marovel", "");
    playMachine(builtInMachine());
    std::vector<PendingGame> batch;
    Board board;
    std::int64_t n = 0;
    for (const char c : games) {
        GameRecord g;
        g.game = ++n;
        g.kakuhen = c == ',';
        g.jackpot = c == 'K'   ? JackpotKind::Kakuhen
                    : c == 'N' ? JackpotKind::Normal
                               : JackpotKind::None;
        board.points += (g.kakuhen ? 0 : -11) + (g.jackpot != JackpotKind::None ? 370 : 0);
        board.games = n;
        g.board = board;
        g.pace.watched = true;
        batch.push_back({firstEndMs, g});
        firstEndMs += everyMs;
    }
    store.append(launch, batch);
}

enum class Holds { Both, BuiltInOnly, OtherOnly };

// The two machines' launches on the 12th and the 13th, their games interleaved.
void fill(const std::string& path, Holds holds) {
    HistoryStore store(path, history::OnBadFile::Refuse);
    const bool builtIn = holds != Holds::OtherOnly, other = holds != Holds::BuiltInOnly;
    if (builtIn) play(store, true, "..K,,,N....K.", kDay13 - kDay + 9 * kHour, 60'000);
    if (other) play(store, false, ".N..K,N,,.....N", kDay13 - kDay + 9 * kHour + 30'000, 50'000);
    if (builtIn) play(store, true, "...N..K,,,", kDay13 + 10 * kHour, 40'000);
    if (other) play(store, false, "K,,.N...", kDay13 + 10 * kHour + 10'000, 45'000);
    // The other machine alone on the 1st.
    if (other) play(store, false, "..N...", kDay13 - 12 * kDay + 9 * kHour, 60'000);
}

// What the counter shows of one machine, page by page.
struct Shown {
    history::DayFigures today, yesterday;
    std::vector<history::DayJackpot> jackpots;
    std::vector<history::SlumpBucket> slump;
    std::vector<QString> totals, launches;
    std::vector<int> markedDays;
    bool operator==(const Shown&) const = default;
};

std::vector<QString> cells(const QTableWidget* table) {
    std::vector<QString> out;
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            out.push_back(table->item(r, c) ? table->item(r, c)->text() : QString());
    return out;
}

Shown shownOf(DataCounter& counter) {
    Shown s;
    counter.showDay(1);
    counter.settle();
    s.yesterday = counter.figures();
    counter.showDay(0);
    counter.settle();
    s.today = counter.figures();
    s.jackpots.assign(counter.jackpots().begin(), counter.jackpots().end());
    s.slump = counter.day().slump;
    QSignalSpy totals(&counter, &DataCounter::totalsShown);
    counter.showPage(DataCounter::Page::Totals);
    EXPECT_TRUE(totals.wait(10'000));
    s.totals = cells(counter.totalsTable());
    const QCalendarWidget* calendar = counter.findChild<QDateEdit*>()->calendarWidget();
    for (int day = 1; day <= 31; ++day)
        if (calendar->dateTextFormat(QDate(2026, 12, day)).fontWeight() == QFont::Bold)
            s.markedDays.push_back(day);
    QSignalSpy launches(&counter, &DataCounter::launchesShown);
    counter.showPage(DataCounter::Page::Launches);
    EXPECT_TRUE(launches.wait(10'000));
    s.launches = cells(counter.launchTable());
    counter.showPage(DataCounter::Page::Day);
    return s;
}

class CounterMachines : public ::testing::Test {
  protected:
    std::string path(const char* name) const { return dir_.file(name); }

    history::testing::ZoneScope zone_{"UTC"};
    testing::ScratchDir dir_;
    const std::string other_ = otherMachine().hash;
};

TEST_F(CounterMachines, eachMachinesCounterShowsWhatAHistoryOfItsGamesAloneShows) {
    fill(path("both.sqlite"), Holds::Both);
    fill(path("builtin.sqlite"), Holds::BuiltInOnly);
    fill(path("other.sqlite"), Holds::OtherOnly);
    const auto clock = [] { return kNow; };
    DataCounter mixed(QString::fromStdString(path("both.sqlite")), clock);
    mixed.show();
    mixed.refresh();
    const Shown builtIn = shownOf(mixed);
    EXPECT_EQ(mixed.machine(), "");
    // The chooser names the machine shown, and holds the other.
    QComboBox* chooser = mixed.machineChooser();
    ASSERT_EQ(chooser->count(), 2);
    EXPECT_EQ(chooser->currentText(), QStringLiteral("Marovel"));
    EXPECT_EQ(chooser->itemText(1), QStringLiteral("Marovel 450"));
    mixed.showMachine(other_);
    mixed.settle();
    EXPECT_EQ(chooser->currentText(), QStringLiteral("Marovel 450"));
    const Shown other = shownOf(mixed);

    DataCounter ownBuiltIn(QString::fromStdString(path("builtin.sqlite")), clock);
    ownBuiltIn.show();
    ownBuiltIn.refresh();
    EXPECT_EQ(builtIn, shownOf(ownBuiltIn));
    DataCounter ownOther(QString::fromStdString(path("other.sqlite")), clock);
    ownOther.show();
    ownOther.showMachine(other_);
    ownOther.settle();
    EXPECT_EQ(other, shownOf(ownOther));

    // Both machines played on both days, and their figures differ: neither is the other's.
    EXPECT_EQ(builtIn.today.games, 10);
    EXPECT_EQ(other.today.games, 8);
    EXPECT_EQ(builtIn.yesterday.games, 13);
    EXPECT_EQ(other.yesterday.games, 15);
    EXPECT_EQ(builtIn.markedDays, (std::vector<int>{12, 13}));
    EXPECT_EQ(other.markedDays, (std::vector<int>{1, 12, 13}));
}

TEST_F(CounterMachines, theCounterOfAWindowPlayingAMachineFileShowsThatMachineAtFirst) {
    fill(path("both.sqlite"), Holds::Both);
    playMachine(otherMachine());
    DataCounter counter(QString::fromStdString(path("both.sqlite")), [] { return kNow; });
    playMachine(builtInMachine());
    counter.show();
    counter.refresh();
    EXPECT_EQ(counter.machine(), other_);
    EXPECT_EQ(counter.figures().games, 8);
    EXPECT_EQ(counter.machineChooser()->currentText(), QStringLiteral("Marovel 450"));
}

TEST_F(CounterMachines, aMachineAnotherWindowPlayedSinceIsOfferedWhenTheCounterOpensAgain) {
    fill(path("builtin.sqlite"), Holds::BuiltInOnly);
    DataCounter counter(QString::fromStdString(path("builtin.sqlite")), [] { return kNow; });
    {
        QSignalSpy totals(&counter, &DataCounter::totalsShown);
        counter.show();
        ASSERT_TRUE(totals.wait(10'000));
    }
    EXPECT_EQ(counter.machineChooser()->count(), 1);
    counter.hide();
    {
        HistoryStore store(path("builtin.sqlite"), history::OnBadFile::Refuse);
        play(store, false, "..N", kDay13 + 19 * kHour, 60'000);
    }
    QSignalSpy totals(&counter, &DataCounter::totalsShown);
    counter.show();
    ASSERT_TRUE(totals.wait(10'000));
    ASSERT_EQ(counter.machineChooser()->count(), 2);
    EXPECT_EQ(counter.machineChooser()->itemText(1), QStringLiteral("Marovel 450"));
    EXPECT_EQ(counter.machineChooser()->currentText(), QStringLiteral("Marovel"));
}

// A long machine name (a hand-edited history keeps any) is offered whole in the chooser's list,
// and the counter still fits a screen of 1024 by 600.
TEST_F(CounterMachines, aLongMachineNameLeavesTheCounterNarrowEnoughForASmallScreen) {
    fill(path("both.sqlite"), Holds::Both);
    const std::string longName(300, 'M');
    {
        history::Connection db(path("both.sqlite"), history::Connection::Mode::ReadWrite);
        history::Statement s(db, "UPDATE launches SET machine_name = ? WHERE machine_hash = ?");
        s.bind(1, longName);
        s.bind(2, other_);
        s.step();
    }
    DataCounter counter(QString::fromStdString(path("both.sqlite")), [] { return kNow; });
    QSignalSpy totals(&counter, &DataCounter::totalsShown);
    counter.show();
    ASSERT_TRUE(totals.wait(10'000));
    ASSERT_EQ(counter.machineChooser()->count(), 2);
    EXPECT_EQ(counter.machineChooser()->itemText(1), QString::fromStdString(longName));
    EXPECT_LE(counter.minimumSizeHint().width(), 1024);
    EXPECT_LE(counter.minimumWidth(), 1024);
}

TEST_F(CounterMachines, theBandOfChanceIsDrawnOnlyWhereItsLawIsTheMachineShowns) {
    fill(path("both.sqlite"), Holds::Both);
    DataCounter counter(QString::fromStdString(path("both.sqlite")), [] { return kNow; });
    counter.show();
    counter.refresh();
    EXPECT_EQ(counter.day().chance.games, counter.figures().games);
    EXPECT_FALSE(counter.day().chance.steps.empty());
    counter.showMachine(other_);
    counter.settle();
    ASSERT_EQ(counter.figures().games, 8);
    EXPECT_TRUE(counter.day().chance.steps.empty());
    // Nor the true odds of the machine played, beside another machine's odds seen.
    for (const bool played : {true, false}) {
        const auto rows = CounterText::figureRows(counter.figures(), false, played);
        const bool saysTrue = std::any_of(rows.begin(), rows.end(), [](const auto& r) {
            return r.kind == CounterText::RowKind::Rate && r.value.contains(QStringLiteral("true"));
        });
        EXPECT_EQ(saysTrue, played);
    }
}

// A machine file's day gets its band from that machine's own law, when the window plays it.
TEST_F(CounterMachines, theBandOfAMachineFilesDayIsItsOwnLaw) {
    fill(path("both.sqlite"), Holds::Both);
    playMachine(otherMachine());
    DataCounter counter(QString::fromStdString(path("both.sqlite")), [] { return kNow; });
    counter.show();
    counter.refresh();
    ASSERT_EQ(counter.machine(), other_);
    ASSERT_EQ(counter.figures().games, 8);
    const ChanceBand own = chanceBand(otherMachine().rules, 8);
    ASSERT_FALSE(counter.day().chance.steps.empty());
    EXPECT_EQ(counter.day().chance.steps.back().band.high(), own.high());
    EXPECT_NE(own.high(), chanceBand(builtInMachine().rules, 8).high());
    playMachine(builtInMachine());
}

// Two machines of one name (a machine file edited between launches keeps its name and takes
// another hash; two files may bear one name, or the built-in machine's) are two entries of the
// chooser that can be told apart; a name of its own stays as it is.
TEST(MachineChooserNames, aNameTwoMachinesShareIsFollowedByEachOnesHash) {
    const std::string builtIn = builtInMachine().name;
    struct Case {
        std::vector<history::MachinePlayed> machines;
        QStringList names;
    };
    const Case cases[] = {
        {{{"", ""}, {"aaaa", "Marovel 450"}}, {QString::fromStdString(builtIn), "Marovel 450"}},
        {{{"aaaa", "Marovel 450"}, {"bbbb", "Marovel 450"}, {"cccc", "Sweet 99"}},
         {"Marovel 450 (aaaa)", "Marovel 450 (bbbb)", "Sweet 99"}},
        {{{"", ""}, {"dddd", builtIn}},
         {QString::fromStdString(builtIn), QString::fromStdString(builtIn) + " (dddd)"}},
        // A launch that lost its name is named by its hash already.
        {{{"eeee", ""}, {"ffff", "eeee"}}, {"eeee", "eeee (ffff)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(machineNames(c.machines), c.names) << c.names.join(u'|').toStdString();
}

} // namespace
} // namespace marovel::view
