// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How a run is judged: the chi-square tests of counts against the rules' shares, the exact
// binomial and longest-spell p-values, and the verdict over every test and judged figure,
// Bonferroni's correction over them with a nested family counted as one test.
#include "sim/stats/verdict.h"

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <map>

namespace marovel::sim {

// Turns observed counts into p-values, and a run's p-values into one decision. pearson and
// hazardFit merge thin cells, sum a chi-square and leave p empty when too little is left to test;
// judge passes over such fits. binomialP and longestSpellP give a bare probability, with
// impossible and certain cases settled before any formula runs. judge collects the p-values of the
// fits and of the figures in the sections, corrects them for their number and names those that
// fail. The functions share no state, so one can be called without the others.
Verdict judge(const Summary& s) {
    Verdict v;
    struct Test {
        std::string key;
        double p;
        int counted; // the tests of its family, 1 alone
    };
    std::vector<Test> tests;
    std::vector<std::string> families;
    std::map<std::string, std::vector<Test>> members;
    for (const FitTest& f : s.fits)
        if (f.p) tests.push_back({f.key, *f.p, 1});
    for (const Section& sec : s.sections)
        for (const Figure& f : sec.figures) {
            const auto p = f.pValue();
            if (!p || std::isnan(*p)) continue;
            // Comes after the check for a missing p-value, so v.left counts figures that could
            // have been tested but do not enter the correction.
            if (!f.judged) {
                ++v.left;
                continue;
            }
            if (f.family.empty()) {
                tests.push_back({f.key, *p, 1});
                continue;
            }
            // The vector keeps the families in order of first appearance, one entry a family; the
            // map alone would give them in key order.
            if (!members.contains(f.family)) families.push_back(f.family);
            members[f.family].push_back({f.key, *p, 1});
        }
    // Must be taken before the loop below appends the family members to tests. Three lone tests
    // and a family of four count 3 + 1 = 4, not 7.
    v.tests = static_cast<int>(tests.size() + families.size());
    for (const std::string& family : families) {
        const auto& m = members[family];
        // A member is corrected twice, here for its family's size and below for v.tests. With
        // level 0.01, four tests and a family of five, it fails below 0.01 / 4 / 5 = 0.0005.
        for (const Test& t : m)
            tests.push_back({t.key, std::min(1.0, t.p * static_cast<double>(m.size())), 0});
    }
    for (const Test& t : tests) {
        if (t.p < v.level / v.tests) v.failing.push_back(t.key);
        v.p = std::min(v.p, std::min(1.0, t.p * v.tests));
    }
    return v;
}

FitTest pearson(std::string key, std::string label, const std::vector<double>& observed,
                const std::vector<double>& shares, bool tail) {
    FitTest f{std::move(key), std::move(label), 0, 0, 0, std::nullopt};
    double n = 0;
    for (const double o : observed)
        n += o;
    struct Cell {
        double observed, expected;
    };
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < observed.size(); ++i)
        cells.push_back({observed[i], n * shares[i]});
    constexpr double kLeast = 5;
    if (tail) {
        // Looks at the last cell alone. Expected counts 20, 6, 3, 1 become 20, 6, 4 and then 20,
        // 10, where merging stops.
        while (cells.size() > 1 && cells.back().expected < kLeast) {
            const Cell last = cells.back();
            cells.pop_back();
            cells.back().observed += last.observed;
            cells.back().expected += last.expected;
        }
    } else {
        Cell pool{0, 0};
        std::vector<Cell> kept;
        bool pooled = false;
        for (const Cell& c : cells) {
            if (c.expected < kLeast) {
                pool.observed += c.observed;
                pool.expected += c.expected;
                pooled = true;
            } else {
                kept.push_back(c);
            }
        }
        if (pooled) {
            // A pool expected 2 times joins the smallest kept cell, while one expected 7 times
            // stands as a cell of its own.
            if (pool.expected < kLeast && !kept.empty()) {
                auto smallest = std::min_element(kept.begin(), kept.end(), [](auto& a, auto& b) {
                    return a.expected < b.expected;
                });
                smallest->observed += pool.observed;
                smallest->expected += pool.expected;
            } else {
                kept.push_back(pool);
            }
        }
        cells = std::move(kept);
    }
    f.categories = static_cast<int>(cells.size());
    // The size test comes first because front() needs a cell. With tail, the first cell can still
    // be thin when a large one follows it.
    if (cells.size() < 2 || cells.front().expected < kLeast) return f;
    for (const Cell& c : cells)
        f.chiSquare += (c.observed - c.expected) * (c.observed - c.expected) / c.expected;
    // The expected counts are scaled to the observed total, which takes away one degree of
    // freedom.
    f.df = f.categories - 1;
    f.p = boost::math::cdf(
        boost::math::complement(boost::math::chi_squared_distribution<double>(f.df), f.chiSquare));
    return f;
}

FitTest hazardFit(std::string key, std::string label, const std::vector<double>& reached,
                  const std::vector<double>& ended, double h) {
    FitTest f{std::move(key), std::move(label), 0, 0, 0, std::nullopt};
    struct Cell {
        double atRisk, ended;
    };
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < reached.size(); ++i)
        cells.push_back({reached[i], ended[i]});
    constexpr double kLeast = 5;
    // Both outcomes need an expected count of 5: with 100 at risk and h 0.02, 2 are expected to
    // end and 98 to go on, so the cell is small.
    const auto small = [h](const Cell& c) {
        return std::min(c.atRisk * h, c.atRisk * (1 - h)) < kLeast;
    };
    while (cells.size() > 1 && small(cells.back())) {
        const Cell last = cells.back();
        cells.pop_back();
        cells.back().atRisk += last.atRisk;
        cells.back().ended += last.ended;
    }
    f.categories = static_cast<int>(cells.size());
    if (cells.empty() || small(cells.front()) || !(h > 0 && h < 1)) return f;
    // The divisor is the binomial variance. With 100 at risk, h 0.1 and 16 ended, the cell adds 6
    // * 6 / 9 = 4.
    for (const Cell& c : cells)
        f.chiSquare +=
            (c.ended - c.atRisk * h) * (c.ended - c.atRisk * h) / (c.atRisk * h * (1 - h));
    // Every cell a binomial of its own, the chance known: a degree of freedom each.
    f.df = f.categories;
    f.p = boost::math::cdf(
        boost::math::complement(boost::math::chi_squared_distribution<double>(f.df), f.chiSquare));
    return f;
}

double binomialP(std::int64_t k, std::int64_t n, double q) {
    if (n <= 0) return 1;
    if (k < 0 || k > n) return 0;
    // With a chance of 0 or 1 a single count is possible, so the answer is 1 for that count and 0
    // for others.
    if (q <= 0) return k == 0 ? 1 : 0;
    if (q >= 1) return k == n ? 1 : 0;
    const boost::math::binomial_distribution<double> law(static_cast<double>(n), q);
    const double below = boost::math::cdf(law, static_cast<double>(k));
    // This tail includes k itself, hence k - 1. For k 0 that would be -1, outside the
    // distribution's range.
    const double above =
        k == 0 ? 1.0 : boost::math::cdf(boost::math::complement(law, static_cast<double>(k - 1)));
    // Two-sided: twice the smaller tail. For k 0 of 10 at q 0.5 that is 2 / 1024. Both tails hold
    // k, so the double can pass 1 and is capped.
    return std::min(1.0, 2 * std::min(below, above));
}

double longestSpellP(std::int64_t games, std::int64_t spells, double jackpot) {
    if (games <= 1 || spells <= 0) return games <= 1 && spells > 0 ? 1 : 0;
    // One spell lasts at least `games` games: no payout in its first games - 1.
    const double one = std::exp(static_cast<double>(games - 1) * std::log1p(-jackpot));
    // This is 1 - (1 - one)^spells: with jackpot 0.5, games 3 and spells 2, one is 0.25 and the
    // result 0.4375. expm1 and log1p keep the digits of a tiny chance, which 1 - one would round
    // away.
    return -std::expm1(static_cast<double>(spells) * std::log1p(-one));
}

} // namespace marovel::sim
