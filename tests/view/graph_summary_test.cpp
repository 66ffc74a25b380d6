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
    // Out of numerical order on purpose of the check: sorted they would read 7, 120, 391, so the
    // expected "120, 7, 391" holds only if the text follows the order of last20.
    for (std::int64_t since : {120, 7, 391}) {
        history::DayJackpot j;
        j.gamesSince = since;
        day.last20.push_back(j);
    }
    // The figures are set by hand, not summed from last20, so jackpots has to match the three
    // entries pushed above. The points differ from both extremes and lie between them, so a mix-up
    // of the three would show.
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

// A past day and a launch are over: the summary speaks of the day shown, not of today.
TEST(GraphSummary, speaksOfTheDayShown) {
    // bars and slump are whole texts for an empty day; points is only a fragment of the slump
    // text.
    struct Case {
        bool closed, launch;
        const char *bars, *slump, *points;
    };
    // The last row sets both flags: the launch wording must win over that of a closed day.
    for (const Case& c :
         {Case{false, false, "No jackpot yet.", "No game yet.", "Points now 50, from 0 at opening"},
          Case{true, false, "No jackpot that day.", "No game that day.",
               "Points at the close 50, from 0 at opening"},
          Case{true, true, "No jackpot in this launch.", "No game in this launch.",
               "Points at the launch's end 50, from 0 at its start"}}) {
        // A fresh day each round, since the empty texts are checked before games and points are
        // filled in.
        CounterDay day;
        day.closed = c.closed;
        day.launch = c.launch;
        EXPECT_EQ(describeJackpotBars(day), QString::fromUtf8(c.bars));
        EXPECT_EQ(describeSlumpGraph(day), QString::fromUtf8(c.slump));
        day.figures.games = 9;
        day.figures.points = 50;
        EXPECT_TRUE(describeSlumpGraph(day).contains(QString::fromUtf8(c.points)))
            << describeSlumpGraph(day).toStdString();
    }
}

} // namespace
} // namespace marovel::view
