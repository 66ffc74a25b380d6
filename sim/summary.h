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
    std::int64_t games = 0;  // games ended, all machines
    double machineHours = 0; // all machines
};

struct Summary {
    RunInfo run;
    std::vector<Section> sections;
    int checked = 0, withinCount = 0; // figures with a theory and an interval, and those within
    int batches = 0;                  // the batches the intervals come from
};

Exact exact(const Rational& r);

Summary summarize(const Statistics& stats, const RunInfo& run);

} // namespace marovel::sim
