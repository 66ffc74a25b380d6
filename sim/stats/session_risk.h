// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact law of the sessions a run played, beside what they did: percentiles, the chance to
// end above zero, the spread per session and per hour, the ruin risk of a budget and the
// budgets for a ruin risk of 5 % and 1 %.

#include "rules/law/session_law.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace marovel::sim {

struct Figure;
struct FitTest;
struct RunInfo;
class Statistics;

inline constexpr std::array<int, 7> kSessionPercentiles{1, 5, 25, 50, 75, 95, 99};
// Beyond these lengths the law (a transform over the session's span) and the lowest point
// (a programme over games squared) are not worked out.
inline constexpr std::int64_t kLawGames = 1'000'000, kLowestGames = 10'000;
// The longest session whose lowest point the programme follows for `chain`: kLowestGames for a
// machine of few states, fewer for one with ST or jitan games (its work grows with the states
// times the games squared; held to about two seconds on one core).
std::int64_t lowestGamesOf(const rules::SessionChain& chain);
// Shorter sessions lean on one another through the mode one hands the next: their fit is shown
// but not judged.
inline constexpr std::int64_t kFitGames = 100;

struct SessionRisk {
    std::int64_t games = 0;
    // The sessions' start: each machine's first from its start, each later one from where the
    // one before left off; exact when every machine played the same number of games.
    std::vector<double> from;
    bool exactStarts = false;
    rules::PointsLaw law;
    std::array<std::int64_t, kSessionPercentiles.size()> percentiles{};
    double aboveZero = 0, mean = 0, sd = 0, hours = 0, meanPerHour = 0, sdPerHour = 0;
    std::optional<rules::LowestLaw> lowest; // up to kLowestGames games
    std::optional<std::int64_t> budget;
    double ruin = 0;
    std::int64_t budgetFor5 = 0, budgetFor1 = 0;
};

// The longest session whose law is worked out for `chain`: kLawGames for a machine of two
// states, whose law takes the logarithm of the games; 20,000 games for one with ST or jitan,
// whose law walks every game (some 20 seconds on one core there).
std::int64_t lawGamesOf(const rules::SessionChain& chain);

// nullopt without sessions, or for sessions longer than lawGamesOf the played machine's chain.
std::optional<SessionRisk> sessionRisk(const Statistics& stats, const RunInfo& run);

// The played sessions' figures against the law, for the sessions section.
std::vector<Figure> sessionLawFigures(const Statistics& stats, const SessionRisk& risk);

// The theory of the law for the sessions section's own figures: mean, median, spread.
void giveTheLaw(std::vector<Figure>& figures, const Statistics& stats, const SessionRisk& risk);

// Pearson's chi-square of the sessions' points over the exact law's deciles.
FitTest sessionFit(const Statistics& stats, const SessionRisk& risk);

} // namespace marovel::sim
