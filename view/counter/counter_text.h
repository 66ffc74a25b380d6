// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data counter's words: the hall's terms for its figures, a jackpot's kind, and the line
// that tells what became of the history file. All through tr(), in English at the source.

#include "history/batcher.h"
#include "history/day_figures.h"
#include "history/period_totals.h"
#include "rules/chance_band.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace marovel::view {

class CounterText {
    Q_DECLARE_TR_FUNCTIONS(DataCounter)

  public:
    enum class RowKind { Count, Rate, Note };
    struct Row {
        QString name, value;
        RowKind kind = RowKind::Count;
    };
    // The figures panel, row by row: a term and its value; the counts, then the odds seen with
    // the true ones beside them, then one line on the label's odds. `closed`: a past day, whose
    // figures are those at its close. `played`: the figures are those of the machine played
    // now, whose true odds are known; another machine's (a machine file played another time,
    // which the history names but does not hold) show the odds seen alone.
    static std::vector<Row> figureRows(const history::DayFigures& f, bool closed = false,
                                       bool played = true);
    // The machine's true odds in games a jackpot, from its rules (rules/theory.h): 1512/25 outside
    // kakuhen mode, 63/8 in it, and the two combined over the share of games played in kakuhen
    // mode: 244503/7000.
    static double firstHitGames();
    static double kakuhenGames();
    static double combinedGames();
    // One line on where the day's points lie against what chance allows: "within chance", or
    // "above chance (p = 0.003)" / "below chance (p = ...)"; "" before the first game.
    static QString chanceLine(std::int64_t games, std::int64_t points,
                              bool startsInKakuhen = false);
    // The same of a reading already worked out (the counter's reader does).
    static QString chanceLine(const ChanceReading& reading);
    // Where the day stands among days of as many games: "better than 83% of days of 2,345
    // games"; "" before the first game.
    static QString standingLine(std::int64_t games, std::int64_t points,
                                bool startsInKakuhen = false);
    static QString standingLine(std::int64_t games, const ChanceReading& reading);
    // The rows of the totals table, and one column of its values.
    static QStringList totalsRowNames();
    static std::vector<QString> totalsColumn(const history::Totals& t);
    static QString kindName(JackpotKind kind);
    static QString tabName(int daysBack);
    // "1/60.48", or "-" before the first jackpot.
    static QString rate(std::int64_t games, std::int64_t jackpots);
    // One line about the history file, "" while all is well.
    static QString statusLine(const history::WriterStatus& s);
};

} // namespace marovel::view
