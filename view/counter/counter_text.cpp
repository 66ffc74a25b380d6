// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "counter_text.h"

#include "rules/chance_band.h"
#include "rules/machine_file.h"
#include "rules/theory.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <climits>
#include <cmath>

namespace marovel::view {

// Turns a day's figures, the totals, a chance reading and the history writer's state into the
// translated texts the counter shows. figureRows() puts the counts first, then the odds, then one
// note, and the figures panel lays its cells out by that order. rate() gives the odds seen, while
// firstHitGames(), kakuhenGames() and combinedGames() give the true ones from the rules' theory.
// chanceLine() and standingLine() each have one form that works the reading out and hands it to
// the other, which words it. Nothing is kept between calls.
std::vector<CounterText::Row> CounterText::figureRows(const history::DayFigures& f, bool closed,
                                                      bool played) {
    const QLocale locale;
    const auto n = [&](std::int64_t v) { return locale.toString(static_cast<qlonglong>(v)); };
    // Only the plus is added here: the locale writes the minus itself and zero stays bare, so in
    // English 1250 gives +1,250, 0 gives 0 and -300 gives -300.
    const auto signedN = [&](std::int64_t v) { return v > 0 ? QStringLiteral("+") + n(v) : n(v); };
    // Two decimals are enough for 60.48 but would round 7.875, the odds in kakuhen mode, so those
    // are written below with six significant digits instead.
    const auto odds = [](double games) {
        return QStringLiteral("1/") + QString::number(games, 'f', 2);
    };
    using K = RowKind;
    return {
        {closed ? tr("Games at close") : tr("Games today"), n(f.games), K::Count},
        {tr("Jackpots"), n(f.jackpots), K::Count},
        {tr("First hits"), n(f.jackpotsOutside), K::Count},
        {tr("Kakuhen"), n(f.kakuhenJackpots), K::Count},
        {tr("Normal"), n(f.normalJackpots), K::Count},
        {tr("Re-lottery"), n(f.relotteryJackpots), K::Count},
        {closed ? tr("Dry spell at close") : tr("Dry spell now"), n(f.drySpell), K::Count},
        {tr("Longest dry spell"), n(f.longestDrySpell), K::Count},
        {tr("Longest chain"), n(f.longestChain), K::Count},
        {tr("Points"), signedN(f.points), K::Count},
        {tr("Highest"), signedN(f.highestPoints), K::Count},
        {tr("Lowest"), signedN(f.lowestPoints), K::Count},
        {tr("First-hit odds"),
         played ? tr("%1 (true %2)")
                      .arg(rate(f.gamesOutside, f.jackpotsOutside), odds(firstHitGames()))
                : rate(f.gamesOutside, f.jackpotsOutside),
         K::Rate},
        {tr("Combined odds"),
         played ? tr("%1 (true %2)").arg(rate(f.games, f.jackpots), odds(combinedGames()))
                : rate(f.games, f.jackpots),
         K::Rate},
        {tr("Odds in kakuhen mode"),
         played ? tr("%1 (true %2)")
                      .arg(rate(f.gamesInKakuhen, f.jackpotsInKakuhen),
                           QStringLiteral("1/") + QString::number(kakuhenGames(), 'g', 6))
                : rate(f.gamesInKakuhen, f.jackpotsInKakuhen),
         K::Rate},
        {tr("Label odds"),
         played
             ? tr("label %1 & %2, true %3 & %4: the label is printed, the true odds follow "
                  "from the rules")
                   .arg(QStringLiteral("1/") + QString::number(playedClaims().oddsOutside, 'f', 2),
                        QStringLiteral("1/") + QString::number(playedClaims().oddsInside, 'f', 2),
                        odds(firstHitGames()),
                        QStringLiteral("1/") + QString::number(kakuhenGames(), 'g', 6))
             : tr("the odds seen alone: the true odds follow from the rules of the machine "
                  "played now, and this is another"),
         K::Note},
    };
}

// The number of names also sets the number of rows the window gives its totals table.
QStringList CounterText::totalsRowNames() {
    return {
        tr("Days with games"), tr("Games"),          tr("Jackpots"),          tr("First hits"),
        tr("Kakuhen"),         tr("Normal"),         tr("Re-lottery"),        tr("Points"),
        tr("Combined odds"),   tr("First-hit odds"), tr("Longest dry spell"), tr("Longest chain")};
}

// Value r goes into row r of the table, so a figure added, moved or dropped here needs the same
// change in totalsRowNames().
std::vector<QString> CounterText::totalsColumn(const history::Totals& t) {
    const QLocale locale;
    const auto n = [&](std::int64_t v) { return locale.toString(static_cast<qlonglong>(v)); };
    return {n(t.days),
            n(t.games),
            n(t.jackpots),
            n(t.jackpotsOutside),
            n(t.kakuhenJackpots),
            n(t.normalJackpots),
            n(t.relotteryJackpots),
            t.points > 0 ? QStringLiteral("+") + n(t.points) : n(t.points),
            rate(t.games, t.jackpots),
            rate(t.gamesOutside, t.jackpotsOutside),
            n(t.longestDrySpell),
            n(t.longestChain)};
}

// The theory holds the chance of a jackpot in one game; its reciprocal is the mean number of games
// a jackpot takes, 25/1512 becoming 60.48.
double CounterText::firstHitGames() {
    return 1 / theory().mode[kOutside].jackpot.toDouble();
}
double CounterText::kakuhenGames() {
    return 1 / theory().mode[kInside].jackpot.toDouble();
}
// Taken from the theory's own chance per game over both modes. The mean of the two figures above
// would be wrong, since the modes do not share the games equally.
double CounterText::combinedGames() {
    return 1 / theory().jackpotPerGame.toDouble();
}

QString CounterText::chanceLine(std::int64_t games, std::int64_t points, bool startsInKakuhen) {
    if (games <= 0) return {};
    return chanceLine(readChance(games, points, startsInKakuhen));
}

// The bound at 0.0001 also keeps the number readable: below it the 'g' format turns to exponents,
// and 0.00005 would come out as 5e-05. Above it 0.0034 gives 0.003.
QString CounterText::chanceLine(const ChanceReading& r) {
    if (r.side == ChanceReading::Side::Within) return tr("within chance");
    // The chance to one significant figure: p = 0.003, p = 0.02; below 0.0001 only a bound.
    const QString p = r.p < 1e-4 ? QStringLiteral("< 0.0001")
                                 : QStringLiteral("= ") + QString::number(r.p, 'g', 1);
    return r.side == ChanceReading::Side::Above ? tr("above chance (p %1)").arg(p)
                                                : tr("below chance (p %1)").arg(p);
}

QString CounterText::standingLine(std::int64_t games, std::int64_t points, bool startsInKakuhen) {
    if (games <= 0) return {};
    return standingLine(games, readChance(games, points, startsInKakuhen));
}

// Tests the games again because a caller with a reading in hand comes here directly. A standing of
// 0.839 gives 83.
QString CounterText::standingLine(std::int64_t games, const ChanceReading& r) {
    if (games <= 0) return {};
    // Whole per cent, rounded down: 100 only for a day no day of that length beats.
    double percent = std::floor(100 * r.standing);
    if (percent >= 100 && r.standing < 1) percent = 99;
    // tr() takes its count as an int, so a longer day is held at INT_MAX. The count picks the
    // plural form and fills %Ln with the locale's digit grouping; the per cent goes into %1
    // afterwards.
    const auto n = static_cast<int>(std::min<std::int64_t>(games, INT_MAX));
    return tr("better than %1% of days of %Ln games", nullptr, n).arg(static_cast<int>(percent));
}

QString CounterText::kindName(JackpotKind kind) {
    switch (kind) {
    case JackpotKind::Kakuhen: return tr("Kakuhen");
    case JackpotKind::Normal: return tr("Normal");
    case JackpotKind::Relottery: return tr("Re-lottery");
    case JackpotKind::None: break;
    }
    return {};
}

QString CounterText::tabName(int daysBack) {
    switch (daysBack) {
    case 0: return tr("Today");
    case 1: return tr("Yesterday");
    case 2: return tr("Day before");
    default: return tr("%n days ago", nullptr, daysBack);
    }
}

// Without a jackpot there is nothing to divide by, so a dash stands for the odds; 6048 games with
// 100 jackpots give 1/60.48.
QString CounterText::rate(std::int64_t games, std::int64_t jackpots) {
    if (jackpots == 0) return QStringLiteral("-");
    return QStringLiteral("1/") +
           QString::number(static_cast<double>(games) / static_cast<double>(jackpots), 'f', 2);
}

// Up to three sentences are joined, in this order: the file moved aside, the present problem, the
// games lost. Each is tested by itself, so a file moved aside is told even when there is no
// problem now.
QString CounterText::statusLine(const history::WriterStatus& s) {
    using history::Problem;
    const int waiting = static_cast<int>(s.waiting);
    QString line;
    switch (s.problem) {
    case Problem::None: break;
    case Problem::DiskFull:
        line = tr("The disk is full: %n game(s) wait in memory and are written when there is "
                  "room.",
                  nullptr, waiting);
        break;
    case Problem::Busy:
        line = tr("Another window holds the history: %n game(s) wait in memory.", nullptr, waiting);
        break;
    case Problem::Newer:
        line = tr("The history was written by a newer Marovel: this run's games are not kept.");
        break;
    case Problem::Missing:
    case Problem::Damaged:
    case Problem::Foreign:
    case Problem::CannotWrite:
        // tr() fills in the count first and arg() the detail after it, so a "%n" inside the detail
        // is left as it is.
        line =
            tr("The history cannot be written (%1): %n game(s) wait in memory.", nullptr, waiting)
                .arg(QString::fromStdString(s.detail));
        break;
    }
    // Only the file's name is shown, without its folders. This sentence goes before the problem's,
    // as the extra text is put in front of the line.
    if (!s.movedAside.empty()) {
        const QString moved =
            tr("The history file was damaged or not a history; it was moved to %1 and a new "
               "history began.")
                .arg(QFileInfo(QString::fromStdString(s.movedAside)).fileName());
        line = line.isEmpty() ? moved : moved + QLatin1Char(' ') + line;
    }
    // Lost games are told apart from waiting ones: the waiting are still in memory, the lost are
    // not kept.
    if (s.lost > 0) {
        const QString lost = tr("%n game(s) could not be kept.", nullptr, static_cast<int>(s.lost));
        line = line.isEmpty() ? lost : line + QLatin1Char(' ') + lost;
    }
    return line;
}

} // namespace marovel::view
