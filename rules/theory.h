// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a machine's rules say it does, as exact fractions: solved from the table of rules.

#include "rules/rational.h"
#include "rules/rules.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace marovel {

inline constexpr std::array<std::string_view, kActions> kActionLabels{
    "normal reach hit",    "normal reach revival",   "super reach hit",
    "super reach revival", "notice super reach hit", "notice super reach revival",
    "normal reach miss",   "super reach miss",       "notice super reach miss"};

// How a reach is shown: normal reach, super reach, notice super reach.
inline constexpr int kShown = 3;
inline constexpr std::array<std::string_view, kShown> kShownLabels{"normal reach", "super reach",
                                                                   "notice super reach"};
constexpr int shownOf(Action a) {
    switch (a) {
    case Action::NormalHit:
    case Action::NormalRevival:
    case Action::NormalMiss: return 0;
    case Action::SuperHit:
    case Action::SuperRevival:
    case Action::SuperMiss: return 1;
    default: return 2;
    }
}

// Jackpot kinds: kakuhen jackpot, re-lottery, normal jackpot.
inline constexpr int kKinds = 3;
inline constexpr std::array<std::string_view, kKinds> kKindLabels{"kakuhen jackpot", "re-lottery",
                                                                  "normal jackpot"};

struct ModeTheory {
    Rational reach;                        // per game
    Rational hit;                          // per reach
    Rational jackpot;                      // per game
    std::array<Rational, kActions> action; // share of reaches
    std::array<Rational, kShown> shown;    // share of reaches
    std::array<Rational, kShown> shownHit; // jackpots per reach so shown
    Rational meanDrySpell;                 // games from one payout to the next
    Rational meanCycleMs;                  // game start to the next game start
};

struct Theory {
    std::array<ModeTheory, kModes> mode;
    std::array<Rational, kKinds> kind; // share of jackpots
    Rational kakuhenGames;             // share of games played in kakuhen mode
    Rational gamesPerSpell;            // games per kakuhen spell
    Rational jackpotPerGame;
    Rational pointsPerGame;
    Rational meanCycleMs;
    Rational gamesPerHour;
    Rational pointsPerHour;
    Rational meanStreak; // jackpots per chain
    // The chance that a jackpot leads into kakuhen mode (the share of kakuhen jackpots and
    // re-lotteries), and that kakuhen mode then brings a jackpot before it ends: 1 without ST,
    // 1 - (1 - j_K)^n with n ST games. The pull-back: the chance that jitan brings a jackpot,
    // 1 - (1 - j_N)^m with m jitan games, 0 without.
    Rational kakuhenShare;
    Rational stContinues;
    Rational pullBack;
    // The chance that a chain goes on after a jackpot: into kakuhen mode and a jackpot in it, or
    // into jitan and a jackpot in it; without ST and jitan, the share into kakuhen mode.
    Rational streakContinues;
    Rational jitanGames;  // share of games played in jitan
    Rational spellStarts; // kakuhen spells begun per game
    // The spread of the points: the variance per game of the points over n games, as n grows
    // (the points of n games have the mean n * pointsPerGame and, for large n, the variance
    // n * pointsVariance). Games are not independent: kakuhen mode carries from one to the
    // next, so this is the asymptotic variance of the chain of modes with its points, not the
    // variance of one game's points.
    Rational pointsVariance;

    // How many games the chain of modes takes to forget where it stood: 1 / (in + out), with
    // `in` the chance per game outside that a jackpot leads out of it (into kakuhen mode or
    // jitan), and `out` one over the mean games from there back outside. The machine's start
    // outside fades with it, and games this far apart are nearly independent. 0 for a machine
    // that never leaves the outside mode.
    double memoryGames() const;

    // Chains of exactly k jackpots, and of at least k.
    Rational streakShare(int k) const;
    Rational streakAtLeast(int k) const;
};

// The length of one game by the rules, in ms from its start to the moment it enables Timer8.
// action: an Action, or -1 for a game without reach; c: the centre reel's rotation counter at
// the start, mod 14; wanted: the symbol of the reach's first stop (the left symbol, the revival
// or miss target, or the near miss); relottery: a hit's jackpot went to the re-lottery.
std::int64_t gameLengthMs(const Rules& rules, int mode, int action, int c, int wanted,
                          bool relottery);
inline std::int64_t gameLengthMs(int mode, int action, int c, int wanted, bool relottery) {
    return gameLengthMs(kMarovel, mode, action, c, wanted, relottery);
}

// The machine's state at a game start beside its mode: the kakuhen mode's ST games left, the
// jitan games left. The shares of the games of the first n from the machine's start that are
// played in kakuhen mode and in jitan, by the chain of these states (in long double).
struct RunShares {
    double kakuhen = 0, jitan = 0;
};
RunShares sharesOfRun(const Rules& rules, const Theory& theory, std::int64_t n);

// Every figure of a table of rules, solved.
Theory solve(const Rules& rules);
// The played machine's, solved once.
const Theory& theory();
inline const Rational& pointsVariancePerGame() {
    return theory().pointsVariance;
}

// What the window's fixed labels claim, as the built-in machine shows them.
inline constexpr std::string_view kClaimLabel = kMarovel.labels.odds;
inline constexpr double kClaimOutside = claimsOf(kMarovel.labels).oddsOutside;
inline constexpr double kClaimInside = claimsOf(kMarovel.labels).oddsInside;
inline constexpr std::string_view kKakuhenShareLabel = kMarovel.labels.kakuhenShare;

} // namespace marovel
