// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The played sessions are a mix: a machine's first begins outside kakuhen mode, a later one in
// the mode the session before left, whose law is the chain's mix after those games. The law is
// linear in the start, so the sessions' law is the law from the average of their starts.
//
// A percentile's interval is the distribution-free one of order statistics: the sessions at
// the ranks that the binomial law of the count below the true quantile puts at 2.5 % and 97.5 %.
#include "sim/stats/session_risk.h"

#include "rules/law/machine_chain.h"
#include "rules/machine_clock.h"
#include "sim/stats/statistics.h"
#include "sim/stats/summary.h"

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace marovel::sim {
namespace {

double d(std::int64_t v) {
    return static_cast<double>(v);
}

std::int64_t countOf(const std::map<std::int64_t, std::int64_t>& m) {
    std::int64_t n = 0;
    for (const auto& [v, c] : m)
        n += c;
    return n;
}

// The average start of `machines` machines that each play `each` sessions of `games` games.
std::vector<double> averageStart(const rules::SessionChain& chain, std::int64_t each,
                                 std::int64_t games) {
    std::vector<double> now = chain.startMix(), sum(now.size(), 0.0);
    for (std::int64_t i = 0; i < each; ++i) {
        std::vector<double> next = chain.mixAfter(now, games);
        for (std::size_t s = 0; s < sum.size(); ++s)
            sum[s] += now[s];
        if (next == now) { // the mix stands still: every later session starts the same
            for (std::size_t s = 0; s < sum.size(); ++s)
                sum[s] += now[s] * d(each - i - 1);
            break;
        }
        now = std::move(next);
    }
    for (double& v : sum)
        v /= d(each);
    return sum;
}

// The value at 0-based rank r of the sessions' values.
double atRank(const std::map<std::int64_t, std::int64_t>& m, std::int64_t r) {
    std::int64_t seen = 0;
    for (const auto& [v, c] : m)
        if (r < (seen += c)) return d(v);
    return std::numeric_limits<double>::quiet_NaN();
}

// The q-quantile of the sessions (the smallest value with a share q at or below it) and its
// 95 % interval by order statistics; NaN ends where the sessions are too few.
Estimate quantileEstimate(const std::map<std::int64_t, std::int64_t>& m, double q) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::int64_t n = countOf(m);
    if (n == 0) return {nan, nan, nan};
    const double value =
        atRank(m, std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(q * d(n))) - 1));
    const boost::math::binomial_distribution<double> below(d(n), q);
    // The count of sessions below the quantile is binomial (n, q): ranks l and u hold it with
    // 95 %: P(l <= count < u) >= 0.95.
    const auto l = static_cast<std::int64_t>(boost::math::quantile(below, 0.025));
    const auto u =
        static_cast<std::int64_t>(boost::math::quantile(boost::math::complement(below, 0.025)));
    Estimate e{value, nan, nan};
    if (l >= 1 && u < n) {
        e.low = atRank(m, l - 1);
        e.high = atRank(m, u);
    }
    return e;
}

Figure lawFigure(std::string key, std::string label, const Estimate& e, double theory,
                 std::string note, const char* shown = "%.0f") { // "%.2f" for a mean
    const Format format = std::string_view(shown) == "%.0f" ? Format::Whole : Format::Number;
    Figure f{std::move(key),    std::move(label), format,       e.value, std::nullopt,
             Exact{theory, ""}, std::move(note),  std::nullopt, false,   {}};
    char text[32];
    std::snprintf(text, sizeof text, shown, theory);
    f.theory->text = text;
    if (!std::isnan(e.low)) f.interval = e;
    return f;
}

Figure shareFigure(std::string key, std::string label, double yes, double n, double theory,
                   std::string note) {
    const Estimate e = wilsonEstimate(yes, n);
    Figure f{std::move(key),    std::move(label), Format::Share, e.value, std::nullopt,
             Exact{theory, ""}, std::move(note),  std::nullopt,  false,   {}};
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", theory);
    f.theory->text = text;
    if (!std::isnan(e.low)) f.interval = e;
    if (n > 0) f.exactP = binomialP(std::llround(yes), std::llround(n), theory);
    return f;
}

std::string percentName(int p) {
    return std::to_string(p) + (p == 1 ? "st" : p == 2 ? "nd" : p == 3 ? "rd" : "th");
}

// The mean's interval by batch means of consecutive games holds only while every batch holds
// several sessions: with fewer, most batches hold one session or none, their spread is that of
// single sessions and their count overstates the degrees of freedom, so the interval is too
// narrow (one session gives it no width at all). Then the sessions themselves are the sample:
// Student's t over their points, with sessions - 1 degrees of freedom, for sessions long
// enough to forget the mode the one before handed on; a single session has no interval and
// judges nothing.
// True when there is a single session.
bool fewSessions(Figure& f, const std::map<std::int64_t, std::int64_t>& outcomes,
                 std::int64_t games) {
    const std::int64_t n = countOf(outcomes);
    if (n == 0) return false;
    if (n == 1) {
        f.interval.reset();
        f.judged = false;
        return true;
    }
    const std::int64_t batches = f.interval ? f.interval->df + 1 : 0;
    if (games < kFitGames || n >= 2 * batches) return false;
    double sum = 0, squares = 0;
    for (const auto& [v, c] : outcomes)
        sum += d(v) * d(c);
    const double mean = sum / d(n);
    for (const auto& [v, c] : outcomes)
        squares += (d(v) - mean) * (d(v) - mean) * d(c);
    const double se = std::sqrt(squares / d(n - 1) / d(n));
    const double half = studentT975(static_cast<long>(n - 1)) * se;
    f.interval = Estimate{mean, mean - half, mean + half, 0, se, static_cast<long>(n - 1)};
    return false;
}

} // namespace

std::int64_t lowestGamesOf(const rules::SessionChain& chain) {
    // The built-in machine's 10,000 games: 1.1e9 steps of the programme, under a second.
    constexpr double kSteps = 2.5e9;
    const double perGameSquared = static_cast<double>(chain.states.size()) *
                                  static_cast<double>(std::max<std::int64_t>(chain.maxCost(), 1)) /
                                  2;
    const auto games = static_cast<std::int64_t>(std::sqrt(kSteps / perGameSquared));
    return std::min(kLowestGames, games);
}

std::int64_t lawGamesOf(const rules::SessionChain& chain) {
    return chain.states.size() <= 2 ? kLawGames : 20'000;
}

std::optional<SessionRisk> sessionRisk(const Statistics& stats, const RunInfo& run) {
    const std::int64_t k = stats.sessionGames();
    const std::int64_t sessions = countOf(stats.sessionOutcomes());
    const rules::SessionChain& chain = rules::playedChain();
    if (k <= 0 || k > lawGamesOf(chain)) return std::nullopt;
    SessionRisk r;
    r.games = k;
    const std::int64_t machines = std::max(run.machines, 1);
    if (run.gamesEach && !run.hoursEach && *run.gamesEach >= k) {
        r.from = averageStart(chain, *run.gamesEach / k, k);
        r.exactStarts = true;
    } else {
        // Machines of unequal length: each one's first session from the start, the others
        // from the long run (exact once the mix has settled within a session).
        const std::int64_t first = std::min(machines, std::max<std::int64_t>(sessions, 1));
        const double w = d(first) / d(std::max(sessions, first));
        const std::vector<double> start = chain.startMix(), later = chain.longRunMix();
        for (std::size_t s = 0; s < start.size(); ++s)
            r.from.push_back(w * start[s] + (1 - w) * later[s]);
    }
    r.law = rules::pointsAfter(chain, k, r.from);
    for (std::size_t i = 0; i < kSessionPercentiles.size(); ++i)
        r.percentiles[i] = r.law.quantile(kSessionPercentiles[i] / 100.0);
    r.aboveZero = r.law.above(0);
    r.mean = r.law.mean();
    r.sd = r.law.sd();
    r.hours = chain.meanMs(r.from, k) / static_cast<double>(kMsPerHour);
    if (r.hours > 0) {
        r.meanPerHour = r.mean / r.hours;
        r.sdPerHour = r.sd / std::sqrt(r.hours);
    }
    r.budget = run.budget;
    if (k <= lowestGamesOf(chain)) {
        r.lowest = rules::lowestPoint(chain, k, r.from);
        r.budgetFor5 = r.lowest->budgetFor(0.05);
        r.budgetFor1 = r.lowest->budgetFor(0.01);
        if (r.budget) r.ruin = r.lowest->ruin(*r.budget);
    }
    return r;
}

std::vector<Figure> sessionLawFigures(const Statistics& stats, const SessionRisk& r) {
    std::vector<Figure> out;
    const std::string inFit = "exact law; in the chi-square of sessions";
    const auto& outcomes = stats.sessionOutcomes();
    for (std::size_t i = 0; i < kSessionPercentiles.size(); ++i) {
        const int p = kSessionPercentiles[i];
        if (p == 50) continue; // the median, above
        out.push_back(lawFigure("session_percentile_" + std::to_string(p),
                                "  " + percentName(p) + " percentile",
                                quantileEstimate(outcomes, p / 100.0), d(r.percentiles[i]), inFit));
    }
    const std::int64_t n = countOf(outcomes);
    // An hour of play: the law's mean and spread over the session's mean machine time (the
    // spread as it grows, with the square root of the time).
    const Tally t = stats.total();
    const double hoursPerGame =
        d(t.cycleMs[0] + t.cycleMs[1]) / d(std::max<std::int64_t>(t.allGames(), 1)) / d(kMsPerHour);
    const double hours = hoursPerGame * d(r.games);
    double mean = 0, squares = 0;
    for (const auto& [v, c] : outcomes)
        mean += d(v) * d(c);
    mean = n > 0 ? mean / d(n) : std::numeric_limits<double>::quiet_NaN();
    for (const auto& [v, c] : outcomes)
        squares += (d(v) - mean) * (d(v) - mean) * d(c);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double sd = n > 1 ? std::sqrt(squares / d(n - 1)) : nan;
    const std::string perHour = "exact law over its mean machine time, " + [&] {
        char h[32];
        std::snprintf(h, sizeof h, "%.3f", r.hours);
        return std::string(h);
    }() + " h";
    out.push_back(lawFigure("session_mean_per_hour", "mean per hour", {mean / hours, nan, nan},
                            r.meanPerHour, perHour, "%.2f"));
    out.push_back(lawFigure("session_sd_per_hour", "standard deviation per hour (sd / sqrt(h))",
                            {sd / std::sqrt(hours), nan, nan}, r.sdPerHour, perHour, "%.2f"));
    if (!r.lowest) return out;
    // How deep the sessions went: the smallest budget for a ruin risk q is the (1 - q)
    // quantile of the depth, the lowest point below the start.
    std::map<std::int64_t, std::int64_t> depth;
    for (const auto& [v, c] : stats.sessionLowest())
        depth[-v] += c;
    // States saved before the lowest points were kept have none: a merge with them has fewer.
    const bool whole = countOf(stats.sessionLowest()) == n;
    if (!whole) depth.clear();
    const std::string kept = whole ? "" : "; not in the states merged";
    const std::string exactDepth = "exact law of the lowest point" + kept;
    std::map<std::int64_t, std::int64_t> lowest;
    if (whole) lowest = stats.sessionLowest();
    out.push_back(lawFigure("session_lowest_median", "lowest point on the way, median",
                            quantileEstimate(lowest, 0.5), d(r.lowest->quantile(0.5)), exactDepth));
    out.push_back(lawFigure("session_budget_for_ruin_5", "budget for a ruin risk of 5%",
                            quantileEstimate(depth, 0.95), d(r.budgetFor5), exactDepth));
    out.push_back(lawFigure("session_budget_for_ruin_1", "budget for a ruin risk of 1%",
                            quantileEstimate(depth, 0.99), d(r.budgetFor1), exactDepth));
    if (r.budget) {
        std::int64_t ruined = 0;
        for (const auto& [b, c] : depth)
            if (b > *r.budget) ruined += c;
        out.push_back(shareFigure(
            "session_ruin", "ruin risk of a budget of " + std::to_string(*r.budget), d(ruined),
            d(countOf(depth)), r.ruin,
            "below -" + std::to_string(*r.budget) + " at any moment; exact law" + kept));
    }
    return out;
}

void giveTheLaw(std::vector<Figure>& figures, const Statistics& stats, const SessionRisk& r) {
    const std::string law = r.exactStarts ? "exact law of the sessions played"
                                          : "exact law, each machine's first session from its "
                                            "start and the others from the long run";
    for (Figure& f : figures) {
        char text[32];
        if (f.key == "session_mean") {
            std::snprintf(text, sizeof text, "%.2f", r.mean);
            f.theory = Exact{r.mean, text};
            f.note = f.judged
                         ? law
                         : law + "; not in the verdict: the chi-square of sessions judges them";
            if (fewSessions(f, stats.sessionOutcomes(), r.games)) f.note = law + "; one session";
        } else if (f.key == "session_median") {
            const auto median = static_cast<double>(r.percentiles[3]);
            std::snprintf(text, sizeof text, "%.2f", median);
            f.theory = Exact{median, text};
            if (const Estimate e = quantileEstimate(stats.sessionOutcomes(), 0.5);
                !std::isnan(e.low))
                f.interval = Estimate{f.observed, e.low, e.high};
            f.note = "exact law; in the chi-square of sessions";
            f.judged = false;
        } else if (f.key == "session_sd") {
            std::snprintf(text, sizeof text, "%.2f", r.sd);
            f.theory = Exact{r.sd, text};
            f.note = "exact law";
        } else if (f.key == "session_above_zero") {
            // Independent sessions but for the mode each hands on: Wilson's interval.
            std::snprintf(text, sizeof text, "%.6f", r.aboveZero);
            f.theory = Exact{r.aboveZero, text};
            const std::int64_t n = countOf(stats.sessionOutcomes());
            if (n > 0) f.exactP = binomialP(std::llround(f.observed * d(n)), n, r.aboveZero);
            f.note = "exact law; in the chi-square of sessions";
            f.judged = false;
        }
    }
}

FitTest sessionFit(const Statistics& stats, const SessionRisk& r) {
    // Cells cut at the law's deciles; each cell's share is the law's own mass in it.
    std::vector<std::int64_t> cuts;
    for (int q = 1; q < 10; ++q) {
        const std::int64_t c = r.law.quantile(q / 10.0);
        if (cuts.empty() || c > cuts.back()) cuts.push_back(c);
    }
    std::vector<double> shares, observed(cuts.size() + 1, 0.0);
    double before = 0;
    for (const std::int64_t c : cuts) {
        const double at = r.law.atMost(c);
        shares.push_back(at - before);
        before = at;
    }
    shares.push_back(1 - before);
    for (const auto& [v, c] : stats.sessionOutcomes()) {
        const auto cell =
            static_cast<std::size_t>(std::lower_bound(cuts.begin(), cuts.end(), v) - cuts.begin());
        observed[cell] += d(c);
    }
    return pearson("sessions", "sessions' points, exact law's deciles", observed, shares, false);
}

} // namespace marovel::sim
