// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// marovel-sim --machine: the shipped built-in file plays exactly as no option, another machine
// is named in its records, a damaged file stops the run before it plays, and merge keeps the
// shards of two machines apart.
#include "sim_runner.h"

#include <nlohmann/json.hpp>

namespace marovel::sim::testing {
namespace {

const std::string kMachines = MAROVEL_MACHINES_DIR;

TEST(MachineOption, theShippedBuiltInFilePlaysTracesAndReportsExactlyAsNoOption) {
    ScratchDir dir;
    const std::vector<std::string> run{"--games", "3000", "--seed", "11", "--machines", "2"};
    auto with = run, without = run;
    with.insert(with.end(), {"--machine", kMachines + "/marovel.toml", "--trace", dir.file("a.jsonl"),
                             "--json", "--plot", dir.file("a.svg")});
    without.insert(without.end(),
                   {"--trace", dir.file("b.jsonl"), "--json", "--plot", dir.file("b.svg")});
    const SimRun a = runSim(with), b = runSim(without);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(ScratchDir::read(dir.file("a.jsonl")), ScratchDir::read(dir.file("b.jsonl")));
    EXPECT_EQ(ScratchDir::read(dir.file("a.svg")), ScratchDir::read(dir.file("b.svg")));
}

TEST(MachineOption, anotherMachineIsNamedInTheReportAndBeforeTheTracesGames) {
    ScratchDir dir;
    const SimRun r = runSim({"--machine", kMachines + "/st-163.toml", "--games", "500", "--seed",
                             "3", "--json", "--trace", dir.file("t.jsonl")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["machine"]["name"], "ST 5/497 x 163");
    const std::string hash = report["machine"]["hash"];
    EXPECT_EQ(hash.size(), 16U);
    const std::string trace = ScratchDir::read(dir.file("t.jsonl"));
    const auto header = nlohmann::json::parse(trace.substr(0, trace.find('\n')));
    EXPECT_EQ(header["machine_name"], "ST 5/497 x 163");
    EXPECT_EQ(header["machine_hash"], hash);
    // The label's claims are the machine's own.
    EXPECT_EQ(report["label"]["text"], "大当たり確率 1/319.6 ＆ 1/99.4");
}

TEST(MachineOption, aDamagedFileStopsTheRunBeforeItPlaysWithItsLines) {
    ScratchDir dir;
    const std::string bad =
        dir.write("bad.toml", ScratchDir::read(kMachines + "/marovel.toml") + "\nst_game = 3\n");
    const std::string trace = dir.write("t.jsonl", "kept\n");
    const SimRun r = runSim({"--machine", bad, "--games", "10", "--trace", trace});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind(bad + ":", 0), 0U) << r.err;
    // After the last table, the key is that table's.
    EXPECT_NE(r.err.find(": labels.st_game: unknown key"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ScratchDir::read(trace), "kept\n"); // nothing played, nothing written
    const SimRun check = runSim({"--machine", kMachines + "/loop-jitan-100.toml", "--check"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("is good"), std::string::npos);
    EXPECT_EQ(runSim({"--machine", bad, "--check"}).status, 2);
    EXPECT_EQ(runSim({"--check"}).status, 2);
}

TEST(MachineOption, mergeReportsTheMachineTheShardsPlayedAndRefusesTwoMachines) {
    ScratchDir dir;
    const auto shard = [&](const std::string& machine, int i, const std::string& state) {
        std::vector<std::string> args{"--seed", "5", "--games", "4000", "--machines", "2",
                                      "--shard", std::to_string(i) + "/2", "--state", state};
        if (!machine.empty()) args.insert(args.end(), {"--machine", machine});
        return runSim(args).status;
    };
    const std::string jitan = kMachines + "/loop-jitan-100.toml";
    ASSERT_EQ(shard(jitan, 1, dir.file("1.json")), 0);
    ASSERT_EQ(shard(jitan, 2, dir.file("2.json")), 0);
    ASSERT_EQ(shard("", 2, dir.file("b2.json")), 0);
    const SimRun merged = runSim({"merge", dir.file("1.json"), dir.file("2.json"), "--json"});
    ASSERT_EQ(merged.status, 0) << merged.err;
    const SimRun whole = runSim({"--machine", jitan, "--seed", "5", "--games", "4000",
                                 "--machines", "2", "--json"});
    auto a = nlohmann::json::parse(merged.out), b = nlohmann::json::parse(whole.out);
    EXPECT_EQ(a["sections"], b["sections"]);
    EXPECT_EQ(a["machine"], b["machine"]);
    const SimRun mixed = runSim({"merge", dir.file("1.json"), dir.file("b2.json")});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_NE(mixed.err.find("is a shard of another machine (the built-in one)"), std::string::npos)
        << mixed.err;
}

} // namespace
} // namespace marovel::sim::testing
