/*
 * Draws a day's figures as a bar chart and as a slump graph, and writes the slump graph to disk.
 * Both painters scale to the rectangle they are given, and save and restore the painter's state
 * around their own pens, brushes and fonts. The export lays down a background and a title, then
 * runs the same slump painter on an SVG or a bitmap, so both formats hold one drawing. A jackpot's
 * colour comes from one function in both graphs.
 */
#include "data_counter_graphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>

namespace marovel::view {
namespace {

const QColor kGrid(70, 70, 90);
const QColor kAxisText(200, 200, 210);
const QColor kLine(255, 214, 0);

// A round step for grid lines so that about `lines` of them cover `span`.
double niceStep(double span, int lines) {
    // A span of 1700 over 4 lines gives 425: the loop stops at 100, then 1 and 2 are too small and
    // 5 gives 500. The floor of 1 keeps each step a whole number, so labels cut to integers stay
    // exact.
    const double raw = std::max(span / lines, 1.0);
    double step = 1;
    while (step * 10 <= raw)
        step *= 10;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (step * m >= raw) return step * m;
    return step * 10;
}

} // namespace

QColor jackpotColor(JackpotKind kind) {
    switch (kind) {
    case JackpotKind::Kakuhen: return {255, 60, 60};
    case JackpotKind::Relottery: return {255, 150, 30};
    case JackpotKind::Normal: return {70, 150, 255};
    case JackpotKind::None: break;
    }
    return Qt::gray;
}

void paintJackpotBars(QPainter& p, const QRectF& area, const history::DayFigures& figures) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const auto bars = history::lastGamesBetween(figures);
    const auto& list = figures.jackpotList;
    // Bars belong to the newest jackpots, at the end of the list: with 50 jackpots and 20 bars,
    // bar 0 takes its colour from entry 30. The list must be at least as long as the bars, since
    // the subtraction is unsigned.
    const std::size_t firstJackpot = list.size() - bars.size();
    QFont small = p.font();
    small.setPixelSize(std::max(9, static_cast<int>(area.height() / 12)));
    p.setFont(small);
    const double label = small.pixelSize() + 4;
    // The strip on top, one label high, leaves room for the number over the tallest bar.
    const QRectF plot = area.adjusted(4, label, -4, -2);
    p.setPen(kGrid);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    // At least 1, so bars that are all zero do not lead to a division by zero.
    const std::int64_t most =
        std::max<std::int64_t>(1, bars.empty() ? 1 : *std::max_element(bars.begin(), bars.end()));
    // A slot is a twentieth of the width however many bars there are, so a short list fills from
    // the left.
    const double slot = plot.width() / 20;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double h = plot.height() * static_cast<double>(bars[i]) / static_cast<double>(most);
        const QRectF bar(plot.left() + slot * static_cast<double>(i) + slot * 0.15,
                         plot.bottom() - h, slot * 0.7, h);
        p.fillRect(bar, jackpotColor(list[firstJackpot + i].kind));
        p.setPen(kAxisText);
        p.drawText(QRectF(bar.left() - slot * 0.15, bar.top() - label, slot, label),
                   Qt::AlignHCenter | Qt::AlignBottom, QString::number(bars[i]));
    }
    p.restore();
}

void paintSlumpGraph(QPainter& p, const QRectF& area, const history::DayFigures& figures) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont small = p.font();
    small.setPixelSize(std::max(9, static_cast<int>(area.height() / 16)));
    p.setFont(small);
    const double axis = QFontMetricsF(small).horizontalAdvance(QStringLiteral("-00000")) + 6;
    const QRectF plot = area.adjusted(axis, 6, -8, -small.pixelSize() - 6);

    const auto& slump = figures.slump;
    // A folded day's slump holds a low and a high point for each `every` games.
    const auto every = static_cast<std::size_t>(std::max<std::int64_t>(1, figures.slumpEvery));
    // With `every` at 10, indexes 0, 1, 2 and 3 stand at games 1, 10, 11 and 20: a group's two
    // points sit at its first and last game.
    const auto gameOf = [&](std::size_t i) {
        return every == 1 ? static_cast<double>(i + 1)
                          : static_cast<double>((i / 2) * every + (i % 2 == 0 ? 1 : every));
    };
    // The way back from a game to an index: with `every` at 10, game 15 gives 14 / 10 = 1 and so
    // index 3, the second point of its group.
    const auto pointAt = [&](std::int64_t game) {
        const auto g = static_cast<std::size_t>(std::max<std::int64_t>(1, game) - 1);
        return std::min(slump.size() - 1, every == 1 ? g : (g / every) * 2 + 1);
    };
    const double games = std::max<double>(10, static_cast<double>(figures.games));
    // The range spans at least -100 to 100, so zero is on the graph and y() has a height to divide
    // by. Highest 1300 and lowest -400 give a step of 500 and a range of -500 to 1500.
    double top = std::max<double>(100, static_cast<double>(figures.highestPoints));
    double bottom = std::min<double>(-100, static_cast<double>(figures.lowestPoints));
    const double step = niceStep(top - bottom, 4);
    top = std::ceil(top / step) * step;
    bottom = std::floor(bottom / step) * step;
    const auto x = [&](double g) { return plot.left() + plot.width() * g / games; };
    const auto y = [&](double v) {
        return plot.top() + plot.height() * (top - v) / (top - bottom);
    };

    // Grid: points across, games along.
    for (double v = bottom; v <= top + step / 2; v += step) {
        // The bottom is a multiple of a whole step, so v meets 0 exactly and the comparison finds
        // the zero line.
        p.setPen(QPen(v == 0 ? kAxisText : kGrid, v == 0 ? 1.5 : 1));
        p.drawLine(QPointF(plot.left(), y(v)), QPointF(plot.right(), y(v)));
        p.setPen(kAxisText);
        p.drawText(QRectF(area.left(), y(v) - 10, axis - 4, 20), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(static_cast<qint64>(v)));
    }
    const double gameStep = niceStep(games, 5);
    for (double g = gameStep; g <= games; g += gameStep) {
        p.setPen(kGrid);
        p.drawLine(QPointF(x(g), plot.top()), QPointF(x(g), plot.bottom()));
        p.setPen(kAxisText);
        p.drawText(QRectF(x(g) - 40, plot.bottom() + 2, 80, small.pixelSize() + 4),
                   Qt::AlignHCenter | Qt::AlignTop, QString::number(static_cast<qint64>(g)));
    }

    // A polyline of at most one point per pixel column keeps a long day quick to draw.
    QPainterPath path(QPointF(x(0), y(0)));
    // 5000 points on 800 pixels give a stride of 6. The last point is drawn whatever the stride,
    // so the line ends at the newest value.
    const std::size_t stride =
        std::max<std::size_t>(1, slump.size() / std::max(1, static_cast<int>(plot.width())));
    for (std::size_t i = 0; i < slump.size(); ++i)
        if (i % stride == 0 || i + 1 == slump.size())
            path.lineTo(x(gameOf(i)), y(static_cast<double>(slump[i])));
    p.setPen(QPen(kLine, 1.6));
    // drawPath also fills, so a brush left by the caller would colour the area under the line.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);

    p.setPen(Qt::NoPen);
    for (const history::DayJackpot& j : figures.jackpotList) {
        p.setBrush(jackpotColor(j.kind));
        const std::size_t i = pointAt(j.dayGame);
        p.drawEllipse(QPointF(x(static_cast<double>(j.dayGame)), y(static_cast<double>(slump[i]))),
                      3, 3);
    }
    p.restore();
}

bool saveSlumpGraph(const QString& file, const history::DayFigures& figures, const QString& title) {
    const QSize size(900, 480);
    const QRectF whole(QPointF(0, 0), size);
    const auto paint = [&](QPainter& p) {
        p.fillRect(whole, QColor(16, 16, 28));
        QFont f = p.font();
        f.setPixelSize(18);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(whole.adjusted(12, 8, -12, 0), Qt::AlignTop | Qt::AlignLeft, title);
        paintSlumpGraph(p, whole.adjusted(8, 40, -8, -8), figures);
    };
    if (file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(file);
        svg.setSize(size);
        svg.setViewBox(whole);
        svg.setTitle(title);
        QPainter p;
        // Painting starts with an explicit begin, because an output file that cannot be opened
        // shows up here.
        if (!p.begin(&svg)) return false;
        paint(p);
        return p.end();
    }
    QImage image(size, QImage::Format_RGB32);
    {
        // The painter's scope ends before the save, so the drawing is finished when the image is
        // encoded.
        QPainter p(&image);
        paint(p);
    }
    // The format is named, so a file called graph.jpg still gets PNG data.
    return image.save(file, "PNG");
}

} // namespace marovel::view
