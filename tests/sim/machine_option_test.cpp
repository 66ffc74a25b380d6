// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// marovel-sim --machine: the shipped built-in file plays exactly as no option, another machine
// is named in its records, a damaged file stops the run before it plays, and merge keeps the
// shards of two machines apart.
#include "sim_runner.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace marovel::sim::testing {
namespace {

const std::string kMachines = MAROVEL_MACHINES_DIR;

TEST(MachineOption, theShippedBuiltInFilePlaysTracesAndReportsExactlyAsNoOption) {
    ScratchDir dir;
    const std::vector<std::string> run{"--games", "3000", "--seed", "11", "--machines", "2"};
    auto with = run, without = run;
    with.insert(with.end(), {"--machine", kMachines + "/marovel.toml", "--trace",
                             dir.file("a.jsonl"), "--json", "--plot", dir.file("a.svg")});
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

// A machine file that is a FIFO, or a link to a device, is refused at once: it is never opened
// for a read that would wait for a writer or never end.
TEST(MachineOption, aFifoOrALinkToADeviceIsRefusedWithoutWaiting) {
    ScratchDir dir;
    const std::string fifo = dir.file("fifo.toml"), zero = dir.file("zero.toml");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string& path : {fifo, zero}) {
        const SimRun r = runSim({"--machine", path, "--check"});
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_EQ(r.err, path + ":1: (file): is not a regular file\n") << r.err;
    }
}

// The figure of a value of each ended game.
nlohmann::json figureOf(const nlohmann::json& report, const std::string& key) {
    for (const auto& section : report["sections"])
        for (const auto& f : section["figures"])
            if (f["key"] == key) return f;
    return {};
}

// An ST of 10,000 games at 1 in 99.4 almost never ends: a run's games in kakuhen mode are set
// by its first jackpot, all in its first batch, and one machine's batches say nothing of that.
// Such a run is too short for batch means, and says so; whole machines are independent.
TEST(MachineOption, aRunShorterThanTheChainsMemoryIsTooShortToJudgeByBatchMeans) {
    ScratchDir dir;
    std::string text = ScratchDir::read(kMachines + "/st-163.toml");
    text.replace(text.find("st_games = 163"), 14, "st_games = 10000");
    const std::string st = dir.write("st-10000.toml", text);
    const SimRun one = runSim({"--machine", st, "--games", "2000", "--seed", "5", "--json"});
    ASSERT_EQ(one.status, 0) << one.err;
    const auto short1 = nlohmann::json::parse(one.out);
    for (const char* key : {"kakuhen_game_share", "points_per_game", "jackpot_rate"}) {
        const auto f = figureOf(short1, key);
        EXPECT_TRUE(f["interval"].is_null()) << key;
        EXPECT_FALSE(f["in_verdict"].get<bool>()) << key;
        EXPECT_EQ(f["note"].get<std::string>().rfind("too short to judge: one machine's start "
                                                     "outside weighs too much",
                                                     0),
                  0U)
            << f["note"];
    }
    const SimRun many =
        runSim({"--machine", st, "--games", "2000", "--machines", "20", "--seed", "5", "--json"});
    ASSERT_EQ(many.status, 0) << many.err;
    const auto f = figureOf(nlohmann::json::parse(many.out), "kakuhen_game_share");
    EXPECT_FALSE(f["interval"].is_null());
    EXPECT_TRUE(f["in_verdict"].get<bool>());
    EXPECT_EQ(nlohmann::json::parse(many.out)["within"]["batches"], 20) << "one batch a machine";
    // The ST of 163 forgets in 181 games: one machine's 40 batches of 500 games are joined into
    // stretches of at least 36 times that, 14 of them each.
    const SimRun st163 = runSim(
        {"--machine", kMachines + "/st-163.toml", "--games", "20000", "--seed", "5", "--json"});
    ASSERT_EQ(st163.status, 0) << st163.err;
    EXPECT_EQ(nlohmann::json::parse(st163.out)["within"]["batches"], 2);
}

TEST(MachineOption, mergeReportsTheMachineTheShardsPlayedAndRefusesTwoMachines) {
    ScratchDir dir;
    const auto shard = [&](const std::string& machine, int i, const std::string& state) {
        std::vector<std::string> args{"--seed",     "5",  "--games", "4000",
                                      "--machines", "2",  "--shard", std::to_string(i) + "/2",
                                      "--state",    state};
        if (!machine.empty()) args.insert(args.end(), {"--machine", machine});
        return runSim(args).status;
    };
    const std::string jitan = kMachines + "/loop-jitan-100.toml";
    ASSERT_EQ(shard(jitan, 1, dir.file("1.json")), 0);
    ASSERT_EQ(shard(jitan, 2, dir.file("2.json")), 0);
    ASSERT_EQ(shard("", 2, dir.file("b2.json")), 0);
    const SimRun merged = runSim({"merge", dir.file("1.json"), dir.file("2.json"), "--json"});
    ASSERT_EQ(merged.status, 0) << merged.err;
    const SimRun whole =
        runSim({"--machine", jitan, "--seed", "5", "--games", "4000", "--machines", "2", "--json"});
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
