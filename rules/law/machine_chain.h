// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Any machine of the family as the chain of a session's points: outside kakuhen mode, the jitan
// games with the count of those left, and kakuhen mode, one state per ST game left (one state
// without ST). The chances are the theory's exact fractions.

#include "rules/law/session_chain.h"

namespace marovel {
struct Rules;
struct Theory;
} // namespace marovel

namespace marovel::rules {

// The states of a machine's chain, by their place in it.
struct ChainPlaces {
    int outside = 0;
    int jitanTop = -1;   // the first jitan game after a jackpot (-1: no jitan)
    int kakuhenTop = 1;  // the first game of kakuhen mode (all its ST games left)
    int kakuhenLast = 1; // kakuhen mode's last state: its last ST game, or its one state
    // Whether `state` is one of kakuhen mode's.
    bool inKakuhen(int state) const { return state >= kakuhenLast && state <= kakuhenTop; }
};

ChainPlaces placesOf(const Rules& rules);

// Begins outside kakuhen mode, as the machine does. Throws std::overflow_error when a chance
// of the theory does not fit 64 bits.
SessionChain chainOf(const Rules& rules, const Theory& theory);

// The played machine's chain: the built-in chain for the built-in machine.
const SessionChain& playedChain();

} // namespace marovel::rules
