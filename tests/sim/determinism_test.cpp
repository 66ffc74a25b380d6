// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The same seed and options give the same bytes, whatever the number of threads.
#include "sim_runner.h"

#include <nlohmann/json.hpp>

namespace marovel::sim::testing {
namespace {

struct Outputs {
    std::string out, trace, plot;
};

// The thread count is part of the file names, so runs with 1, 2 and 3 threads can share one
// folder. Runs with the same count write to the same names again, which is harmless because the
// contents are returned as strings before the next run starts.
Outputs runWith(const ScratchDir& dir, const std::string& threads,
                const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--games",    "120",
                                  "--machines", "3",
                                  "--seed",     "2024",
                                  "--session",  "20",
                                  "--threads",  threads,
                                  "--trace",    dir.file("trace-" + threads + ".jsonl"),
                                  "--plot",     dir.file("plot-" + threads + ".svg")};
    args.insert(args.end(), extra.begin(), extra.end());
    const SimRun run = runSim(args);
    EXPECT_EQ(run.status, 0) << run.err;
    // A successful run leaves stderr empty, so a warning that appeared with only some thread
    // counts would show up here.
    EXPECT_EQ(run.err, "");
    return {run.out, ScratchDir::read(dir.file("trace-" + threads + ".jsonl")),
            ScratchDir::read(dir.file("plot-" + threads + ".svg"))};
}

TEST(Determinism, reportTraceAndPlotAreTheSameForOneTwoAndThreeThreads) {
    ScratchDir dir;
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"--json"}}) {
        // Three machines on two threads cannot be shared out evenly, while one and three threads
        // give the two even cases.
        const Outputs one = runWith(dir, "1", extra);
        const Outputs two = runWith(dir, "2", extra);
        const Outputs three = runWith(dir, "3", extra);
        // Without these checks, three empty outputs would count as equal.
        EXPECT_FALSE(one.out.empty());
        EXPECT_FALSE(one.trace.empty());
        EXPECT_FALSE(one.plot.empty());
        EXPECT_EQ(one.out, two.out);
        EXPECT_EQ(one.out, three.out);
        EXPECT_EQ(one.trace, two.trace);
        EXPECT_EQ(one.trace, three.trace);
        EXPECT_EQ(one.plot, two.plot);
        EXPECT_EQ(one.plot, three.plot);
    }
}

TEST(Determinism, traceLinesAreGroupedByMachineInMachineOrder) {
    const SimRun run = runSim(
        {"--games", "40", "--machines", "3", "--seed", "7", "--threads", "3", "--trace", "-"});
    ASSERT_EQ(run.status, 0);
    const auto lines = run.outLines();
    // The first 3 * 40 = 120 lines are the trace and the report follows on the same stream, hence
    // more than 120. The ASSERT also guards the indexing below.
    ASSERT_GT(lines.size(), 120u);
    for (std::size_t i = 0; i < 120; ++i) {
        const auto g = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(g["machine"], i / 40) << "line " << i;
        EXPECT_EQ(g["game"], i % 40 + 1) << "line " << i;
    }
}

TEST(Determinism, machinesDrawIndependentlyAndTheSeedMatters) {
    // Returns all of stdout by lines, trace first and report after it, so callers may index only
    // the first 30 lines per machine.
    const auto trace = [](const std::string& seed, const std::string& machines) {
        return runSim({"--games", "30", "--machines", machines, "--seed", seed, "--trace", "-"})
            .outLines();
    };
    const auto a = trace("11", "2");
    const auto b = trace("12", "2");
    const auto alone = trace("11", "1");
    // Machine 0's games do not depend on how many machines run beside it.
    for (std::size_t i = 0; i < 30; ++i)
        EXPECT_EQ(a[i], alone[i]);
    // Machine 1 plays other games than machine 0, and another seed other games again.
    std::string m0, m1, other;
    for (std::size_t i = 0; i < 30; ++i) {
        // Cuts off everything before the game number. The machine number stands there, and with it
        // left in, m0 and m1 would differ even if both machines played the same games.
        m0 += a[i].substr(a[i].find(",\"game\""));
        // Machine 1's records follow machine 0's 30, so its game i + 1 is at index 30 + i.
        m1 += a[30 + i].substr(a[30 + i].find(",\"game\""));
        other += b[i].substr(b[i].find(",\"game\""));
    }
    EXPECT_NE(m0, m1);
    EXPECT_NE(m0, other);
}

TEST(Determinism, withoutASeedOneIsChosenAndReportedSoThatTheRunCanBeRepeated) {
    const SimRun first = runSim({"--games", "50"});
    ASSERT_EQ(first.status, 0);
    const std::string marker = "repeat with --seed ";
    const auto at = first.out.find(marker);
    ASSERT_NE(at, std::string::npos) << first.out;
    // The seed is the text between the marker and the next closing bracket. With the marker at
    // 100, its 19 characters and the bracket at 121, the length is 121 - 100 - 19 = 2 digits.
    const std::string seed =
        first.out.substr(at + marker.size(), first.out.find(')', at) - at - marker.size());
    const SimRun again = runSim({"--games", "50", "--seed", seed});
    // The same figures; only the first line differs in how the seed came about.
    EXPECT_EQ(first.out.substr(first.out.find('\n')), again.out.substr(again.out.find('\n')));
}

} // namespace
} // namespace marovel::sim::testing
