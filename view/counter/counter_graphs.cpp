// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "counter_graphs.h"

#include "counter_palette.h"
#include "counter_text.h"
#include "rules/chance_band.h"
#include "rules/slump_series.h"

#include <QImage>
#include <QLocale>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>

namespace marovel::view {
namespace {

using namespace counter_palette;

// Points and games are whole: a grid step is never under 1.
double gridStep(double span, int lines) {
    // The painters add this step in loops until they pass the end of an axis, so the floor of 1
    // also bounds how many lines a small span can give.
    return std::max(1.0, niceStep(span, lines));
}

} // namespace

// Bars share one scale, the longest wait filling the plot's height. The painter's font, pen and
// hints are changed on the way and put back by the closing restore.
void paintJackpotBars(QPainter& p, const QRectF& area, const CounterDay& day) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The games to each of the last 20 jackpots, oldest on the left, then the dry spell that
    // runs on since the last one, in grey: the newest end is the right, and it says so.
    std::vector<std::int64_t> bars;
    for (const auto& j : day.last20)
        bars.push_back(j.gamesSince);
    // Pushed last, so the list holds one entry more than last20 and is not empty even on a day
    // without a jackpot; the search for the longest bar below relies on that.
    bars.push_back(day.figures.drySpell);
    QFont small = p.font();
    small.setPixelSize(std::max(9, static_cast<int>(area.height() / 12)));
    p.setFont(small);
    const QLocale locale;
    const double label = small.pixelSize() + 4;
    // One label's height is left free above the plot for the number over the tallest bar, and one
    // below it for the caption.
    const QRectF plot = area.adjusted(4, label, -4, -label - 2);
    p.setPen(kGrid);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    // At least 1, so that a day with nothing but zeros divides by 1 and draws bars of no height.
    const std::int64_t most =
        std::max<std::int64_t>(1, *std::max_element(bars.begin(), bars.end()));
    // The width is cut for 21 bars, twenty jackpots and the dry spell, whatever the day holds.
    // With 3 jackpots the 4 bars take the four rightmost slots and the rest stays empty on the
    // left.
    const double slot = plot.width() / 21;
    const double left = plot.right() - slot * static_cast<double>(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const bool current = i + 1 == bars.size();
        const double h = plot.height() * static_cast<double>(bars[i]) / static_cast<double>(most);
        const QRectF bar(left + slot * static_cast<double>(i) + slot * 0.15, plot.bottom() - h,
                         slot * 0.7, h);
        // The last bar has no jackpot behind it: testing for it first keeps the index inside
        // last20.
        p.fillRect(bar, current ? kDrySpell : jackpotColor(day.last20[i].kind));
        p.setPen(kAxisText);
        QFont f = small;
        const QString text = locale.toString(static_cast<qlonglong>(bars[i]));
        const double w = QFontMetricsF(f).horizontalAdvance(text);
        // A number wider than its slot is condensed to fit, down to 40 % at the least: 30 pixels
        // of text in a slot of 20 are set at 66 %. The font is a fresh copy for each bar, so one
        // long number does not narrow the next.
        if (w > slot) f.setStretch(std::max(40, static_cast<int>(100 * slot / w)));
        p.setFont(f);
        p.drawText(QRectF(bar.left() - slot * 0.15, bar.top() - label, slot, label),
                   Qt::AlignHCenter | Qt::AlignBottom, text);
        p.setFont(small);
    }
    p.setPen(kAxisText);
    p.drawText(QRectF(area.left(), plot.bottom() + 2, area.width(), label),
               Qt::AlignRight | Qt::AlignTop,
               (day.closed ? QObject::tr("grey: the dry spell at close; newest at the right")
                           : QObject::tr("grey: the dry spell now; newest at the right")) +
                   QStringLiteral(" ▶"));
    p.restore();
}

namespace {

// Where the slump graph draws: its plot inside `area`, the points from `bottom` to `top` in grid
// steps of `step`, the games from 0 to `games`.
struct SlumpFrame {
    QRectF area, plot;
    double top = 0, bottom = 0, step = 1, games = 1, axis = 0, line = 0;
    double x(double g) const { return plot.left() + plot.width() * g / games; }
    // Points grow upwards while pixels grow downwards, hence top minus v: from 200 to -200, a
    // value of 100 lies a quarter of the way down. It needs top and bottom apart, which slumpFrame
    // sees to; the defaults here are equal.
    double y(double v) const { return plot.top() + plot.height() * (top - v) / (top - bottom); }
};

// The day's band, when the reader worked it out for the figures shown.
const DayChance* chanceFor(const CounterDay& day) {
    // The band counts only if it was worked out for the same number of games and the same starting
    // mode as the figures. Otherwise the result is null, and the graph goes without the band and
    // its two lines of text. The pointer looks into the day and lasts no longer than it.
    const history::DayFigures& f = day.figures;
    const DayChance& c = day.chance;
    return f.games > 0 && c.games == f.games && c.startsInKakuhen == f.startsInKakuhen &&
                   !c.steps.empty()
               ? &c
               : nullptr;
}

// Fixes the scales and margins once, so that band, grid, words and series land on the same
// coordinates. The font given must be the one the labels are drawn in, since the axis width and
// line height come from it.
SlumpFrame slumpFrame(const QRectF& area, const history::DayFigures& figures,
                      const DayChance* chance, const QFont& small, const QLocale& locale) {
    SlumpFrame f;
    f.area = area;
    // At least 10 games across, so an empty day still has an axis and x() does not divide by zero.
    f.games = std::max<double>(10, static_cast<double>(figures.games));
    // What chance allows at the day's end: the band widens with the games, so its end is its
    // widest; the points axis covers it as well as the day's own extremes.
    const ChanceBand band = chance ? chance->steps.back().band : ChanceBand{};
    // The extremes start from 100 and -100, so zero is inside the axis and a quiet day is not
    // blown up to the full height.
    f.top = std::max({100.0, static_cast<double>(figures.highestPoints), band.high()});
    f.bottom = std::min({-100.0, static_cast<double>(figures.lowestPoints), band.low()});
    f.step = gridStep(f.top - f.bottom, 4);
    // Both ends move outwards to whole multiples of the step, which puts a grid line on each end
    // and one on zero. With a step of 200, a top of 370 becomes 400 and a bottom of -420 becomes
    // -600.
    f.top = std::ceil(f.top / f.step) * f.step;
    f.bottom = std::floor(f.bottom / f.step) * f.step;
    // The axis as wide as its widest label, so that no sign or digit is lost.
    const QFontMetricsF fm(small);
    // The half step of slack keeps the top label in the loop if the repeated additions end a hair
    // above it. drawSlumpGrid walks the same values, so the widths measured here are those it
    // draws.
    for (double v = f.bottom; v <= f.top + f.step / 2; v += f.step)
        f.axis = std::max(f.axis, fm.horizontalAdvance(locale.toString(static_cast<qint64>(v))));
    f.axis += 8;
    f.line = small.pixelSize() + 4;
    // Above the plot is one line for the title and legend. Below it are four: the game numbers,
    // the axis title and the two lines about chance, whose room is kept even when there is no
    // band.
    f.plot = area.adjusted(f.axis, f.line + 2, -8, -4 * f.line - 2);
    return f;
}

// The band of chance under everything else: the mean path and the 95 % of days of each length,
// traced along the games.
void drawChanceBand(QPainter& p, const SlumpFrame& f, const DayChance* chance) {
    if (!chance) return;
    QPolygonF upper, lower;
    QPainterPath mean;
    for (std::size_t i = 0; i < chance->steps.size(); ++i) {
        const std::int64_t g = chance->steps[i].games;
        const ChanceBand& b = chance->steps[i].band;
        upper << QPointF(f.x(static_cast<double>(g)), f.y(b.high()));
        // The lower edge is gathered backwards so that, appended to the upper one, it makes a
        // single outline: games 0, 10, 20 along the top, then 20, 10, 0 along the bottom. In the
        // same order as the top, the outline would cross itself.
        lower.prepend(QPointF(f.x(static_cast<double>(g)), f.y(b.low())));
        if (i == 0)
            mean.moveTo(f.x(0), f.y(0));
        else
            mean.lineTo(f.x(static_cast<double>(g)), f.y(b.mean));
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
void drawSlumpGrid(QPainter& p, const SlumpFrame& f, const QFontMetricsF& fm,
                   const QLocale& locale) {
    for (double v = f.bottom; v <= f.top + f.step / 2; v += f.step) {
        p.setPen(QPen(v == 0 ? kAxisText : kGrid, v == 0 ? 1.5 : 1));
        p.drawLine(QPointF(f.plot.left(), f.y(v)), QPointF(f.plot.right(), f.y(v)));
        p.setPen(kAxisText);
        p.drawText(QRectF(f.area.left(), f.y(v) - 10, f.axis - 4, 20),
                   Qt::AlignRight | Qt::AlignVCenter, locale.toString(static_cast<qint64>(v)));
    }
    const double gameStep = gridStep(f.games, 5);
    // Starts one step in, as game 0 is the plot's left edge, and stops at the last whole step:
    // with a step of 200, a day of 1,030 games has its last line at 1,000.
    for (double g = gameStep; g <= f.games; g += gameStep) {
        p.setPen(kGrid);
        p.drawLine(QPointF(f.x(g), f.plot.top()), QPointF(f.x(g), f.plot.bottom()));
        p.setPen(kAxisText);
        const QString text = locale.toString(static_cast<qint64>(g));
        const double w = fm.horizontalAdvance(text) + 4;
        // Centred on its line, but pushed inwards where it would leave the area. The area has to
        // be wider than the label for the clamp's bounds to be in order.
        const double left = std::clamp(f.x(g) - w / 2, f.area.left(), f.area.right() - w);
        p.drawText(QRectF(left, f.plot.bottom() + 2, w, f.line), Qt::AlignHCenter | Qt::AlignTop,
                   text);
    }
}

// Axis titles, the reading of the day against the band on a line of its own, and the legend.
void drawSlumpWords(QPainter& p, const SlumpFrame& f, const QFontMetricsF& fm,
                    const history::DayFigures& figures, const DayChance* chance, bool closed,
                    bool launch) {
    p.setPen(kAxisText);
    p.drawText(QRectF(f.area.left(), f.area.top(), f.area.width() / 2, f.line),
               Qt::AlignLeft | Qt::AlignVCenter, QObject::tr("points"));
    p.drawText(QRectF(f.plot.left(), f.plot.bottom() + f.line, f.plot.width(), f.line),
               Qt::AlignHCenter | Qt::AlignVCenter,
               launch   ? QObject::tr("games of the launch")
               : closed ? QObject::tr("games of the day")
                        : QObject::tr("games today"));
    if (chance) {
        const QString reading = CounterText::chanceLine(chance->reading);
        const QString text =
            launch ? QObject::tr("band: 95% of days, exact; the launch is %1").arg(reading)
                   : QObject::tr("band: 95% of days, exact; the day is %1").arg(reading);
        const QFont small = p.font();
        QFont narrowed = small;
        const double w = QFontMetricsF(narrowed).horizontalAdvance(text);
        // Only a reading too long for the area is condensed, down to half width: 600 pixels of
        // text in 480 are set at 80 %. The standing line below uses the same font, and the former
        // one is put back after it.
        if (w > f.area.width())
            narrowed.setStretch(std::max(50, static_cast<int>(100 * f.area.width() / w)));
        p.setFont(narrowed);
        p.setPen(kBand);
        p.drawText(QRectF(f.area.left(), f.plot.bottom() + 2 * f.line, f.area.width(), f.line),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
        p.drawText(QRectF(f.area.left(), f.plot.bottom() + 3 * f.line, f.area.width(), f.line),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   CounterText::standingLine(figures.games, chance->reading));
        p.setFont(small);
    }
    // The legend is laid from right to left: each call moves lx past its text and dot, so the
    // first key named ends up rightmost and the last one leftmost.
    double lx = f.area.right() - 8;
    const auto key = [&](const QString& text, const QColor& c) {
        const double w = fm.horizontalAdvance(text);
        lx -= w;
        p.setPen(kAxisText);
        p.drawText(QRectF(lx, f.area.top(), w + 2, f.line), Qt::AlignLeft | Qt::AlignVCenter, text);
        lx -= 10;
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(lx + 4, f.area.top() + f.line / 2), 3, 3);
        lx -= 8;
    };
    key(QObject::tr("re-lottery"), jackpotColor(JackpotKind::Relottery));
    key(QObject::tr("normal"), jackpotColor(JackpotKind::Normal));
    key(QObject::tr("kakuhen"), jackpotColor(JackpotKind::Kakuhen));
}

// The thinned series: each bucket's lowest to highest, the line through its last points, and one
// jackpot mark a bucket at most, at the bucket's last points.
void drawSlumpSeries(QPainter& p, const SlumpFrame& f, const CounterDay& day) {
    const auto& slump = day.slump;
    QPainterPath path(QPointF(f.x(0), f.y(0)));
    p.setPen(QPen(kLine, 1.0));
    for (const history::SlumpBucket& b : slump) {
        const double g = static_cast<double>(b.lastGame);
        // With one game to a bucket the line itself shows every value; the upright strokes are for
        // wider buckets, whose swings the line through the last points would hide.
        if (day.bucketWidth > 1 && b.high != b.low)
            p.drawLine(QPointF(f.x(g), f.y(static_cast<double>(b.low))),
                       QPointF(f.x(g), f.y(static_cast<double>(b.high))));
        path.lineTo(f.x(g), f.y(static_cast<double>(b.last)));
    }
    p.setPen(QPen(kLine, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);

    p.setPen(Qt::NoPen);
    const double radius = day.marks.size() > 200 ? 2 : 3;
    for (const history::DayJackpot& j : day.marks) {
        // Finds the first bucket that ends at or after the jackpot's game, which needs the buckets
        // in rising order of lastGame. With buckets ending at 10, 20 and 30, a jackpot at game 14
        // is marked at 20, on the line. One beyond the last bucket is left out.
        const auto it = std::lower_bound(
            slump.begin(), slump.end(), j.dayGame,
            [](const history::SlumpBucket& b, std::int64_t g) { return b.lastGame < g; });
        if (it == slump.end()) continue;
        p.setBrush(jackpotColor(j.kind));
        p.drawEllipse(
            QPointF(f.x(static_cast<double>(it->lastGame)), f.y(static_cast<double>(it->last))),
            radius, radius);
    }
}

} // namespace

// Samples the band along the day instead of at each game. The games and starting mode are stored
// with it so that chanceFor can tell whether it still fits the figures; with no games, steps stays
// empty and chanceFor turns it down.
DayChance chanceOf(const history::DayFigures& figures) {
    DayChance c;
    const std::int64_t games = figures.games;
    c.games = games;
    c.startsInKakuhen = figures.startsInKakuhen;
    if (games <= 0) return c;
    std::int64_t step = 1;
    // Takes the first of 1, 2, 5, 10, 20, 50 and so on that covers the games in 24 steps. For
    // 1,000 games, 20 reaches only 480 and 50 reaches 1,200, so the step is 50. The inner test
    // stops the climb within a decade: 30 games stay at 2.
    for (std::int64_t scale = 1; step * 24 < games; scale *= 10)
        for (const std::int64_t m : {1, 2, 5})
            if (step * 24 < games) step = m * scale;
    // Game 0 comes first, where drawChanceBand starts the mean path. The loop stops short of the
    // last game, which is added once below, so the final entry is the day's end whatever the step;
    // slumpFrame reads it as such.
    for (std::int64_t g = 0; g < games; g += step)
        c.steps.push_back({g, chanceBand(g, figures.startsInKakuhen)});
    c.steps.push_back({games, chanceBand(games, figures.startsInKakuhen)});
    c.reading = readChance(games, figures.points, figures.startsInKakuhen);
    return c;
}

// Each layer covers the ones before it: band, grid, words, then the day's own line and marks. The
// font is set before it is measured, as the frame and all labels depend on its size.
void paintSlumpGraph(QPainter& p, const QRectF& area, const CounterDay& day) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont small = p.font();
    // Bigger with the graph, up to a size that leaves the plot its room in a wide window.
    small.setPixelSize(std::clamp(static_cast<int>(area.height() / 16), 9, 16));
    p.setFont(small);
    const QLocale locale;
    const QFontMetricsF fm(small);
    const DayChance* chance = chanceFor(day);
    const SlumpFrame frame = slumpFrame(area, day.figures, chance, small, locale);
    drawChanceBand(p, frame, chance);
    drawSlumpGrid(p, frame, fm, locale);
    drawSlumpWords(p, frame, fm, day.figures, chance, day.closed, day.launch);
    drawSlumpSeries(p, frame, day);
    p.restore();
}

// Draws the same picture to either format, chosen by the file's ending: .svg in any case gives a
// vector file, any other name a PNG. False means that it could not be written.
bool saveSlumpGraph(const QString& file, const CounterDay& day, const QString& title) {
    const QSize size(900, 480);
    const QRectF whole(QPointF(0, 0), size);
    const auto paint = [&](QPainter& p) {
        // Also gives the image its first contents, since a new QImage of a given size starts with
        // undefined pixels.
        p.fillRect(whole, kPanel);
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
        // Ending the painter is what completes the SVG document, so its result is returned instead
        // of leaving that to the destructor.
        return p.end();
    }
    QImage image(size, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        paint(p);
    }
    return image.save(file, "PNG");
}

} // namespace marovel::view
