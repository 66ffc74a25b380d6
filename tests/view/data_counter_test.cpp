// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The data counter on a hand-made history, offscreen, on a clock of the test's own: the day
// shown, its figures, tabs, midnight, games stored while it is open, the message line and
// the exports.

#include "history/store.h"
#include "rules/chance_band.h"
#include "tests/history/zone_scope.h"
#include "view/counter/counter_text.h"
#include "view/counter/counter_window.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QTableView>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace marovel::view {
namespace {

using history::HistoryStore;
using history::PendingGame;

constexpr std::int64_t kHour = 3'600'000;
// 2026-12-13T00:00 in Tokyo.
constexpr std::int64_t kDay13 = 1'797'087'600'000;

using history::testing::ZoneScope;

// Games made from a line of letters: '.' a plain game, 'K' 'N' 'R' a kakuhen, normal or
// re-lottery jackpot; a lower-case letter is the same won in kakuhen mode, ',' a plain game in
// kakuhen mode. The board's points run on as the machine counts them.
class Launch {
  public:
    Launch(HistoryStore& store, std::int64_t startMs)
        : store_(store), id_(store.beginLaunch(startMs, "marovel", "")) {}

    void play(std::string_view games, std::int64_t firstEndMs, std::int64_t everyMs = 7000) {
        std::vector<PendingGame> batch;
        for (char c : games) {
            GameRecord g;
            g.game = ++n_;
            g.kakuhen = c == ',' || std::islower(static_cast<unsigned char>(c));
            switch (std::toupper(static_cast<unsigned char>(c))) {
            case 'K': g.jackpot = JackpotKind::Kakuhen; break;
            case 'N': g.jackpot = JackpotKind::Normal; break;
            case 'R': g.jackpot = JackpotKind::Relottery; break;
            default: break;
            }
            points_ += (g.kakuhen ? 0 : -11) + (g.jackpot != JackpotKind::None ? 370 : 0);
            g.board.points = points_;
            g.board.games = n_;
            batch.push_back({firstEndMs, g});
            firstEndMs += everyMs;
        }
        store_.append(id_, batch);
    }

  private:
    HistoryStore& store_;
    std::int64_t id_;
    std::int64_t n_ = 0, points_ = 0;
};

class DataCounterTest : public ::testing::Test {
  protected:
    DataCounterTest() : zone_("Asia/Tokyo") {
        HistoryStore store(path().toStdString(), history::OnBadFile::Refuse);
        Launch one(store, kDay13 - 2 * kHour);
        // The 12th: three games before midnight. The 13th: a dry spell of 9, a chain of
        // three, then 4 plain games.
        one.play("...", kDay13 - 3 * 7000);
        one.play("........K,rn....", kDay13 + 10 * kHour);
    }
    QString path() const { return dir_.filePath(QStringLiteral("history.sqlite")); }

    std::int64_t now_ = kDay13 + 20 * kHour;
    DataCounter::Clock clock() {
        return [this] { return now_; };
    }

    QTemporaryDir dir_;
    ZoneScope zone_;
};

TEST_F(DataCounterTest, ShowsTodaysFiguresAsWorkedOutByHand) {
    DataCounter counter(path(), clock());
    counter.refresh();
    EXPECT_EQ(history::formatDate(counter.shownDate()), "2026-12-13");
    const auto& f = counter.figures();
    EXPECT_EQ(f.games, 16);
    EXPECT_EQ(f.jackpots, 3);
    EXPECT_EQ(f.kakuhenJackpots, 1);
    EXPECT_EQ(f.relotteryJackpots, 1);
    EXPECT_EQ(f.normalJackpots, 1);
    EXPECT_EQ(f.longestDrySpell, 9);
    EXPECT_EQ(f.drySpell, 4);
    EXPECT_EQ(f.longestChain, 3);
    // Nine games at -11, a jackpot +370, a free game, two jackpots +740, four at -11.
    EXPECT_EQ(f.points, -99 + 370 + 740 - 44);
    EXPECT_EQ(f.highestPoints, -99 + 370 + 740);
    EXPECT_EQ(f.lowestPoints, -88);

    // Every row of the panel, worked out by hand. Outside kakuhen mode: 8 plain games, the
    // kakuhen jackpot (the day's one first hit) and 4 plain games, 13 in all; in it: a plain
    // game, the re-lottery and the normal jackpot, 3 games and 2 jackpots.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto rows = CounterText::figureRows(f);
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"Games today", "16"},
        {"Jackpots", "3"},
        {"First hits", "1"},
        {"Kakuhen", "1"},
        {"Normal", "1"},
        {"Re-lottery", "1"},
        {"Dry spell now", "4"},
        {"Longest dry spell", "9"},
        {"Longest chain", "3"},
        {"Points", "+967"},
        {"Highest", "+1,011"},
        {"Lowest", "-88"},
        {"First-hit odds", "1/13.00 (true 1/60.48)"},
        {"Combined odds", "1/5.33 (true 1/34.93)"},
        {"Odds in kakuhen mode", "1/1.50 (true 1/7.875)"},
    };
    ASSERT_EQ(rows.size(), expected.size() + 1) << "a row without a hand-worked value";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows[i].name, QString::fromUtf8(expected[i].first)) << i;
        EXPECT_EQ(rows[i].value, QString::fromUtf8(expected[i].second)) << expected[i].first;
    }
    EXPECT_TRUE(rows.back().value.contains(QStringLiteral("1/58.14")));
    EXPECT_TRUE(rows.back().value.contains(QStringLiteral("1/60.48")));
    // A day that is over says so: its figures are those at its close.
    const auto closed = CounterText::figureRows(f, true);
    EXPECT_EQ(closed[0].name, "Games at close");
    EXPECT_EQ(closed[6].name, "Dry spell at close");
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(counter.message(), "");
}

// Every header of the tables in sight is whole, at the counter's smallest width and at the
// width it opens with, with a day's jackpots in the list (their words widen the columns).
TEST_F(DataCounterTest, TheTablesHeadersFitAtTheSmallestWidth) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const int width : {DataCounter::kMinimum.width(), 400, 480}) {
        DataCounter counter(path(), clock());
        counter.resize(width, 700);
        counter.show();
        counter.settle();
        int seen = 0;
        for (QTableView* table : counter.findChildren<QTableView*>()) {
            if (!table->isVisible()) continue;
            const QHeaderView* header = table->horizontalHeader();
            for (int i = 0; i < header->count(); ++i, ++seen)
                EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i))
                    << "column " << i << " ("
                    << table->model()->headerData(i, Qt::Horizontal).toString().toStdString()
                    << ") at width " << width;
        }
        EXPECT_GE(seen, 4) << "the jackpot list is in sight";
    }
    QLocale::setDefault(QLocale::system());
}

TEST_F(DataCounterTest, TabsShowTheDaysBeforeAndMidnightMovesThemOn) {
    DataCounter counter(path(), clock());
    counter.refresh();
    counter.showDay(1);
    counter.settle();
    EXPECT_EQ(history::formatDate(counter.shownDate()), "2026-12-12");
    EXPECT_EQ(counter.figures().games, 3);
    EXPECT_EQ(counter.figures().points, -33);
    // No jackpot all day: its longest dry spell is the one still running at its close.
    EXPECT_EQ(counter.figures().longestDrySpell, 3);
    EXPECT_EQ(counter.figures().drySpell, 3);
    counter.showDay(2);
    counter.settle();
    EXPECT_EQ(counter.figures().games, 0);

    counter.showDay(0);
    counter.settle();
    now_ = kDay13 + 24 * kHour - 1;
    counter.refresh();
    EXPECT_EQ(counter.figures().games, 16);
    now_ = kDay13 + 24 * kHour;
    counter.refresh();
    EXPECT_EQ(history::formatDate(counter.shownDate()), "2026-12-14");
    EXPECT_EQ(counter.figures(), history::DayFigures{});
    counter.showDay(1);
    counter.settle();
    EXPECT_EQ(counter.figures().games, 16);
}

TEST_F(DataCounterTest, GamesStoredWhileItIsOpenAppearAtTheNextRefresh) {
    DataCounter counter(path(), clock());
    counter.refresh();
    {
        HistoryStore store(path().toStdString(), history::OnBadFile::Refuse);
        Launch two(store, now_);
        two.play("..K", now_ - 3000, 1000);
    }
    counter.refresh();
    EXPECT_EQ(counter.figures().games, 19);
    EXPECT_EQ(counter.figures().jackpots, 4);
    // A new launch's board starts at zero: its three games add -22 and +359.
    EXPECT_EQ(counter.figures().points, 967 - 22 + 359);
    EXPECT_EQ(counter.jackpots().back().gamesSince, 7);
}

TEST_F(DataCounterTest, WithoutAHistoryItSaysSoAndPicksItUpLater) {
    QTemporaryDir empty;
    const QString file = empty.filePath(QStringLiteral("history.sqlite"));
    DataCounter counter(file, clock());
    counter.refresh();
    EXPECT_EQ(counter.message(), "No games have been kept yet.");
    EXPECT_FALSE(QFile::exists(file)) << "reading must not make the file";
    {
        HistoryStore store(file.toStdString(), history::OnBadFile::Refuse);
        Launch(store, now_).play("...", now_ - 60'000);
    }
    counter.refresh();
    EXPECT_EQ(counter.figures().games, 3);
    EXPECT_EQ(counter.message(), "");
}

TEST_F(DataCounterTest, TheMessageLineTellsWhatBecameOfTheHistory) {
    DataCounter counter(path(), clock());
    history::WriterStatus status;
    counter.setStatusSource([&] { return status; });
    counter.refresh();
    EXPECT_EQ(counter.message(), "");
    struct Case {
        history::WriterStatus status;
        const char* contains;
    };
    using P = history::Problem;
    for (const Case& c :
         {Case{{P::DiskFull, "", "", 10, 3, 0, 0, ""}, "disk is full: 3 game"},
          Case{{P::CannotWrite,
                "/ro/history.sqlite: attempt to write a readonly "
                "database",
                "", 0, 1, 0, 0, ""},
               "readonly database): 1 game"},
          Case{{P::None, "", "/d/history.damaged-20261213-101500.sqlite", 5, 0, 0, 0, ""},
               "moved to history.damaged-20261213-101500.sqlite"},
          Case{{P::Newer, "", "", 0, 0, 0, 0, ""}, "newer Marovel"},
          Case{{P::None, "", "", 5, 0, 7, 0, ""}, "7 game"}}) {
        status = c.status;
        EXPECT_TRUE(counter.message().contains(QString::fromUtf8(c.contains)))
            << counter.message().toStdString();
    }
}

TEST_F(DataCounterTest, ExportsTheDayAsCsvAndItsSlumpGraphAsPngAndSvg) {
    DataCounter counter(path(), clock());
    counter.refresh();
    const QString csv = dir_.filePath(QStringLiteral("day.csv"));
    ASSERT_TRUE(counter.exportCsv(csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "id,launch,ended_at,"));
    EXPECT_EQ(bytes.count("\r\n"), 1 + 16);

    const QString png = dir_.filePath(QStringLiteral("slump.png"));
    ASSERT_TRUE(counter.exportSlumpGraph(png));
    EXPECT_EQ(QImage(png).size(), QSize(900, 480));
    const QString svg = dir_.filePath(QStringLiteral("slump.svg"));
    ASSERT_TRUE(counter.exportSlumpGraph(svg));
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgText = svgFile.readAll();
    EXPECT_TRUE(svgText.contains("<svg"));
    EXPECT_TRUE(svgText.contains("Slump graph 2026-12-13"));
}

TEST_F(DataCounterTest, DrawsTheSlumpLineAndTheJackpotBars) {
    DataCounter counter(path(), clock());
    counter.show();
    counter.settle();
    const QImage shot = counter.grab().toImage();
    int line = 0, kakuhenBars = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, y);
            line += c == qRgb(255, 214, 0);
            kakuhenBars += c == qRgb(255, 60, 60);
        }
    EXPECT_GT(line, 50);
    EXPECT_GT(kakuhenBars, 50);
}

// The band of chance on the fixture day, from the exact law of 16 games begun outside kakuhen
// mode, worked out apart from the program in exact fractions (a programme over mode and points
// with j = 25/1512 outside, 8/63 in it, 17/35 of jackpots into kakuhen mode): the mean
// -41.79, the 2.5 % quantile -176 (the 16 games' cost, 11 each, and one jackpot: the lowest
// any day of 16 games ends with 76.6 %, since the first is always a jackpot away) and the 97.5 %
// quantile +707. The day's +967 lies above it: P(points >= 967) = 0.019245, two-sided
// p = 0.038489; it beats 98.14 % of such days (ties counted half).
TEST_F(DataCounterTest, TheChanceBandAndItsReadingOnTheFixtureDay) {
    DataCounter counter(path(), clock());
    counter.refresh();
    const auto& f = counter.figures();
    ASSERT_EQ(f.games, 16);
    ASSERT_EQ(f.points, 967);
    ASSERT_FALSE(f.startsInKakuhen);
    const ChanceBand band = chanceBand(f.games);
    EXPECT_NEAR(band.mean, -41.791674, 1e-6);
    EXPECT_EQ(band.low(), -176);
    EXPECT_EQ(band.high(), 707);
    const ChanceReading reading = readChance(f.games, f.points);
    EXPECT_EQ(reading.side, ChanceReading::Side::Above);
    EXPECT_NEAR(reading.p, 0.0384892, 1e-7);
    EXPECT_NEAR(reading.standing, 0.9814164, 1e-7);
    EXPECT_EQ(CounterText::chanceLine(f.games, f.points).toStdString(), "above chance (p = 0.04)");
    EXPECT_EQ(CounterText::standingLine(f.games, f.points).toStdString(),
              "better than 98% of days of 16 games");

    // A day begun in kakuhen mode has a band of its own: its first games are free.
    EXPECT_GT(chanceBand(16, true).low(), band.low());
    const std::vector<std::tuple<std::int64_t, std::int64_t, const char*, const char*>> cases = {
        // The lowest end of 16 games is the band's lower edge: within, below 38 % of days.
        {16, -176, "within chance", "better than 38% of days of 16 games"},
        {16, 271, "within chance", "better than 90% of days of 16 games"},
        {0, 0, "", ""},
        {100'000, -1'000'000, "below chance (p < 0.0001)",
         "better than 0% of days of 100,000 games"},
    };
    for (const auto& [games, points, text, standing] : cases) {
        EXPECT_EQ(CounterText::chanceLine(games, points).toStdString(), text)
            << games << " games, " << points << " points";
        EXPECT_EQ(CounterText::standingLine(games, points).toStdString(), standing)
            << games << " games, " << points << " points";
    }
    EXPECT_EQ(chanceBand(0).high(), 0);
    // One game: -11, or +359 with the jackpot chance 25/1512: above the band, p = 2 * 25/1512,
    // better than all days but the half of its own.
    const ChanceReading one = readChance(1, 359);
    EXPECT_EQ(one.side, ChanceReading::Side::Above);
    EXPECT_NEAR(one.p, 50.0 / 1512, 1e-12);
    EXPECT_NEAR(one.standing, 1 - 12.5 / 1512, 1e-12);
    EXPECT_NEAR(readChance(1, -11).standing, (1 - 25.0 / 1512) / 2, 1e-12);

    // Past 20,000 games the band is the normal one; at the switch the two edges lie within a
    // twentieth of a standard deviation of each other, so the band does not jump.
    const ChanceBand exact = chanceBand(20'000), normal = chanceBand(20'001);
    const double sd = (normal.high() - normal.mean) / 1.959964;
    EXPECT_LT(std::abs(exact.low() - normal.low()), 0.05 * sd);
    EXPECT_LT(std::abs(exact.high() - normal.high()), 0.05 * sd);
    EXPECT_GT(std::abs(exact.low() - normal.low()), 0.0) << "the exact band, not the normal one";
}

// The band is drawn on the slump graph under the line, in its translucent colour over the
// panel; a day without games has none.
TEST_F(DataCounterTest, TheSlumpGraphShowsTheBand) {
    const auto bandPixels = [&](int daysBack) {
        DataCounter counter(path(), clock());
        counter.refresh();
        counter.showDay(daysBack);
        counter.settle();
        const QString png = dir_.filePath(QStringLiteral("band.png"));
        EXPECT_TRUE(counter.exportSlumpGraph(png));
        const QImage shot(png);
        // The band's colour (110, 200, 160) at alpha 50 over the panel's (16, 16, 28).
        const auto blend = [](int over, int under) { return under + (over - under) * 50 / 255; };
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                n += std::abs(c.red() - blend(110, 16)) <= 2 &&
                     std::abs(c.green() - blend(200, 16)) <= 2 &&
                     std::abs(c.blue() - blend(160, 28)) <= 2;
            }
        return n;
    };
    EXPECT_GT(bandPixels(0), 20'000); // a good part of the 900 x 480 picture
    EXPECT_EQ(bandPixels(2), 0);
}

} // namespace
} // namespace marovel::view
