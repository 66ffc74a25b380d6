// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slump graph as an SVG picture: each machine's points against its games, with its
// jackpots marked.

#include "rules/slump_series.h"

#include <string>
#include <vector>

namespace marovel::sim {

// The whole picture, one line per machine in machine order.
std::string slumpSvg(const std::vector<SlumpSeries>& machines, const std::string& subtitle);

} // namespace marovel::sim
