// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/day_figures.h"

#include <algorithm>

namespace marovel::history {

DayFigures dayFigures(const DayGames& day) {
    DayFigures f;
    std::map<std::int64_t, std::int64_t> lastPoints = day.pointsBefore;
    int chain = 0;
    f.slump.reserve(day.games.size());
    for (const CounterGame& g : day.games) {
        ++f.games;
        ++f.drySpell;
        (g.kakuhen ? f.gamesInKakuhen : f.gamesOutside) += 1;
        auto& last = lastPoints[g.launch];
        f.points += g.boardPoints - last;
        last = g.boardPoints;
        f.highestPoints = std::max(f.highestPoints, f.points);
        f.lowestPoints = std::min(f.lowestPoints, f.points);
        f.slump.push_back(f.points);
        if (g.jackpot == JackpotKind::None) continue;
        ++f.jackpots;
        switch (g.jackpot) {
        case JackpotKind::Kakuhen: ++f.kakuhenJackpots; break;
        case JackpotKind::Normal: ++f.normalJackpots; break;
        case JackpotKind::Relottery: ++f.relotteryJackpots; break;
        case JackpotKind::None: break;
        }
        (g.kakuhen ? f.jackpotsInKakuhen : f.jackpotsOutside) += 1;
        chain = g.kakuhen && chain > 0 ? chain + 1 : 1;
        f.longestChain = std::max(f.longestChain, chain);
        f.longestDrySpell = std::max(f.longestDrySpell, f.drySpell);
        f.jackpotList.push_back({g.endedAtMs, f.drySpell, g.jackpot, chain, f.games});
        f.drySpell = 0;
    }
    f.longestDrySpell = std::max(f.longestDrySpell, f.drySpell);
    return f;
}

std::vector<std::int64_t> lastGamesBetween(const DayFigures& figures, std::size_t n) {
    const auto& list = figures.jackpotList;
    const std::size_t first = list.size() > n ? list.size() - n : 0;
    std::vector<std::int64_t> out;
    for (std::size_t i = first; i < list.size(); ++i)
        out.push_back(list[i].gamesSince);
    return out;
}

} // namespace marovel::history
