/*
 * Turns figures, jackpot kinds, day offsets and the history writer's status into translated text.
 * The functions keep no state and look up the translation at each call, so text already handed out
 * does not follow a later change of language. The figure rows build their two rate entries with
 * the same rate function that is open to callers.
 */
#include "data_counter_text.h"

#include <QFileInfo>

namespace marovel::view {

// The vector's order is the order of the rows. The two rate rows set the measured rate beside the
// fixed odds, as in "1/60.50 (odds 1/60.48)".
std::vector<std::pair<QString, QString>> CounterText::figureRows(const history::DayFigures& f) {
    const auto n = [](std::int64_t v) { return QString::number(v); };
    // Only gains need a sign added: 250 becomes "+250", while -250 brings its own and 0 stays
    // bare.
    const auto signedN = [](std::int64_t v) {
        return v > 0 ? QStringLiteral("+") + QString::number(v) : QString::number(v);
    };
    return {
        {tr("Games"), n(f.games)},
        {tr("Jackpots"), n(f.jackpots)},
        {tr("Kakuhen"), n(f.kakuhenJackpots)},
        {tr("Normal"), n(f.normalJackpots)},
        {tr("Re-lottery"), n(f.relotteryJackpots)},
        {tr("Dry spell now"), n(f.drySpell)},
        {tr("Longest dry spell"), n(f.longestDrySpell)},
        {tr("Longest chain"), n(f.longestChain)},
        {tr("Points"), signedN(f.points)},
        {tr("Highest"), signedN(f.highestPoints)},
        {tr("Lowest"), signedN(f.lowestPoints)},
        {tr("Jackpot rate, normal mode"),
         tr("%1 (odds 1/60.48)").arg(rate(f.gamesOutside, f.jackpotsOutside))},
        {tr("Jackpot rate, kakuhen mode"),
         tr("%1 (odds 1/7.875)").arg(rate(f.gamesInKakuhen, f.jackpotsInKakuhen))},
    };
}

QString CounterText::kindName(JackpotKind kind) {
    switch (kind) {
    case JackpotKind::Kakuhen: return tr("Kakuhen");
    case JackpotKind::Normal: return tr("Normal");
    case JackpotKind::Relottery: return tr("Re-lottery");
    case JackpotKind::None: break;
    }
    // No jackpot has no name: the result is an empty string.
    return {};
}

QString CounterText::tabName(int daysBack) {
    switch (daysBack) {
    case 0: return tr("Today");
    case 1: return tr("Yesterday");
    default: return tr("Day before");
    }
}

QString CounterText::rate(std::int64_t games, std::int64_t jackpots) {
    // Also keeps the division below from a zero divisor. With 121 games and 2 jackpots the result
    // is "1/60.50".
    if (jackpots == 0) return QStringLiteral("-");
    return QStringLiteral("1/") +
           QString::number(static_cast<double>(games) / static_cast<double>(jackpots), 'f', 2);
}

// Builds the line from up to three parts: a file moved aside, the present problem, and games lost.
// Each part joins with a space only when there is already text, so a status with none of them
// gives an empty string.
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
        // tr() fills in %n itself and leaves %1 for arg(), so the detail text goes in last and is
        // not searched for a count.
        line =
            tr("The history cannot be written (%1): %n game(s) wait in memory.", nullptr, waiting)
                .arg(QString::fromStdString(s.detail));
        break;
    }
    if (!s.movedAside.empty()) {
        // Only the file name is shown, without its folder, to keep the line short.
        const QString moved =
            tr("The history file was damaged or not a history; it was moved to %1 and a new "
               "history began.")
                .arg(QFileInfo(QString::fromStdString(s.movedAside)).fileName());
        // The move goes in front of the problem, while lost games are added at the end.
        line = line.isEmpty() ? moved : moved + QLatin1Char(' ') + line;
    }
    if (s.lost > 0) {
        const QString lost = tr("%n game(s) could not be kept.", nullptr, static_cast<int>(s.lost));
        line = line.isEmpty() ? lost : line + QLatin1Char(' ') + lost;
    }
    return line;
}

} // namespace marovel::view
