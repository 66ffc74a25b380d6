// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/graph_summary.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace marovel::view {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("marovel::view::GraphSummary", text);
}

} // namespace

QString describeJackpotBars(const CounterDay& day) {
    if (day.last20.empty()) return tr("No jackpot yet.");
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
    if (f.games == 0) return tr("No game yet.");
    return tr("Games: %1. Points now %2, from 0 at opening; highest %3, lowest %4. Jackpots "
              "marked: %5.")
        .arg(f.games)
        .arg(f.points)
        .arg(f.highestPoints)
        .arg(f.lowestPoints)
        .arg(f.jackpots);
}

} // namespace marovel::view
