// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Jackpot resolution and kakuhen mode. Kakuhen mode is on exactly while Tkaku is enabled.
#include "machine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace marovel {

void Machine::ResolveJackpot(std::int16_t category) {
    // The group is told by the text of the left symbol, compared as text.
    static constexpr std::array<std::string_view, 9> normalSymbols{"0",  "2",  "4",  "6", "8",
                                                                   "10", "11", "12", "13"};
    const bool normalSymbol =
        std::find(normalSymbols.begin(), normalSymbols.end(), form_.ind[0]) != normalSymbols.end();

    if (!normalSymbol) { // kakuhen jackpot: no draw
        on(TimerId::Hitiv1);
        Bump(board::KakuhenJackpots);
        Bump(category);
        on(TimerId::Tkaku2);
        return;
    }
    if (Draw(5) == 2) { // re-lottery: it always ends on a kakuhen symbol
        on(TimerId::Resel1);
        Bump(board::KakuhenJackpots);
        Bump(category);
        on(TimerId::Tkaku2);
        Bump(board::Relotteries);
        return;
    }
    // normal jackpot: kakuhen mode ends at once
    on(TimerId::Hitiv1);
    Bump(board::NormalJackpots);
    Bump(category);
    off(TimerId::Tkaku);
    form_.kakuVisible = false;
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
