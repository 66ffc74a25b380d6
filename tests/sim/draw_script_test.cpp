// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Replays that do not fit the machine: a line with another n, a malformed line, a script that
// runs out.
#include "sim_runner.h"

#include <algorithm>

namespace marovel::sim::testing {
namespace {

TEST(DrawScript, aLineWithAnotherNStopsTheRunWithStatusTwoNamingTheLineAndBothValues) {
    ScratchDir dir;
    // Line 3 (the second draw; line 2 is empty) holds Draw(9), where the right reel stop asks
    // for Draw(12).
    const std::string script = dir.write("draws.txt", "14 4\n\n9 1\n14 9\n14 2\n");
    const SimRun run = runSim({"--draw-script", script, "--trace", "-"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "marovel-sim: draw script line 3: the line holds Draw(9) but the machine "
                       "asked for Draw(12)\n");
    EXPECT_EQ(run.out, "") << "no game ended, and no report";
}

TEST(DrawScript, aMismatchAfterSomeGamesKeepsTheTraceOfTheGamesThatEnded) {
    ScratchDir dir;
    // Game 1 without reach, then game 2's right reel stop finds Draw(14) where it asks Draw(12).
    const std::string script = dir.write("draws.txt", "14 4\n12 0\n14 9\n14 2\n14 6\n14 1\n");
    const SimRun run = runSim({"--draw-script", script, "--trace", "-"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "marovel-sim: draw script line 6: the line holds Draw(14) but the machine "
                       "asked for Draw(12)\n");
    ASSERT_EQ(run.outLines().size(), 1u);
    EXPECT_EQ(run.outLines()[0].rfind(R"({"machine":0,"game":1,)", 0), 0u);
}

TEST(DrawScript, malformedLinesAreRejectedBeforeTheRunStarts) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"14 4\n12\n", "line 2"},     // one number
        {"14 4\n12 0 3\n", "line 2"}, // three
        {"14 x\n", "line 1"},         // not a number
        {"14 14\n", "line 1"},        // v not below n
        {"14 -1\n", "line 1"},        // v negative
        {"0 0\n", "line 1"},          // n not positive
        {"\n\n14 4 # four\n", "line 3"},
    };
    ScratchDir dir;
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(text);
        const std::string script = dir.write("draws.txt", text);
        const SimRun run = runSim({"--draw-script", script, "--trace", "-"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("marovel-sim: draw script " + line + ": expected \"n v\"", 0), 0u)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        EXPECT_EQ(run.out, "");
    }
}

TEST(DrawScript, anExhaustedScriptEndsTheRunAfterTheLastGameThatEnded) {
    ScratchDir dir;
    // One whole game, then half of the next.
    const std::string script =
        dir.write("draws.txt", "14 4\r\n12 0\r\n14 9\r\n14 2\r\n  \r\n14 3\r\n");
    const SimRun run = runSim({"--draw-script", script, "--trace", "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "marovel-sim: the draw script ran out after its 5 draws; the run ends "
                       "after game 1\n");
    const auto lines = run.outLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(R"({"machine":0,"game":1,"start_ms":1500,"end_ms":5500,)", 0), 0u);
    EXPECT_NE(run.out.find("\n1 game played in "), std::string::npos);
}

} // namespace
} // namespace marovel::sim::testing
