// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures of a run beside their theoretical values, ready for the text or JSON report.

#include "sim/stats/intervals.h"
#include "sim/stats/session_risk.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace marovel::sim {

enum class Format {
    Share,  // a fraction, 0.148810
    Odds,   // a small chance, 1/60.48
    Number, // a mean, 15.31
    Whole,  // a count
};

struct Exact {
    double value;
    std::string text; // "25/168", "(1487/1512)^99", ...
};

struct Figure {
    std::string key;
    std::string label;
    Format format = Format::Share;
    double observed = 0;
    std::optional<Estimate> interval;
    std::optional<Exact> theory;
    std::string note;
    // An exact p-value (binomial, or the law of the longest spell) where the figure has one;
    // otherwise the p-value comes from the interval and the theory.
    std::optional<double> exactP;
    // Whether the figure counts in the verdict: not when its theory holds only in the long run
    // and the run is too short for it, nor when it repeats another figure's test.
    bool judged = true;
    // Nested tests of one kind of spell (at least 100, 200, ... games) count as one test in the
    // verdict: the smallest p-value times their number (Bonferroni within the family).
    std::string family;

    // The theoretical value lies within the interval; nullopt when either is missing.
    std::optional<bool> within() const;
    // The p-value of the observed value against the theory; nullopt when either is missing.
    std::optional<double> pValue() const;
};

// The two-sided exact binomial p-value of k successes in n trials of chance q: twice the
// smaller tail, at most 1.
double binomialP(std::int64_t k, std::int64_t n, double q);

// The chance that the longest of `spells` independent dry spells, each ending at every game
// with chance `jackpot`, lasts at least `games` games: 1 - (1 - (1 - jackpot)^(games - 1))^spells.
double longestSpellP(std::int64_t games, std::int64_t spells, double jackpot);

// The expected share of games played in kakuhen mode over a machine's first n games, from its
// start outside kakuhen mode (the two modes as a Markov chain over games).
double kakuhenShareOfRun(std::int64_t n);

// Pearson's chi-square test of counts against the shares the rules give.
struct FitTest {
    std::string key, label;
    int categories = 0; // after pooling, so that every expected count is at least 5
    double chiSquare = 0;
    int df = 0;
    std::optional<double> p; // nullopt: too few counts to test
};

// The counts of `observed` against `shares` of their sum. Categories expected fewer than 5
// times are pooled: with `tail`, each into the one before it from the end (a distribution's
// tail); otherwise all into one, which joins the smallest other category if still below 5.
FitTest pearson(std::string key, std::string label, const std::vector<double>& observed,
                const std::vector<double>& shares, bool tail);

// Pearson's chi-square of chains against a constant chance of ending at each jackpot: the
// chains that reached their k-th jackpot and those that ended there, one cell per k, tail cells
// pooled until both the ending and the going on are expected at least 5 times. A chain cut by
// its machine's end counts up to its last jackpot.
FitTest hazardFit(std::string key, std::string label, const std::vector<double>& reached,
                  const std::vector<double>& ended, double endChance);

// Whether the run is consistent with the rules: every test and every judged figure's p-value
// (a family's counting once) at least `level` over their number (Bonferroni).
struct Verdict {
    double level = 0.01;
    int tests = 0;
    int left = 0; // figures with a p-value left out of the verdict
    double p = 1; // the run's own p-value: the smallest of its tests times their number

    std::vector<std::string> failing; // keys of the figures and tests that are not consistent
    bool consistent() const { return failing.empty(); }
};

struct Section {
    std::string title;
    std::vector<Figure> figures;
};

// How the run was set up and how far it went.
struct RunInfo {
    std::uint64_t seed = 0;
    bool seedChosen = false; // picked at random, not given
    int machines = 1;
    std::optional<std::int64_t> gamesEach;
    std::optional<double> hoursEach;
    std::string drawScript; // empty: seeded draws
    std::int64_t sessionGames = 0;
    std::optional<std::int64_t> budget; // the ruin risk of sessions with this budget
    std::string shard;                  // "I/N" for one shard of a run, "" for the whole run
    std::int64_t games = 0;             // games ended, all machines
    double machineHours = 0;            // all machines
    // A run until precise: the figure, the half-width asked for (a share of its theory),
    // and whether the run got there.
    std::string precisionTarget;
    double precision = 0;
    bool precise = false;
    // The machine played, when it is not the built-in one: its name, the hash of its canonical
    // form, and the canonical form itself (which a state file carries for the merge).
    std::string machineName, machineHash, machineCanonical;
};

struct Summary {
    RunInfo run;
    std::vector<Section> sections;
    int checked = 0, withinCount = 0; // figures with a theory and an interval, and those within
    int batches = 0;                  // the batches the intervals come from
    std::vector<FitTest> fits;
    Verdict verdict;
    std::optional<SessionRisk> risk; // with sessions: their exact law

    const Figure* figure(const std::string& key) const;
};

Exact exact(const Rational& r);

Summary summarize(const Statistics& stats, const RunInfo& run);

// The half-width of a figure's 95% interval as a share of its theory; nullopt when it has no
// interval or no theory other than 0.
std::optional<double> relativeHalfWidth(const Figure& f);

// The figures that --precision can aim at: an interval and a theory other than 0.
std::vector<std::string> precisionTargets();

} // namespace marovel::sim
