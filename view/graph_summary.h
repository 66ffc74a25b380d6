// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data counter's graphs in words, for a screen reader: what a sighted player takes from a
// glance at them.

#include "view/counter/counter_graphs.h"

#include <QString>

namespace marovel::view {

// The games between the day's last jackpots, oldest first, and the longest of them.
QString describeJackpotBars(const CounterDay& day);
// The day's points from opening to now: where they stand, their highest and lowest, the jackpots.
QString describeSlumpGraph(const CounterDay& day);

} // namespace marovel::view
