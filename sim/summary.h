#pragma once
// The figures of a run beside their theoretical values, ready for the text or JSON report.

#include "sim/intervals.h"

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

    // The theoretical value lies within the interval; nullopt when either is missing.
    std::optional<bool> within() const;
    // The p-value of the observed value against the theory; nullopt when either is missing.
    std::optional<double> pValue() const;
};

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

// Whether the run is consistent with the rules: every test and every interval's p-value at
// least `level` over their number (Bonferroni).
struct Verdict {
    double level = 0.01;
    int tests = 0;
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
    std::string shard;       // "I/N" for one shard of a run, "" for the whole run
    std::int64_t games = 0;  // games ended, all machines
    double machineHours = 0; // all machines
    // A run until precise: the figure, the half-width asked for (a share of its theory),
    // and whether the run got there.
    std::string precisionTarget;
    double precision = 0;
    bool precise = false;
};

struct Summary {
    RunInfo run;
    std::vector<Section> sections;
    int checked = 0, withinCount = 0; // figures with a theory and an interval, and those within
    int batches = 0;                  // the batches the intervals come from
    std::vector<FitTest> fits;
    Verdict verdict;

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
