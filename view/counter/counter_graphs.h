// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data counter's two graphs, drawn with QPainter into any rectangle: on the panel, into a
// PNG picture or an SVG file.

#include "history/counter_tally.h"
#include "history/day_figures.h"
#include "rules/chance_band.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace marovel::view {

// What chance allows a day of `games` games, and where the day's own points lie against it.
struct BandStep {
    std::int64_t games = 0;
    ChanceBand band;
};
struct DayChance {
    std::int64_t games = -1; // the length worked out for; -1 before any
    bool startsInKakuhen = false;
    // The band along the games: whole steps of 1, 2 or 5 times a power of ten (at most 24 of
    // them, the same while a day grows, so their laws are kept) and the day's own length.
    std::vector<BandStep> steps;
    ChanceReading reading; // of the day's points after its games
};
// Works the band and the reading out for the day's figures: the exact law, a few hundredths
// of a second for each new length, so on the counter's reader thread and never on the GUI's.
DayChance chanceOf(const history::DayFigures& figures);

// What the graphs draw of one day: its figures, the slump thinned to buckets, the jackpot marks
// thinned to one a bucket, and the last 20 jackpots for the bars.
struct CounterDay {
    history::DayFigures figures;
    std::vector<history::SlumpBucket> slump;
    std::int64_t bucketWidth = 1;
    std::vector<history::DayJackpot> marks;
    std::vector<history::DayJackpot> last20;
    bool closed = false; // a past day: its figures are those at its close
    bool launch = false; // a launch's games rather than a day's
    DayChance chance;    // worked out for `figures` by the reader; drawn when it is for them
};

// Bars of the games between the day's last 20 jackpots, oldest on the left, each in its
// jackpot's colour with its number above it.
void paintJackpotBars(QPainter& p, const QRectF& area, const CounterDay& day);

// The day's points against its games, from zero at opening, jackpots marked.
void paintSlumpGraph(QPainter& p, const QRectF& area, const CounterDay& day);

// Writes the slump graph to `file`: an SVG picture when the name ends in .svg, else PNG.
// Returns whether it was written.
bool saveSlumpGraph(const QString& file, const CounterDay& day, const QString& title);

} // namespace marovel::view
