// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/graph_summary.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace marovel::view {
namespace {

// The catalogue keeps these texts under the namespace, where its scan of the sources finds them.
QString tr(const char* text) {
    return QCoreApplication::translate("marovel::view", text);
}

} // namespace

QString describeJackpotBars(const CounterDay& day) {
    // A past day or a launch is over: "yet" is today's word alone.
    if (day.last20.empty())
        return day.launch   ? tr("No jackpot in this launch.")
               : day.closed ? tr("No jackpot that day.")
                            : tr("No jackpot yet.");
    QStringList games;
    std::int64_t longest = 0;
    for (const history::DayJackpot& j : day.last20) {
        games << QString::number(j.gamesSince);
        longest = std::max(longest, j.gamesSince);
    }
    return tr("Games between the day's last jackpots, oldest first: %1. The longest: %2.")
        .arg(games.join(QStringLiteral(", ")))
        .arg(longest);
}

QString describeSlumpGraph(const CounterDay& day) {
    const history::DayFigures& f = day.figures;
    if (f.games == 0)
        return day.launch   ? tr("No game in this launch.")
               : day.closed ? tr("No game that day.")
                            : tr("No game yet.");
    const QString said =
        day.launch ? tr("Games: %1. Points at the launch's end %2, from 0 at its start; highest "
                        "%3, lowest %4. Jackpots marked: %5.")
        : day.closed
            ? tr("Games: %1. Points at the close %2, from 0 at opening; highest %3, lowest %4. "
                 "Jackpots marked: %5.")
            : tr("Games: %1. Points now %2, from 0 at opening; highest %3, lowest %4. Jackpots "
                 "marked: %5.");
    return said.arg(f.games).arg(f.points).arg(f.highestPoints).arg(f.lowestPoints).arg(f.jackpots);
}

} // namespace marovel::view
