// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "counter_graphs.h"

#include "chance_band.h"
#include "counter_text.h"
#include "sim/stats/slump_series.h"

#include <QImage>
#include <QLocale>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>

namespace marovel::view {
namespace {

const QColor kGrid(70, 70, 90);
const QColor kAxisText(200, 200, 210);
const QColor kLine(255, 214, 0);
const QColor kBand(110, 200, 160);

// Points and games are whole: a grid step is never under 1.
double gridStep(double span, int lines) {
    return std::max(1.0, sim::niceStep(span, lines));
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

void paintJackpotBars(QPainter& p, const QRectF& area, const CounterDay& day) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The games to each of the last 20 jackpots, oldest on the left, then the dry spell that
    // runs on since the last one, in grey: the newest end is the right, and it says so.
    std::vector<std::int64_t> bars;
    for (const auto& j : day.last20)
        bars.push_back(j.gamesSince);
    bars.push_back(day.figures.drySpell);
    QFont small = p.font();
    small.setPixelSize(std::max(9, static_cast<int>(area.height() / 12)));
    p.setFont(small);
    const QLocale locale;
    const double label = small.pixelSize() + 4;
    const QRectF plot = area.adjusted(4, label, -4, -label - 2);
    p.setPen(kGrid);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    const std::int64_t most = std::max<std::int64_t>(1, *std::max_element(bars.begin(), bars.end()));
    const double slot = plot.width() / 21;
    const double left = plot.right() - slot * static_cast<double>(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const bool current = i + 1 == bars.size();
        const double h = plot.height() * static_cast<double>(bars[i]) / static_cast<double>(most);
        const QRectF bar(left + slot * static_cast<double>(i) + slot * 0.15, plot.bottom() - h,
                         slot * 0.7, h);
        p.fillRect(bar, current ? QColor(150, 150, 160) : jackpotColor(day.last20[i].kind));
        p.setPen(kAxisText);
        QFont f = small;
        const QString text = locale.toString(static_cast<qlonglong>(bars[i]));
        const double w = QFontMetricsF(f).horizontalAdvance(text);
        if (w > slot) f.setStretch(std::max(40, static_cast<int>(100 * slot / w)));
        p.setFont(f);
        p.drawText(QRectF(bar.left() - slot * 0.15, bar.top() - label, slot, label),
                   Qt::AlignHCenter | Qt::AlignBottom, text);
        p.setFont(small);
    }
    p.setPen(kAxisText);
    p.drawText(QRectF(area.left(), plot.bottom() + 2, area.width(), label),
               Qt::AlignRight | Qt::AlignTop,
               QObject::tr("grey: the dry spell now; newest at the right") + QStringLiteral(" ▶"));
    p.restore();
}

void paintSlumpGraph(QPainter& p, const QRectF& area, const CounterDay& day) {
    const history::DayFigures& figures = day.figures;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont small = p.font();
    small.setPixelSize(std::max(9, static_cast<int>(area.height() / 16)));
    p.setFont(small);
    const QLocale locale;
    const QFontMetricsF fm(small);

    const auto& slump = day.slump;
    const double games = std::max<double>(10, static_cast<double>(figures.games));
    // What chance allows at the day's end: the band widens with the games, so its end is its
    // widest; the points axis covers it as well as the day's own extremes.
    const ChanceBand band = chanceBand(figures.games);
    double top = std::max({100.0, static_cast<double>(figures.highestPoints), band.high()});
    double bottom = std::min({-100.0, static_cast<double>(figures.lowestPoints), band.low()});
    const double step = gridStep(top - bottom, 4);
    top = std::ceil(top / step) * step;
    bottom = std::floor(bottom / step) * step;
    // The axis as wide as its widest label, so that no sign or digit is lost.
    double axis = 0;
    for (double v = bottom; v <= top + step / 2; v += step)
        axis = std::max(axis, fm.horizontalAdvance(locale.toString(static_cast<qint64>(v))));
    axis += 8;
    const double line = small.pixelSize() + 4;
    const QRectF plot = area.adjusted(axis, line + 2, -8, -3 * line - 2);
    const auto x = [&](double g) { return plot.left() + plot.width() * g / games; };
    const auto y = [&](double v) {
        return plot.top() + plot.height() * (top - v) / (top - bottom);
    };

    // The band of chance under everything else: the mean path, two standard deviations on
    // either side, traced along the games.
    if (figures.games > 0) {
        constexpr int kSteps = 64;
        QPolygonF upper, lower;
        QPainterPath mean;
        for (int i = 0; i <= kSteps; ++i) {
            const auto g = static_cast<std::int64_t>(
                std::llround(static_cast<double>(figures.games) * i / kSteps));
            const ChanceBand b = chanceBand(g);
            upper << QPointF(x(static_cast<double>(g)), y(b.high()));
            lower.prepend(QPointF(x(static_cast<double>(g)), y(b.low())));
            if (i == 0)
                mean.moveTo(x(0), y(0));
            else
                mean.lineTo(x(static_cast<double>(g)), y(b.mean));
        }
        QColor fill = kBand;
        fill.setAlpha(50);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPolygon(upper + lower);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kBand, 1, Qt::DashLine));
        p.drawPath(mean);
    }

    // Grid: points across, games along.
    for (double v = bottom; v <= top + step / 2; v += step) {
        p.setPen(QPen(v == 0 ? kAxisText : kGrid, v == 0 ? 1.5 : 1));
        p.drawLine(QPointF(plot.left(), y(v)), QPointF(plot.right(), y(v)));
        p.setPen(kAxisText);
        p.drawText(QRectF(area.left(), y(v) - 10, axis - 4, 20), Qt::AlignRight | Qt::AlignVCenter,
                   locale.toString(static_cast<qint64>(v)));
    }
    const double gameStep = gridStep(games, 5);
    for (double g = gameStep; g <= games; g += gameStep) {
        p.setPen(kGrid);
        p.drawLine(QPointF(x(g), plot.top()), QPointF(x(g), plot.bottom()));
        p.setPen(kAxisText);
        const QString text = locale.toString(static_cast<qint64>(g));
        const double w = fm.horizontalAdvance(text) + 4;
        const double left = std::clamp(x(g) - w / 2, area.left(), area.right() - w);
        p.drawText(QRectF(left, plot.bottom() + 2, w, line), Qt::AlignHCenter | Qt::AlignTop,
                   text);
    }
    // Axis titles and the legend.
    p.setPen(kAxisText);
    p.drawText(QRectF(area.left(), area.top(), area.width() / 2, line),
               Qt::AlignLeft | Qt::AlignVCenter, QObject::tr("points"));
    p.drawText(QRectF(plot.left(), plot.bottom() + line, plot.width(), line),
               Qt::AlignHCenter | Qt::AlignVCenter, QObject::tr("games today"));
    // The reading of the day against the band, on a line of its own.
    if (figures.games > 0) {
        const QString reading =
            CounterText::chanceLine(figures.games, figures.points);
        const QString text = QObject::tr("band: mean ± 2 standard deviations; the day is %1")
                                 .arg(reading);
        QFont f = small;
        const double w = QFontMetricsF(f).horizontalAdvance(text);
        if (w > area.width())
            f.setStretch(std::max(50, static_cast<int>(100 * area.width() / w)));
        p.setFont(f);
        p.setPen(kBand);
        p.drawText(QRectF(area.left(), plot.bottom() + 2 * line, area.width(), line),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
        p.setFont(small);
    }
    {
        double lx = area.right() - 8;
        const auto key = [&](const QString& text, const QColor& c) {
            const double w = fm.horizontalAdvance(text);
            lx -= w;
            p.setPen(kAxisText);
            p.drawText(QRectF(lx, area.top(), w + 2, line), Qt::AlignLeft | Qt::AlignVCenter, text);
            lx -= 10;
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(lx + 4, area.top() + line / 2), 3, 3);
            lx -= 8;
        };
        key(QObject::tr("re-lottery"), jackpotColor(JackpotKind::Relottery));
        key(QObject::tr("normal"), jackpotColor(JackpotKind::Normal));
        key(QObject::tr("kakuhen"), jackpotColor(JackpotKind::Kakuhen));
    }

    // The thinned series: each bucket's lowest to highest, the line through its last points.
    QPainterPath path(QPointF(x(0), y(0)));
    p.setPen(QPen(kLine, 1.0));
    for (const history::SlumpBucket& b : slump) {
        if (day.bucketWidth > 1 && b.high != b.low)
            p.drawLine(QPointF(x(static_cast<double>(b.lastGame)), y(static_cast<double>(b.low))),
                       QPointF(x(static_cast<double>(b.lastGame)), y(static_cast<double>(b.high))));
        path.lineTo(x(static_cast<double>(b.lastGame)), y(static_cast<double>(b.last)));
    }
    p.setPen(QPen(kLine, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);

    // One mark a bucket at most, at the bucket's last points.
    p.setPen(Qt::NoPen);
    const double radius = day.marks.size() > 200 ? 2 : 3;
    for (const history::DayJackpot& j : day.marks) {
        const auto it = std::lower_bound(
            slump.begin(), slump.end(), j.dayGame,
            [](const history::SlumpBucket& b, std::int64_t g) { return b.lastGame < g; });
        if (it == slump.end()) continue;
        p.setBrush(jackpotColor(j.kind));
        p.drawEllipse(QPointF(x(static_cast<double>(it->lastGame)), y(static_cast<double>(it->last))),
                      radius, radius);
    }
    p.restore();
}

bool saveSlumpGraph(const QString& file, const CounterDay& day, const QString& title) {
    const QSize size(900, 480);
    const QRectF whole(QPointF(0, 0), size);
    const auto paint = [&](QPainter& p) {
        p.fillRect(whole, kCounterPanel);
        QFont f = p.font();
        f.setPixelSize(18);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(whole.adjusted(12, 8, -12, 0), Qt::AlignTop | Qt::AlignLeft, title);
        paintSlumpGraph(p, whole.adjusted(8, 40, -8, -8), day);
    };
    if (file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(file);
        svg.setSize(size);
        svg.setViewBox(whole);
        svg.setTitle(title);
        QPainter p;
        if (!p.begin(&svg)) return false;
        paint(p);
        return p.end();
    }
    QImage image(size, QImage::Format_RGB32);
    {
        QPainter p(&image);
        paint(p);
    }
    return image.save(file, "PNG");
}

} // namespace marovel::view
