// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/output/slump_plot.h"

#include "sim/run/excerpt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace marovel::sim {

namespace {

// Coordinates with one decimal: a tenth of a pixel is fine enough for the picture and keeps the
// long point lists short.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string label(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// slumpSvg starts again at the first colour after the tenth machine, whereas legend() indexes
// without wrapping.
constexpr std::array<const char*, 10> kColours{"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728",
                                               "#9467bd", "#8c564b", "#e377c2", "#7f7f7f",
                                               "#bcbd22", "#17becf"};

// The margins leave a plot of 860 by 440: x runs from 80 to 940, y from 50 to 490. The svg header
// in slumpSvg repeats the full size as text and must be changed along with these.
constexpr double kWidth = 960, kHeight = 540, kLeft = 80, kRight = 20, kTop = 50, kBottom = 50;

// The picture's scales: games across, points up, both on round steps.
struct Frame {
    // Starting low and high at 0 keeps the zero line, where each machine starts, inside the
    // picture even if the points stay on one side of it.
    double low = 0, high = 0, yStep = 1, xStep = 1, xMax = 1;

    explicit Frame(const std::vector<SlumpSeries>& machines) {
        // Starts at 1 so that the games axis has a length even without machines or buckets; x()
        // divides by xMax.
        double maxGame = 1;
        for (const SlumpSeries& s : machines)
            for (const auto& b : s.buckets()) {
                maxGame = std::max(
                    {maxGame, static_cast<double>(b.minGame), static_cast<double>(b.maxGame)});
                low = std::min(low, static_cast<double>(b.minPoints));
                high = std::max(high, static_cast<double>(b.maxPoints));
            }
        yStep = niceStep(high - low, 5);
        xStep = niceStep(maxGame, 5);
        // Widens the range to whole steps: with a step of 1000, -2300 to 4100 becomes -3000 to
        // 5000. The steps must be known before this.
        low = std::floor(low / yStep) * yStep;
        high = std::ceil(high / yStep) * yStep;
        // With no points above or below zero, both ends are 0; one step of height keeps y() from
        // dividing by zero.
        if (high <= low) high = low + yStep;
        xMax = std::ceil(maxGame / xStep) * xStep;
    }
    double x(double game) const { return kLeft + game / xMax * (kWidth - kLeft - kRight); }
    // SVG counts y downwards, so the highest points map to the top margin, 50, and the lowest to
    // 490.
    double y(double points) const {
        return kTop + (high - points) / (high - low) * (kHeight - kTop - kBottom);
    }
};

// The grid, its labels and the names of the axes.
std::string axes(const Frame& f) {
    std::string svg;
    // The half step of slack lets the last grid line through when repeated addition has landed
    // slightly above high.
    for (double v = f.low; v <= f.high + f.yStep / 2; v += f.yStep) {
        // Repeated addition may miss zero by a tiny amount, so the step nearest to zero counts as
        // the zero line and is drawn darker.
        const bool zero = std::abs(v) < f.yStep / 2;
        svg += "<line x1=\"" + num(kLeft) + "\" x2=\"" + num(kWidth - kRight) + "\" y1=\"" +
               num(f.y(v)) + "\" y2=\"" + num(f.y(v)) + "\" stroke=\"" + (zero ? "#444" : "#ddd") +
               "\"/>\n";
        svg += "<text x=\"" + num(kLeft - 6) + "\" y=\"" + num(f.y(v) + 4) +
               "\" text-anchor=\"end\">" + label(v) + "</text>\n";
    }
    for (double g = 0; g <= f.xMax + f.xStep / 2; g += f.xStep) {
        svg += "<line x1=\"" + num(f.x(g)) + "\" x2=\"" + num(f.x(g)) + "\" y1=\"" + num(kTop) +
               "\" y2=\"" + num(kHeight - kBottom) + "\" stroke=\"#eee\"/>\n";
        // The last label ends at its tick: centred there it would reach past the picture.
        const bool last = g + f.xStep > f.xMax + f.xStep / 2;
        svg += "<text x=\"" + num(f.x(g)) + "\" y=\"" + num(kHeight - kBottom + 16) +
               "\" text-anchor=\"" + (last ? "end" : "middle") + "\">" + label(g) + "</text>\n";
    }
    svg += "<text x=\"" + num((kLeft + kWidth - kRight) / 2) + "\" y=\"" + num(kHeight - 12) +
           "\" text-anchor=\"middle\">games</text>\n";
    svg += "<text transform=\"translate(18 " + num((kTop + kHeight - kBottom) / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">points</text>\n";
    return svg;
}

// One machine's line through its buckets, and a dot at each bucket's first jackpot.
std::string series(const Frame& f, const SlumpSeries& machine, const char* colour) {
    // The line begins at game 0 with 0 points, ahead of the first bucket.
    std::string line = "<polyline fill=\"none\" stroke-width=\"1\" stroke=\"" +
                       std::string(colour) + "\" points=\"" + num(f.x(0)) + "," + num(f.y(0));
    std::string dots;
    for (const auto& b : machine.buckets()) {
        // The lowest and highest points of the bucket, in the order they came.
        const bool minFirst = b.minGame <= b.maxGame;
        const auto point = [&](std::int64_t game, std::int64_t points) {
            line += " " + num(f.x(static_cast<double>(game))) + "," +
                    num(f.y(static_cast<double>(points)));
        };
        // Plotting the earlier extreme first keeps the line from running backwards: with the
        // minimum at game 120 and the maximum at game 80, the maximum is drawn first.
        point(minFirst ? b.minGame : b.maxGame, minFirst ? b.minPoints : b.maxPoints);
        // If both extremes fall on the same game, one point is enough.
        if (b.minGame != b.maxGame)
            point(minFirst ? b.maxGame : b.minGame, minFirst ? b.maxPoints : b.minPoints);
        // Game 0 marks a bucket without a jackpot.
        if (b.jackpotGame != 0)
            dots += "<circle cx=\"" + num(f.x(static_cast<double>(b.jackpotGame))) + "\" cy=\"" +
                    num(f.y(static_cast<double>(b.jackpotPoints))) + "\" r=\"2\"/>";
    }
    std::string svg = line + "\"/>\n";
    // The dots follow the line so that they are painted over it, and share one group that carries
    // the colour once.
    if (!dots.empty())
        svg += "<g fill=\"" + std::string(colour) + "\" fill-opacity=\"0.6\">" + dots + "</g>\n";
    return svg;
}

// Which colour is which machine, for a few machines.
std::string legend(std::size_t machines) {
    // The number of machines must not exceed the number of colours, which slumpSvg checks before
    // calling. Rows are 16 apart, with the first text at y = 64.
    std::string svg;
    for (std::size_t m = 0; m < machines; ++m) {
        const double ly = kTop + 14 + 16 * static_cast<double>(m);
        svg += "<rect x=\"" + num(kLeft + 10) + "\" y=\"" + num(ly - 9) +
               "\" width=\"12\" height=\"3\" fill=\"" + kColours[m] + "\"/><text x=\"" +
               num(kLeft + 28) + "\" y=\"" + num(ly) + "\">machine " + std::to_string(m) +
               "</text>\n";
    }
    return svg;
}

} // namespace

std::string slumpSvg(const std::vector<SlumpSeries>& machines, const std::string& subtitle) {
    // The scales are taken over all the machines before anything is drawn, so that their lines can
    // be compared.
    const Frame frame(machines);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"540\" "
        "viewBox=\"0 0 960 540\" font-family=\"sans-serif\" font-size=\"12\">\n"
        "<rect width=\"960\" height=\"540\" fill=\"white\"/>\n"
        "<text x=\"480\" y=\"22\" text-anchor=\"middle\" font-size=\"16\">Slump graph: "
        "points against games</text>\n";
    // The subtitle comes from the caller and is escaped, as a bare "<" or "&" would break the XML.
    svg += "<text x=\"480\" y=\"40\" text-anchor=\"middle\" fill=\"#555\">" + xmlEscaped(subtitle) +
           "; dots mark jackpots</text>\n";
    svg += axes(frame);
    for (std::size_t m = 0; m < machines.size(); ++m)
        svg += series(frame, machines[m], kColours[m % kColours.size()]);
    // A single line needs no legend, and beyond ten machines a colour would stand for more than
    // one.
    if (machines.size() > 1 && machines.size() <= kColours.size()) svg += legend(machines.size());
    svg += "</svg>\n";
    return svg;
}

} // namespace marovel::sim
