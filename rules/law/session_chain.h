// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A machine as the points of a session see it: a chain of states, one per game. A game begun
// in a state takes its cost at the start, pays with the state's jackpot chance at its end, and
// hands the next game a state: the miss state without a jackpot, one drawn from the jackpot's
// table after one. The built-in machine has two states, outside and inside kakuhen mode (the
// mode changes only at a jackpot and holds from the next game on); a machine with an ST or a
// jitan counter has one state per count, its miss state the next count.

#include <cstdint>
#include <string>
#include <vector>

namespace marovel::rules {

// An exact chance num/den, kept as the fraction so that a check can redo the law in exact
// arithmetic; den > 0, 0 <= num <= den.
struct Chance {
    std::int64_t num = 0, den = 1;
    double value() const { return static_cast<double>(num) / static_cast<double>(den); }
};

struct SessionState {
    std::string name;
    std::int64_t cost = 0;   // points taken at the game's start
    Chance jackpot;          // chance of a jackpot in the game
    std::int64_t payout = 0; // points a jackpot pays at the game's end
    int onMiss = 0;          // state of the next game after a game without jackpot
    struct Next {
        int state = 0;
        Chance chance;
    };
    std::vector<Next> onJackpot; // states of the next game after a jackpot; chances sum to 1
    double meanMs = 0;           // a game's mean cycle, start to next start; 0: not known
};

struct SessionChain {
    std::vector<SessionState> states;
    int start = 0; // the machine's state at its first game

    // An empty string when the chain is well formed, else what is wrong with it.
    std::string problem() const;
    // The largest cost of a game.
    std::int64_t maxCost() const;
    // The chance of each state at a game's start, one-hot at `start`.
    std::vector<double> startMix() const;
    // The chain's long-run shares of games (its stationary law), in doubles.
    std::vector<double> longRunMix() const;
    // The mix of `from` after `games` games.
    std::vector<double> mixAfter(std::vector<double> from, std::int64_t games) const;
    // The mean machine time of `games` games from `from`, in ms, by the states' mean cycles.
    double meanMs(std::vector<double> from, std::int64_t games) const;
};

} // namespace marovel::rules
