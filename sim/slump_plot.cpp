// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/slump_plot.h"

#include "sim/excerpt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace marovel::sim {

// At most maxBuckets points ranges are kept, however many games are added; a maximum below 2 is
// raised to 2.
SlumpSeries::SlumpSeries(std::size_t maxBuckets)
    : maxBuckets_(std::max<std::size_t>(maxBuckets, 2)) {
    buckets_.reserve(maxBuckets_);
}

// Takes up a series from buckets made earlier. The buckets must be the unbroken run from game 1 at
// this width, because add() finds its place from the game number and the bucket count alone; the
// width is also its divisor, so it must not be 0.
SlumpSeries::SlumpSeries(std::size_t maxBuckets, std::int64_t gamesPerBucket,
                         std::vector<Bucket> buckets)
    : maxBuckets_(std::max<std::size_t>(maxBuckets, 2)), width_(gamesPerBucket),
      buckets_(std::move(buckets)) {}

// Games must come in rising order, numbered from 1 with none left out: the point goes into the
// last bucket, and at most one bucket is opened per call. At width 2, games 1 and 2 fall in bucket
// 0 and game 3 opens bucket 1.
void SlumpSeries::add(std::int64_t game, std::int64_t points, bool jackpot) {
    auto index = static_cast<std::size_t>((game - 1) / width_);
    // One halving is enough when games come one by one. With 4 buckets of width 1, game 5 has
    // index 4; halving leaves 2 buckets of width 2, and the new index 2 opens a third.
    if (index >= maxBuckets_) {
        halve();
        index = static_cast<std::size_t>((game - 1) / width_);
    }
    // The lowest and highest points both start at this game, and a jackpot game of 0 means none
    // yet. The strict comparisons below keep the earliest game on a tie.
    if (index >= buckets_.size()) buckets_.push_back({game, points, game, points, 0, 0});
    Bucket& b = buckets_.back();
    if (points < b.minPoints) b.minGame = game, b.minPoints = points;
    if (points > b.maxPoints) b.maxGame = game, b.maxPoints = points;
    // Only the first jackpot of a bucket is kept, so later ones in the same bucket get no dot of
    // their own.
    if (jackpot && b.jackpotGame == 0) b.jackpotGame = game, b.jackpotPoints = points;
}

// Two buckets become one: twice the games each.
void SlumpSeries::halve() {
    std::vector<Bucket> merged;
    merged.reserve(maxBuckets_);
    // Bucket i moves to i / 2, which is where add() looks once the width has doubled. An odd last
    // bucket is carried over alone and stays half full: of 3 buckets at width 1, the third becomes
    // the second at width 2 and still has room for game 4.
    for (std::size_t i = 0; i < buckets_.size(); i += 2) {
        Bucket b = buckets_[i];
        if (i + 1 < buckets_.size()) {
            const Bucket& c = buckets_[i + 1];
            if (c.minPoints < b.minPoints) b.minGame = c.minGame, b.minPoints = c.minPoints;
            if (c.maxPoints > b.maxPoints) b.maxGame = c.maxGame, b.maxPoints = c.maxPoints;
            // The earlier bucket's jackpot wins; if neither has one, the 0 is copied and still
            // means none.
            if (b.jackpotGame == 0)
                b.jackpotGame = c.jackpotGame, b.jackpotPoints = c.jackpotPoints;
        }
        merged.push_back(b);
    }
    buckets_ = std::move(merged);
    // Must change together with the buckets, or the indices in add() would no longer match them.
    width_ *= 2;
}

namespace {

// A step of 1, 2 or 5 times a power of ten giving about five grid lines.
double niceStep(double range) {
    // Counting a range below 1 as 1 keeps the logarithm's argument above zero. A range of 12000
    // gives raw 2400 and magnitude 1000, so the step is 5000.
    const double raw = std::max(range, 1.0) / 5;
    const double magnitude = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * magnitude) return m * magnitude;
    // Reached when raw lies above 5 magnitudes: a range of 30000 gives raw 6000 and a step of
    // 10000.
    return 10 * magnitude;
}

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

constexpr std::array<const char*, 10> kColours{"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728",
                                               "#9467bd", "#8c564b", "#e377c2", "#7f7f7f",
                                               "#bcbd22", "#17becf"};

} // namespace

// Works in two passes: the first finds the ranges over all machines, which fix the scales, and the
// second draws. Later elements cover earlier ones, so the grid comes before the lines and each
// machine's dots after its line.
std::string slumpSvg(const std::vector<SlumpSeries>& machines, const std::string& subtitle) {
    constexpr double width = 960, height = 540, left = 80, right = 20, top = 50, bottom = 50;
    // Starting from these values keeps 0 points in the picture and xMax above zero even when no
    // machine has a bucket.
    double maxGame = 1, low = 0, high = 0;
    for (const SlumpSeries& s : machines)
        for (const auto& b : s.buckets()) {
            maxGame =
                std::max({maxGame, static_cast<double>(b.minGame), static_cast<double>(b.maxGame)});
            low = std::min(low, static_cast<double>(b.minPoints));
            high = std::max(high, static_cast<double>(b.maxPoints));
        }
    // The steps come from the raw ranges, then the bounds move outward to whole steps. Points from
    // -2300 to 9700 give a step of 5000 and an axis from -5000 to 10000.
    const double yStep = niceStep(high - low), xStep = niceStep(maxGame);
    low = std::floor(low / yStep) * yStep;
    high = std::ceil(high / yStep) * yStep;
    // If all points are 0, both bounds are 0, and y() would divide by zero without this.
    if (high <= low) high = low + yStep;
    const double xMax = std::ceil(maxGame / xStep) * xStep;
    const auto x = [&](double game) { return left + game / xMax * (width - left - right); };
    // SVG counts y downward, so the highest value maps to the top: high lands at 50 and low at
    // 490.
    const auto y = [&](double points) {
        return top + (high - points) / (high - low) * (height - top - bottom);
    };

    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"540\" "
        "viewBox=\"0 0 960 540\" font-family=\"sans-serif\" font-size=\"12\">\n"
        "<rect width=\"960\" height=\"540\" fill=\"white\"/>\n"
        "<text x=\"480\" y=\"22\" text-anchor=\"middle\" font-size=\"16\">Slump graph: "
        "points against games</text>\n";
    svg += "<text x=\"480\" y=\"40\" text-anchor=\"middle\" fill=\"#555\">" + xmlEscaped(subtitle) +
           "; dots mark jackpots</text>\n";
    // Grid and axes.
    for (double v = low; v <= high + yStep / 2; v += yStep) {
        // v is built up by repeated addition and may miss 0 by a rounding error, hence half a step
        // of tolerance here and in the loop's bound.
        const bool zero = std::abs(v) < yStep / 2;
        svg += "<line x1=\"" + num(left) + "\" x2=\"" + num(width - right) + "\" y1=\"" +
               num(y(v)) + "\" y2=\"" + num(y(v)) + "\" stroke=\"" + (zero ? "#444" : "#ddd") +
               "\"/>\n";
        svg += "<text x=\"" + num(left - 6) + "\" y=\"" + num(y(v) + 4) +
               "\" text-anchor=\"end\">" + label(v) + "</text>\n";
    }
    for (double g = 0; g <= xMax + xStep / 2; g += xStep) {
        svg += "<line x1=\"" + num(x(g)) + "\" x2=\"" + num(x(g)) + "\" y1=\"" + num(top) +
               "\" y2=\"" + num(height - bottom) + "\" stroke=\"#eee\"/>\n";
        // The last label ends at its tick: centred there it would reach past the picture.
        const bool last = g + xStep > xMax + xStep / 2;
        svg += "<text x=\"" + num(x(g)) + "\" y=\"" + num(height - bottom + 16) +
               "\" text-anchor=\"" + (last ? "end" : "middle") + "\">" + label(g) + "</text>\n";
    }
    svg += "<text x=\"" + num((left + width - right) / 2) + "\" y=\"" + num(height - 12) +
           "\" text-anchor=\"middle\">games</text>\n";
    svg += "<text transform=\"translate(18 " + num((top + height - bottom) / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">points</text>\n";

    // Each line starts at 0 games and 0 points, before the first bucket. Colours repeat after ten
    // machines.
    for (std::size_t m = 0; m < machines.size(); ++m) {
        const char* colour = kColours[m % kColours.size()];
        std::string line = "<polyline fill=\"none\" stroke-width=\"1\" stroke=\"" +
                           std::string(colour) + "\" points=\"" + num(x(0)) + "," + num(y(0));
        std::string dots;
        for (const auto& b : machines[m].buckets()) {
            // The lowest and highest points of the bucket, in the order they came.
            const bool minFirst = b.minGame <= b.maxGame;
            const auto point = [&](std::int64_t game, std::int64_t points) {
                line += " " + num(x(static_cast<double>(game))) + "," +
                        num(y(static_cast<double>(points)));
            };
            // A bucket with 500 points at game 3 and -300 at game 7 is drawn as (3, 500), then (7,
            // -300), so the line never runs backwards.
            point(minFirst ? b.minGame : b.maxGame, minFirst ? b.minPoints : b.maxPoints);
            // When one game is both lowest and highest, a second point would only repeat the
            // first.
            if (b.minGame != b.maxGame)
                point(minFirst ? b.maxGame : b.minGame, minFirst ? b.maxPoints : b.minPoints);
            if (b.jackpotGame != 0)
                dots += "<circle cx=\"" + num(x(static_cast<double>(b.jackpotGame))) + "\" cy=\"" +
                        num(y(static_cast<double>(b.jackpotPoints))) + "\" r=\"2\"/>";
        }
        svg += line + "\"/>\n";
        if (!dots.empty())
            svg +=
                "<g fill=\"" + std::string(colour) + "\" fill-opacity=\"0.6\">" + dots + "</g>\n";
    }
    // Beyond ten machines a colour would stand for several, and kColours is indexed here without
    // the remainder, so this bound also keeps the index in range.
    if (machines.size() > 1 && machines.size() <= kColours.size())
        for (std::size_t m = 0; m < machines.size(); ++m) {
            const double ly = top + 14 + 16 * static_cast<double>(m);
            svg += "<rect x=\"" + num(left + 10) + "\" y=\"" + num(ly - 9) +
                   "\" width=\"12\" height=\"3\" fill=\"" + kColours[m] + "\"/><text x=\"" +
                   num(left + 28) + "\" y=\"" + num(ly) + "\">machine " + std::to_string(m) +
                   "</text>\n";
        }
    svg += "</svg>\n";
    return svg;
}

} // namespace marovel::sim
