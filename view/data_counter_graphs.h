#pragma once
// The data counter's two graphs, drawn with QPainter into any rectangle: on the panel, into a
// PNG picture or an SVG file.

#include "history/day_figures.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace marovel::view {

// The colour a jackpot of this kind is marked in, on the list and in both graphs.
QColor jackpotColor(JackpotKind kind);

// Bars of the games between the day's last 20 jackpots, oldest on the left, each in its
// jackpot's colour with its number above it.
void paintJackpotBars(QPainter& p, const QRectF& area, const history::DayFigures& figures);

// The day's points against its games, from zero at opening, jackpots marked.
void paintSlumpGraph(QPainter& p, const QRectF& area, const history::DayFigures& figures);

// Writes the slump graph to `file`: an SVG picture when the name ends in .svg, else PNG.
// Returns whether it was written.
bool saveSlumpGraph(const QString& file, const history::DayFigures& figures, const QString& title);

} // namespace marovel::view
