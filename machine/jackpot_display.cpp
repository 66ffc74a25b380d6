// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The re-lottery spin and the jackpot display with its payout.
#include "machine.h"

namespace marovel {

void Machine::Resel1() {
    for (TimerId spin : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3}) {
        on(spin);
        timers_.setInterval(spin, rules_->stages.relotteryStep);
    }
    on(TimerId::Resel2);
    off(TimerId::Resel1);
}

void Machine::Resel2() {
    for (TimerId spin : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3}) {
        off(spin);
        timers_.setInterval(spin, rules_->stages.spinStep);
    }
    off(TimerId::Resel2);
    const Symbols& ends = rules_->kakuhenSymbols;
    const int s = ends.at(Draw(static_cast<std::int16_t>(ends.size())));
    // Only the pictures change: registers and rotation counters keep the last spin step.
    for (int k = 0; k < 3; ++k)
        showSymbol(k, s);
    on(TimerId::Hitiv1);
}

void Machine::Hitiv1() {
    on(TimerId::Hitiv2);
    on(TimerId::Hitiv3);
    off(TimerId::Hitiv1);
}

void Machine::Hitiv3() {
    off(TimerId::Hitiv2);
    off(TimerId::Hitiv3);
    form_.date1[board::DrySpell] = "0";
    addPoints(rules_->payout);
    on(TimerId::Timer8);
    for (Frame& f : form_.waku2) {
        f.backColor = kFrameRest;
        f.visible = false;
    }
}

} // namespace marovel
