// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Outside kakuhen mode a game costs its points at the start; in it, nothing. A jackpot pays at
// the end of its display and decides the next game's mode: kakuhen mode after a kakuhen
// jackpot or a re-lottery, outside it after a normal jackpot. Without a jackpot the mode holds.
#include "rules/law/built_in_chain.h"

#include "rules/theory.h"

#include <limits>
#include <stdexcept>

namespace marovel::rules {
namespace {

Chance chanceOf(const Rational& r) {
    if (!r.fitsInt64()) throw std::overflow_error("a chance beyond 64 bits");
    return {static_cast<std::int64_t>(r.num()), static_cast<std::int64_t>(r.den())};
}

SessionChain derive() {
    const Theory& t = theory();
    const std::vector<SessionState::Next> afterJackpot{{kChainInside, chanceOf(t.streakContinues)},
                                                       {kChainOutside, chanceOf(t.kind[2])}};
    SessionChain c;
    c.states.push_back({"outside kakuhen mode", kMarovel.mode[kOutside].cost,
                        chanceOf(t.mode[kOutside].jackpot), kMarovel.payout, kChainOutside,
                        afterJackpot, t.mode[kOutside].meanCycleMs.toDouble()});
    c.states.push_back({"in kakuhen mode", kMarovel.mode[kInside].cost,
                        chanceOf(t.mode[kInside].jackpot), kMarovel.payout, kChainInside,
                        afterJackpot, t.mode[kInside].meanCycleMs.toDouble()});
    c.start = kChainOutside;
    return c;
}

} // namespace

const SessionChain& builtInChain() {
    static const SessionChain c = derive();
    return c;
}

} // namespace marovel::rules
