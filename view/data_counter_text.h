#pragma once
// The data counter's words: the hall's terms for its figures, a jackpot's kind, and the line
// that tells what became of the history file. All through tr(), in English at the source.

#include "history/batcher.h"
#include "history/day_figures.h"

#include <QCoreApplication>
#include <QString>
#include <utility>
#include <vector>

namespace marovel::view {

class CounterText {
    Q_DECLARE_TR_FUNCTIONS(DataCounter)

  public:
    // The figures panel, row by row: a term and its value.
    static std::vector<std::pair<QString, QString>> figureRows(const history::DayFigures& f);
    static QString kindName(JackpotKind kind);
    static QString tabName(int daysBack);
    // "1/60.48", or "-" before the first jackpot.
    static QString rate(std::int64_t games, std::int64_t jackpots);
    // One line about the history file, "" while all is well.
    static QString statusLine(const history::WriterStatus& s);
};

} // namespace marovel::view
