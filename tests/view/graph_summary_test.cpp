// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The counter's graphs in words, as a screen reader reads them.

#include "view/graph_summary.h"

#include <gtest/gtest.h>

namespace marovel::view {
namespace {

TEST(GraphSummary, saysTheBarsAndTheSlumpAsTheyAreDrawn) {
    CounterDay day;
    EXPECT_EQ(describeJackpotBars(day), QStringLiteral("No jackpot yet."));
    EXPECT_EQ(describeSlumpGraph(day), QStringLiteral("No game yet."));
    for (std::int64_t since : {120, 7, 391}) {
        history::DayJackpot j;
        j.gamesSince = since;
        day.last20.push_back(j);
    }
    day.figures.games = 518;
    day.figures.points = -2018;
    day.figures.highestPoints = 40;
    day.figures.lowestPoints = -3100;
    day.figures.jackpots = 3;
    EXPECT_EQ(describeJackpotBars(day),
              QStringLiteral("Games between the day's last jackpots, oldest first: 120, 7, 391. "
                             "The longest: 391."));
    EXPECT_EQ(describeSlumpGraph(day),
              QStringLiteral("Games: 518. Points now -2018, from 0 at opening; highest 40, lowest "
                             "-3100. Jackpots marked: 3."));
}

} // namespace
} // namespace marovel::view
