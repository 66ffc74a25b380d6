// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Jackpot resolution and kakuhen mode. Kakuhen mode is on exactly while Tkaku is enabled.
#include "machine.h"

namespace marovel {

void Machine::ResolveJackpot(std::int16_t category) {
    // The group is told by the text of the left symbol, compared as text with the text of
    // every symbol that is not a kakuhen symbol.
    bool normalSymbol = false;
    for (int s = 0; s < kSymbolCount; ++s)
        if (!rules_->kakuhenSymbols.contains(s) && form_.ind[0] == symbolRegister(s))
            normalSymbol = true;

    if (!normalSymbol) { // kakuhen jackpot: no draw
        enterKakuhen();
        on(TimerId::Hitiv1);
        Bump(board::KakuhenJackpots);
        Bump(category);
        on(TimerId::Tkaku2);
        return;
    }
    if (rules_->relottery.wins(Draw(rules_->relottery.size))) { // re-lottery
        enterKakuhen();
        on(TimerId::Resel1);
        Bump(board::KakuhenJackpots);
        Bump(category);
        on(TimerId::Tkaku2);
        Bump(board::Relotteries);
        return;
    }
    // normal jackpot: kakuhen mode ends at once, and jitan begins
    stLeft_ = 0;
    jitanLeft_ = rules_->jitanGames;
    on(TimerId::Hitiv1);
    Bump(board::NormalJackpots);
    Bump(category);
    off(TimerId::Tkaku);
    form_.kakuVisible = false;
}

// A jackpot that leads into kakuhen mode: its ST games count from the full number again, and
// jitan gives way to it.
void Machine::enterKakuhen() {
    stLeft_ = rules_->stGames;
    jitanLeft_ = 0;
}

void Machine::Tkaku2() {
    on(TimerId::Tkaku);
    off(TimerId::Tkaku2);
}

void Machine::Tkaku() {
    form_.kakuVisible = !form_.kakuVisible;
}

void Machine::TkakuRun(std::int64_t ticks) {
    if (ticks % 2 == 1) form_.kakuVisible = !form_.kakuVisible;
}

} // namespace marovel
