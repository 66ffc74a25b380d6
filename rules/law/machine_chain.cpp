// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A game outside kakuhen mode costs cost_outside, a game in it or in jitan cost_inside; jitan
// plays at the outside odds. Every jackpot leads into kakuhen mode's first game with the share
// into kakuhen mode, else into jitan's first game (outside without jitan). A game without a
// jackpot moves one state on: an ST game or a jitan game to the one with a game fewer left, the
// last of them outside; kakuhen mode without ST and the outside hold.
#include "rules/law/machine_chain.h"

#include "rules/law/built_in_chain.h"
#include "rules/machine_file.h"
#include "rules/theory.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace marovel::rules {
namespace {

Chance chanceOf(const Rational& r) {
    if (!r.fitsInt64()) throw std::overflow_error("a chance beyond 64 bits");
    return {static_cast<std::int64_t>(r.num()), static_cast<std::int64_t>(r.den())};
}

} // namespace

ChainPlaces placesOf(const Rules& r) {
    ChainPlaces p;
    const int jitan = std::max(r.jitanGames, 0), st = std::max(r.stGames, 0);
    p.jitanTop = jitan > 0 ? jitan : -1;
    p.kakuhenLast = jitan + 1;
    p.kakuhenTop = jitan + std::max(st, 1);
    return p;
}

SessionChain chainOf(const Rules& r, const Theory& t) {
    const ChainPlaces at = placesOf(r);
    const Chance intoKakuhen = chanceOf(t.kakuhenShare),
                 notInto = chanceOf(Rational(1) - t.kakuhenShare);
    const int afterNormal = at.jitanTop >= 0 ? at.jitanTop : at.outside;
    std::vector<SessionState::Next> afterJackpot{{at.kakuhenTop, intoKakuhen}};
    if (notInto.num > 0) afterJackpot.push_back({afterNormal, notInto});
    const Chance jN = chanceOf(t.mode[kOutside].jackpot), jK = chanceOf(t.mode[kInside].jackpot);
    const double outsideMs = t.mode[kOutside].meanCycleMs.toDouble(),
                 insideMs = t.mode[kInside].meanCycleMs.toDouble();
    const std::int64_t costOut = r.mode[kOutside].cost, costIn = r.mode[kInside].cost;
    SessionChain c;
    c.states.push_back(
        {"outside kakuhen mode", costOut, jN, r.payout, at.outside, afterJackpot, outsideMs});
    for (int left = 1; left <= r.jitanGames; ++left)
        c.states.push_back({"jitan, " + std::to_string(left) + " left", costIn, jN, r.payout,
                            left == 1 ? at.outside : left - 1, afterJackpot, outsideMs});
    if (r.stGames > 0) {
        for (int left = 1; left <= r.stGames; ++left)
            c.states.push_back({"ST, " + std::to_string(left) + " left", costIn, jK, r.payout,
                                left == 1 ? at.outside : at.kakuhenLast + left - 2, afterJackpot,
                                insideMs});
    } else {
        c.states.push_back(
            {"in kakuhen mode", costIn, jK, r.payout, at.kakuhenTop, afterJackpot, insideMs});
    }
    c.start = at.outside;
    return c;
}

const SessionChain& playedChain() {
    const MachineFile& m = playedMachine();
    if (m.builtIn()) return builtInChain();
    // A machine once played lives as long as the program: its chain is kept beside it.
    static std::mutex guard;
    static std::map<const MachineFile*, std::unique_ptr<const SessionChain>> kept;
    const std::lock_guard lock(guard);
    auto& chain = kept[&m];
    if (!chain) chain = std::make_unique<const SessionChain>(chainOf(m.rules, playedTheory()));
    return *chain;
}

} // namespace marovel::rules
