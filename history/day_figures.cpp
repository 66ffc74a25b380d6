// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/day_figures.h"

#include <algorithm>

namespace marovel::history {

// Copies gamesSince from the newest entries in list order: with 25 jackpots and n = 20 it starts
// at index 5, and a shorter list is returned whole.
std::vector<std::int64_t> lastGamesBetween(const DayFigures& figures, std::size_t n) {
    const auto& list = figures.jackpotList;
    const std::size_t first = list.size() > n ? list.size() - n : 0;
    std::vector<std::int64_t> out;
    for (std::size_t i = first; i < list.size(); ++i)
        out.push_back(list[i].gamesSince);
    return out;
}

} // namespace marovel::history
