// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The counter's reader: its figures grown game by game agree with the day read whole and
// counted the plain way (every figure, with games of two windows stored out of their end
// order), its slump stays a few hundred buckets on a busy day, and neither the window's first
// frame nor the GUI thread ever waits for it.

#include "history/counter_tally.h"
#include "history/day_figures.h"
#include "history/store.h"
#include "machine/scripted_source.h"
#include "rules/chance_band.h"
#include "tests/history/zone_scope.h"
#include "view/counter/counter_window.h"
#include "view/machine_window.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace marovel::view {
namespace {

using history::HistoryStore;
using history::PendingGame;

// 2026-12-13T00:00 in Tokyo.
constexpr std::int64_t kDay13 = 1'797'087'600'000;
constexpr std::int64_t kHour = 3'600'000;

// `n` games of a machine whose jackpots come at random (seeded), kakuhen as the board says.
std::vector<PendingGame> randomGames(std::int64_t n, std::int64_t firstEnd, std::int64_t every,
                                     std::uint32_t seed, std::int64_t& points,
                                     std::int64_t& number) {
    std::mt19937 rng(seed);
    std::vector<PendingGame> out;
    bool kakuhen = false;
    for (std::int64_t i = 0; i < n; ++i) {
        GameRecord g;
        g.game = ++number;
        g.kakuhen = kakuhen;
        const double odds = kakuhen ? 8.0 / 63 : 25.0 / 1512;
        if (std::uniform_real_distribution<>(0, 1)(rng) < odds) {
            const int kind = static_cast<int>(rng() % 70);
            g.jackpot = kind < 34   ? JackpotKind::Kakuhen
                        : kind < 41 ? JackpotKind::Relottery
                                    : JackpotKind::Normal;
            kakuhen = g.jackpot != JackpotKind::Normal;
        }
        points += (g.kakuhen ? 0 : -11) + (g.jackpot != JackpotKind::None ? 370 : 0);
        g.board.points = points;
        g.board.games = number;
        out.push_back({firstEnd + i * every, g});
    }
    return out;
}

class CounterReaderTest : public ::testing::Test {
  protected:
    CounterReaderTest() : zone_("Asia/Tokyo") {}
    std::string path() const {
        return dir_.filePath(QStringLiteral("history.sqlite")).toStdString();
    }
    QTemporaryDir dir_;
    history::testing::ZoneScope zone_;
};

// Two windows on one history: the second's games end between the first's but are stored after
// them, one batch of them after the tally has grown past their end times.
TEST_F(CounterReaderTest, TheTallyGrownGameByGameIsTheDayCountedWhole) {
    HistoryStore store(path(), history::OnBadFile::Refuse);
    const auto one = store.beginLaunch(kDay13 - kHour, "marovel", "");
    const auto two = store.beginLaunch(kDay13 - kHour, "marovel", "");
    std::int64_t p1 = 0, n1 = 0, p2 = 0, n2 = 0;
    // Yesterday's games of the first window count from their own board, not from zero.
    store.append(one, randomGames(50, kDay13 - 60'000, 1000, 1, p1, n1));
    store.append(one, randomGames(4000, kDay13 + kHour, 5000, 2, p1, n1));

    const auto range = history::dayRange(history::localDateOf(kDay13 + kHour));
    auto db = history::openForReading(path());
    history::DayTally tally = history::tallyDay(*db, range);
    store.append(two, randomGames(3000, kDay13 + kHour + 2500, 5000, 3, p2, n2));
    EXPECT_TRUE(history::tallyNew(*db, tally)) << "the late games are taken in";
    store.append(one, randomGames(500, kDay13 + 8 * kHour, 5000, 4, p1, n1));
    EXPECT_TRUE(history::tallyNew(*db, tally));
    EXPECT_FALSE(history::tallyNew(*db, tally)) << "nothing new, nothing changes";

    // Grown a second at a time, as read whole at once.
    const history::DayTally again = history::tallyDay(*db, range);
    history::DayFigures whole = again.figures();
    whole.jackpotList.assign(again.jackpots().begin(), again.jackpots().end());
    history::DayFigures grown = tally.figures();
    grown.jackpotList.assign(tally.jackpots().begin(), tally.jackpots().end());
    EXPECT_EQ(grown, whole);
    EXPECT_EQ(tally.slump(), again.slump());
    EXPECT_EQ(whole.games, 7500);

    // The points after each game of the day, from zero at midnight, for the buckets below.
    std::vector<std::int64_t> slump;
    {
        history::Statement s(*db, "SELECT id, launch, ended_at, board_points FROM games WHERE "
                                  "ended_at >= ? AND ended_at < ? ORDER BY ended_at, id");
        s.bind(1, range.fromMs);
        s.bind(2, range.toMs);
        std::map<std::int64_t, std::int64_t> last;
        std::int64_t points = 0;
        while (s.step()) {
            const auto [it, fresh] = last.try_emplace(s.integer(1), 0);
            if (fresh) it->second = history::pointsBefore(*db, s.integer(1), s.integer(0));
            points += s.integer(3) - it->second;
            it->second = s.integer(3);
            slump.push_back(points);
        }
    }
    ASSERT_EQ(slump.size(), 7500u);
    // Each bucket holds the lowest and highest points of its games, and its last.
    const auto& buckets = tally.slump();
    ASSERT_FALSE(buckets.empty());
    EXPECT_LE(buckets.size(), 2 * history::kSlumpBuckets);
    EXPECT_EQ(buckets.back().lastGame, whole.games);
    std::int64_t first = 1;
    for (const history::SlumpBucket& b : buckets) {
        const auto from = slump.begin() + (first - 1), to = slump.begin() + b.lastGame;
        EXPECT_EQ(b.low, *std::min_element(from, to));
        EXPECT_EQ(b.high, *std::max_element(from, to));
        EXPECT_EQ(b.last, *(to - 1));
        first = b.lastGame + 1;
    }
}

TEST_F(CounterReaderTest, ABusyDayKeepsAFewHundredBucketsAndAFewNumbersAJackpot) {
    {
        HistoryStore store(path(), history::OnBadFile::Refuse);
        const auto launch = store.beginLaunch(kDay13, "marovel-sim", "1");
        std::int64_t points = 0, number = 0;
        for (int batch = 0; batch < 10; ++batch)
            store.append(launch,
                         randomGames(20'000, kDay13 + kHour + batch * 20'000LL * 100, 100,
                                     static_cast<std::uint32_t>(10 + batch), points, number));
    }
    auto db = history::openForReading(path());
    const auto tally =
        history::tallyDay(*db, history::dayRange(history::localDateOf(kDay13 + kHour)));
    EXPECT_EQ(tally.figures().games, 200'000);
    EXPECT_GT(tally.slump().size(), history::kSlumpBuckets);
    EXPECT_LE(tally.slump().size(), 2 * history::kSlumpBuckets);
    EXPECT_TRUE(tally.figures().jackpotList.empty()) << "the figures carry no list";
    // The list keeps the newest jackpots only; the counts cover them all.
    EXPECT_EQ(static_cast<std::int64_t>(tally.jackpots().size()),
              std::min<std::int64_t>(tally.figures().jackpots, history::kKeptJackpots));
    EXPECT_EQ(tally.jackpotsDropped() + static_cast<std::int64_t>(tally.jackpots().size()),
              tally.figures().jackpots);
    EXPECT_EQ(tally.jackpots().back().dayGame <= 200'000, true);
    // One mark a bucket at most.
    EXPECT_LE(tally.marks().size(), tally.slump().size());
}

// The counter opens on a day whose reading is held back: the machine window paints its first
// frame all the same, and the read runs on the reader's thread, never on the GUI thread.
TEST_F(CounterReaderTest, TheFirstFrameNeverWaitsForTheCounter) {
    {
        HistoryStore store(path(), history::OnBadFile::Refuse);
        const auto launch = store.beginLaunch(kDay13, "marovel", "");
        std::int64_t points = 0, number = 0;
        store.append(launch, randomGames(20'000, kDay13 + kHour, 1000, 7, points, number));
    }
    QSemaphore release;
    std::atomic<bool> onGuiThread{false};
    std::atomic<int> reads{0};
    DataCounter counter(QString::fromStdString(path()), [] { return kDay13 + 20 * kHour; });
    counter.reader().setBeforeRead([&] {
        onGuiThread = onGuiThread || QThread::currentThread() == qApp->thread();
        ++reads;
        release.acquire();
    });

    ScriptedSource draws;
    MachineWindow w(draws, WindowOptions{ClockMode::Virtual, {}, {}});
    bool painted = false;
    QObject::connect(&w, &MachineWindow::framePainted, [&] { painted = true; });
    counter.show();
    w.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted; }, 5000))
        << "the first frame waited for the counter";
    EXPECT_EQ(counter.figures().games, 0) << "the figures are not there yet";
    EXPECT_TRUE(QTest::qWaitFor([&] { return reads.load() > 0; }, 5000));

    release.release(100);
    counter.settle();
    EXPECT_EQ(counter.figures().games, 20'000);
    EXPECT_FALSE(onGuiThread) << "the GUI thread read the history";
}

// A history renamed over the one the counter reads (a backup put back by mv, rsync's temporary
// renamed in): the counter reads the file now at the path, not the one that went.
TEST_F(CounterReaderTest, AFileRenamedOverTheHistoryIsReadInsteadOfTheOneThatWent) {
    const std::string other = dir_.filePath(QStringLiteral("backup.sqlite")).toStdString();
    for (const auto& [file, n] : {std::pair{path(), 30}, std::pair{other, 70}}) {
        HistoryStore store(file, history::OnBadFile::Refuse);
        std::int64_t points = 0, number = 0;
        store.append(store.beginLaunch(kDay13, "marovel", ""),
                     randomGames(n, kDay13 + kHour, 5000, 9, points, number));
    }
    CounterReader reader(QString::fromStdString(path()), [] { return kDay13 + 2 * kHour; });
    std::int64_t shown = -1;
    QObject::connect(&reader, &CounterReader::ready,
                     [&](const CounterSnapshot& s) { shown = s.figures.games; });
    reader.show(0);
    EXPECT_EQ(shown, 30);
    std::filesystem::rename(other, path());
    reader.show(0);
    EXPECT_EQ(shown, 70);
}

// The band's exact laws are worked out on the reader's thread: the day comes to the GUI thread
// with its band along the games and its reading already there, for the figures it brings.
TEST_F(CounterReaderTest, TheDayComesWithItsBandWorkedOut) {
    std::int64_t points = 0, number = 0;
    {
        HistoryStore store(path(), history::OnBadFile::Refuse);
        const auto launch = store.beginLaunch(kDay13, "marovel", "");
        store.append(launch, randomGames(3'000, kDay13 + kHour, 1000, 11, points, number));
    }
    std::atomic<bool> onGuiThread{true};
    DataCounter counter(QString::fromStdString(path()), [] { return kDay13 + 20 * kHour; });
    counter.reader().setBeforeRead(
        [&] { onGuiThread = QThread::currentThread() == qApp->thread(); });
    QSignalSpy spy(&counter.reader(), &CounterReader::ready);
    counter.show();
    counter.settle();
    ASSERT_GE(spy.count(), 1);
    const auto s = qvariant_cast<CounterSnapshot>(spy.last().at(0));
    EXPECT_FALSE(onGuiThread);
    ASSERT_EQ(s.figures.games, 3'000);
    EXPECT_EQ(s.chance.games, 3'000);
    ASSERT_FALSE(s.chance.steps.empty());
    EXPECT_LE(s.chance.steps.size(), 26u);
    EXPECT_EQ(s.chance.steps.front().games, 0);
    EXPECT_EQ(s.chance.steps.back().games, 3'000);
    const ChanceBand end = chanceBand(3'000, s.figures.startsInKakuhen);
    EXPECT_EQ(s.chance.steps.back().band.low(), end.low());
    EXPECT_EQ(s.chance.steps.back().band.high(), end.high());
    const ChanceReading r = readChance(3'000, points, s.figures.startsInKakuhen);
    EXPECT_EQ(s.chance.reading.side, r.side);
    EXPECT_EQ(s.chance.reading.p, r.p);
    EXPECT_EQ(s.chance.reading.standing, r.standing);
}

} // namespace
} // namespace marovel::view
