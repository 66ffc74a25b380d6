// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A run in shards, each saving its state, merges into exactly the single run of all machines.
#include "sim/run/run_state.h"
#include "sim/run/shard.h"
#include "sim_runner.h"

#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

namespace marovel::sim::testing {
namespace {

// Drives the simulator in-process through runSim and judges it by exit status, its two output
// streams and the files it leaves in a scratch folder. Shard runs write state files with --state;
// merge reads them back, and its report and plot must equal those of one run of all machines. The
// refusal tests put a wrong or edited state file beside good ones and expect status 2, an empty
// standard output and one line of error naming the cause. The last tests derive the shard from a
// batch engine's variables, first through a lookup function, then through the process environment.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Runs `args` whole and in three shards, and merges the shards (given in another order).
void expectShardsMergeToTheWholeRun(const std::vector<std::string>& args) {
    ScratchDir dir;
    std::vector<std::string> states;
    for (int i = 1; i <= 3; ++i) {
        states.push_back(dir.file("shard-" + std::to_string(i) + ".json"));
        const SimRun shard =
            runSim(with(args, {"--shard", std::to_string(i) + "/3", "--state", states.back()}));
        // A failed ASSERT returns from this helper at once, so the merge below runs only when all
        // three state files were written and states[2] exists.
        ASSERT_EQ(shard.status, 0) << shard.err;
        EXPECT_NE(shard.out.find(", shard " + std::to_string(i) + "/3"), std::string::npos);
    }
    // The state files are written once and merged twice, so one set of them must serve both the
    // text and the JSON report. The merge is given no games, machines or seed: it has to take them
    // from the files.
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "--json" : "text");
        // Each pass has its own plot names, so a plot left by the text pass cannot stand in for
        // one the JSON pass failed to write.
        const std::string plot = dir.file(json ? "whole-j.svg" : "whole.svg");
        const std::string mergedPlot = dir.file(json ? "merged-j.svg" : "merged.svg");
        std::vector<std::string> extra{"--plot", plot};
        if (json) extra.push_back("--json");
        const SimRun whole = runSim(with(args, extra));
        ASSERT_EQ(whole.status, 0) << whole.err;
        // The files go in as shards 3, 1, 2, so the merge has to place each by what it holds and
        // not by its position among the arguments.
        std::vector<std::string> merge{"merge",   states[2], states[0],
                                       states[1], "--plot",  mergedPlot};
        if (json) merge.push_back("--json");
        const SimRun merged = runSim(merge);
        ASSERT_EQ(merged.status, 0) << merged.err;
        // The reports are compared byte for byte although the two runs write to different plot
        // paths, so a report must not print that path or anything else that differs between a run
        // and a merge.
        EXPECT_EQ(merged.out, whole.out);
        EXPECT_EQ(ScratchDir::read(mergedPlot), ScratchDir::read(plot));
        // Two empty plots would also be equal; this makes sure that a line was really drawn.
        EXPECT_NE(ScratchDir::read(plot).find("<polyline"), std::string::npos);
    }
}

TEST(Shards, threeShardsMergedEqualTheSingleRunByGames) {
    // Five machines do not divide evenly: shard 1 plays machines 0 and 3, shard 2 plays 1 and 4,
    // shard 3 only 2. Nor is 700 a multiple of 40: 17 sessions take 680 games and 20 are left
    // over.
    expectShardsMergeToTheWholeRun(
        {"--games", "700", "--machines", "5", "--seed", "31", "--session", "40", "--threads", "2"});
}

TEST(Shards, threeShardsMergedEqualTheSingleRunByHours) {
    // Here the length is given as time, so the number of games is not known from the options. With
    // four machines, shard 1 plays machines 0 and 3 and the other two shards one each.
    expectShardsMergeToTheWholeRun({"--hours", "0.6", "--machines", "4", "--seed", "32"});
}

TEST(Shards, aShardPlaysEveryNthMachineWithItsSeedInTheWholeRun) {
    ScratchDir dir;
    const std::string whole = dir.file("whole.jsonl"), second = dir.file("second.jsonl");
    ASSERT_EQ(runSim({"--games", "15", "--machines", "5", "--seed", "4", "--trace", whole}).status,
              0);
    ASSERT_EQ(runSim({"--games", "15", "--machines", "5", "--seed", "4", "--shard", "2/2",
                      "--trace", second})
                  .status,
              0);
    std::string expected;
    std::istringstream in(ScratchDir::read(whole));
    for (std::string line; std::getline(in, line);) {
        const int machine = nlohmann::json::parse(line)["machine"];
        // getline drops the line's end, so it is put back for the comparison of whole files. The
        // machines keep their numbers from the whole run: a shard that renumbered them 0 and 1
        // would fail here.
        if (machine % 2 == 1) expected += line + "\n";
    }
    EXPECT_EQ(ScratchDir::read(second), expected) << "machines 1 and 3, as in the whole run";
}

TEST(Shards, mergeRefusesWhatIsNotOneWholeRunAndNamesWhy) {
    ScratchDir dir;
    const auto shard = [&](const std::string& name, std::vector<std::string> args) {
        const std::string path = dir.file(name);
        const SimRun run = runSim(with(args, {"--state", path}));
        // This is EXPECT and not ASSERT because ASSERT returns without a value, which does not
        // compile in a lambda that returns a string.
        EXPECT_EQ(run.status, 0) << run.err;
        return path;
    };
    const std::vector<std::string> base{"--games", "50", "--machines", "3", "--seed", "6"};
    const std::string a = shard("a.json", with(base, {"--shard", "1/3"}));
    const std::string b = shard("b.json", with(base, {"--shard", "2/3"}));
    const std::string c = shard("c.json", with(base, {"--shard", "3/3"}));
    // This differs from c.json only in the seed, and the next one only in the games, so each
    // refusal can have a single cause.
    const std::string otherSeed =
        shard("seed.json", {"--games", "50", "--machines", "3", "--seed", "7", "--shard", "3/3"});
    const std::string otherGames =
        shard("games.json", {"--games", "51", "--machines", "3", "--seed", "6", "--shard", "3/3"});
    const std::string otherCount = shard("count.json", with(base, {"--shard", "2/2"}));
    std::string text = ScratchDir::read(c);
    // The 11 characters replaced are the quoted key, the colon and the digit. Only this copy
    // changes; c.json stays good on disk. If the format's version moves on from 3, find returns
    // npos and replace throws, so this line must follow the version. The checksum is left stale,
    // yet the message expected is the one about the version.
    const std::string oldVersion =
        dir.write("old.json", text.replace(text.find("\"version\":3"), 11, "\"version\":0"));
    const std::string garbage = dir.write("garbage.json", "{\"format\": 3");

    struct Case {
        std::vector<std::string> files;
        std::string says;
    };
    // The complete set is a, b, c, and each list departs from it by leaving out, swapping or
    // adding files. Given a alone, two of the three shards are missing and both are named. An
    // extra file is refused even beside a complete set.
    const std::vector<Case> cases{
        {{a, b}, "shard 3/3 is missing"},
        {{a}, "2 shards are missing: 2/3, 3/3"},
        {{a, b, c, b}, "shard 2/3 is given twice"},
        {{a, b, otherSeed}, "(another seed)"},
        {{a, b, otherGames}, "(other options or shard count)"},
        {{a, b, c, otherCount}, "(other options or shard count)"},
        {{a, b, oldVersion}, "a state file of version 0"},
        {{a, b, garbage}, "not a marovel-sim state file"},
        {{a, b, dir.file("none.json")}, "cannot read the state file"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.says);
        std::vector<std::string> args{"merge"};
        args.insert(args.end(), k.files.begin(), k.files.end());
        const SimRun run = runSim(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(k.says), std::string::npos) << run.err;
        // Exactly one line end means one message: a refusal must not be followed by further
        // complaints that stem from it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // The same three files merge when nothing is wrong with the set, so the refusals above come
    // from the departures and not from the files themselves.
    EXPECT_EQ(runSim({"merge", a, b, c}).status, 0);
}

// A state file changed by hand: its counts edited and its checksum made again to match (what
// a careful forger would do), or its content changed and the checksum left.
std::string changed(const std::string& text,
                    const std::function<void(nlohmann::ordered_json&)>& edit, bool reseal = true) {
    // The ordered type keeps the members in the file's order. The plain json type sorts them by
    // key, which would change the dumped text and with it the checksum.
    auto j = nlohmann::ordered_json::parse(text);
    edit(j);
    if (reseal) {
        // The checksum covers the compact dump of everything but itself, so the old one has to go
        // before the hash is taken. The line end added on return is not part of it either.
        j.erase("sha256");
        j["sha256"] = sha256Hex(j.dump());
    }
    return j.dump() + "\n";
}

TEST(Shards, mergeRefusesAStateFileThatIsNotWholeAndSaysWhatIsWrong) {
    ScratchDir dir;
    const std::vector<std::string> base{"--games", "400", "--machines", "3", "--seed", "6"};
    std::vector<std::string> paths;
    for (const char* shard : {"1/2", "2/2"}) {
        paths.push_back(dir.file(std::string("s") + shard[0] + ".json"));
        const SimRun run = runSim(with(base, {"--shard", shard, "--state", paths.back()}));
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // The unedited pair has to merge first; otherwise a refusal further down would prove nothing
    // about the edit.
    ASSERT_EQ(runSim({"merge", paths[0], paths[1]}).status, 0);
    const std::string text = ScratchDir::read(paths[0]); // machines 0 and 2
    using J = nlohmann::ordered_json;
    // The return type is spelled out so that a reference comes back. With plain deduction the
    // lambda would return a copy and the edits would never reach j.
    const auto batches = [](J& j) -> J& { return j["statistics"]["batches"]; };
    // The version is read from the file, so the last case keeps working when the program's version
    // changes.
    const auto program = J::parse(text)["program"].get<std::string>();
    struct Case {
        std::string what;
        std::string content;
        std::string says;
    };
    // Each batch is a row whose first element is its index, followed by its counts. With three
    // machines there are three batches here, one for each machine, so shard 1/2 holds batches 0
    // and 2 with 2 x 400 = 800 games. Cases that go through changed() with its default carry a
    // matching checksum, so the checks of the content itself must catch them.
    const std::vector<Case> cases{
        {"a count changed, the checksum left",
         changed(
             text, [&](J& j) { batches(j)[0][1] = batches(j)[0][1].get<int>() + 1; }, false),
         "its checksum does not match its content"},
        {"no checksum",
         changed(
             text, [](J& j) { j.erase("sha256"); }, false),
         "no checksum"},
        {"cut short", text.substr(0, text.size() / 2), "not a marovel-sim state file"},
        {"every batch zero",
         changed(text,
                 [&](J& j) {
                     // The loop over k starts at 1 to spare the batch's index. The rows stay
                     // correctly placed, and only the sum of games, 0 against 800, gives the edit
                     // away.
                     for (J& row : batches(j))
                         for (std::size_t k = 1; k < row.size(); ++k)
                             row[k] = 0;
                 }),
         "its batches hold 0 games, not the 800 it says"},
        {"games outside +1",
         changed(text, [&](J& j) { batches(j)[0][1] = batches(j)[0][1].get<int>() + 1; }),
         "its batches hold 801 games"},
        {"games outside +50 and the total with them",
         changed(text,
                 [&](J& j) {
                     batches(j)[0][1] = batches(j)[0][1].get<int>() + 50;
                     // With the total raised to 850 the sum agrees again, so the limit has to come
                     // from the options: two machines of 400 games cannot have played more than
                     // 800.
                     j["games"] = 850;
                 }),
         "more games than its machines play"},
        {"a reach more",
         changed(text, [&](J& j) { batches(j)[0][3] = batches(j)[0][3].get<int>() + 1; }),
         "batch 0: reach actions that do not add up"},
        {"a negative count", changed(text, [&](J& j) { batches(j)[1][5] = -3; }),
         "a count below 0"},
        {"1e30", changed(text, [&](J& j) { batches(j)[1][5] = 1e30; }), "not a whole number"},
        {"2^63 - 1 games",
         changed(text, [&](J& j) { j["games"] = std::numeric_limits<std::int64_t>::max(); }),
         "its games, machine time or ticks are out of range"},
        {"a batch dropped", changed(text, [&](J& j) { batches(j).erase(batches(j).size() - 1); }),
         "games, not the 800 it says"},
        {"a batch doubled", changed(text, [&](J& j) { batches(j).push_back(batches(j)[0]); }),
         "is given twice"},
        {"a batch index at the batch count", changed(text, [&](J& j) { batches(j)[0][0] = 3; }),
         "batch 3 is out of range"},
        {"a batch index below 0", changed(text, [&](J& j) { batches(j)[0][0] = -1; }),
         "batch -1 is out of range"},
        {"a batch of another shard's machine", changed(text, [&](J& j) { batches(j)[0][0] = 1; }),
         "batch 1 is not one of shard 1/2"},
        {"a plot of another machine", changed(text, [](J& j) { j["plots"][0]["machine"] = 1; }),
         "a plot of machine 1, not one of shard 1/2's"},
        {"a plot beyond the machine's games",
         changed(text, [](J& j) { j["plots"][0]["buckets"].back()[2] = 401; }),
         "a plot of machine 0 whose games do not fit"},
        {"the longest dry spell 99999",
         changed(text, [](J& j) { j["statistics"]["longest_dry_spell"] = 99999; }),
         "a longest dry spell that does not fit the games"},
        // Crafted numbers: each is bounded before it is used or converted.
        {"the shard 2 of 2^31 - 1",
         changed(text,
                 [](J& j) {
                     j["shard"] = {2, 2147483647};
                 }),
         "its shard or machines are out of range"},
        {"two million shards",
         changed(text,
                 [](J& j) {
                     // Unlike the value in the next case, this one fits an int easily; it is
                     // refused for its size as a shard count, not for its type.
                     j["shard"] = {1, 2'000'000};
                 }),
         "its shard or machines are out of range"},
        {"a shard of 2^64 - 1",
         changed(text,
                 [](J& j) {
                     // This value is above the largest signed 64-bit integer, so it must be
                     // refused when the number is read, before it can wrap to -1.
                     j["shard"] = {1, std::numeric_limits<std::uint64_t>::max()};
                 }),
         "not a whole number in range"},
        {"machines 1e30", changed(text, [](J& j) { j["options"]["machines"] = 1e30; }),
         "its \"machines\" is not a whole number in range"},
        {"a session length of 2^62",
         changed(text, [](J& j) { j["options"]["session_games"] = std::int64_t{1} << 62; }),
         "its session length is out of range"},
        {"a plot of 2^40 buckets",
         changed(text, [](J& j) { j["plots"][0]["max_buckets"] = std::int64_t{1} << 40; }),
         "a plot of machine 0 of the wrong shape"},
        {"a session outcome 1e300",
         changed(text,
                 [](J& j) {
                     j["statistics"]["session_outcomes"] = {{1e300, 1}};
                 }),
         "not a whole number in range"},
        // Forged but consistent counts: more machines than the games were played by.
        {"six machines, their batches placed",
         changed(text,
                 [&](J& j) {
                     // Batches 0 and 2 would still belong to shard 1/2 of six machines, so their
                     // places give nothing away. But that shard would play machines 0, 2 and 4,
                     // which makes 1200 games and not 800.
                     j["options"]["machines"] = 6;
                     j["statistics"]["batch_count"] = 6;
                 }),
         "its 800 games are not its 3 machines' 400 games each"},
        {"another program version", changed(text, [&](J& j) { j["program"] = program + ".9"; }),
         "written by marovel-sim \"" + program + ".9\"; this is marovel-sim " + program},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string bad = dir.write("bad.json", k.content);
        // The second file is good, so the message has to name bad.json, which is written anew for
        // each case.
        const SimRun run = runSim({"merge", bad, paths[1]});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("bad.json"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(k.says), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // What cannot be a state file is not read to its end.
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        // Neither device ever reaches an end, so a reader that first took in the whole file would
        // hang here instead of failing.
        const SimRun run = runSim({"merge", device, paths[1]});
        EXPECT_EQ(run.status, 2) << device;
        EXPECT_NE(run.err.find("is longer than a state file can be"), std::string::npos) << run.err;
    }
    // Resealed unchanged, the file still merges: the checksum is of the content, not its bytes.
    const std::string same = dir.write("same.json", changed(text, [](J&) {}));
    EXPECT_EQ(runSim({"merge", same, paths[1]}).status, 0);
}

TEST(Shards, shardOptionsAreCheckedBeforeTheRun) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--shard", "1/2"},                                 // no seed
             {"--seed", "1", "--shard", "0/2"},                  // I counts from 1
             {"--seed", "1", "--shard", "3/2"},                  // I above N
             {"--seed", "1", "--shard", "1/0"},                  // no shards
             {"--seed", "1", "--shard", "1-2"},                  // not I/N
             {"--seed", "1", "--shard", "1/2", "--shards", "2"}, // --shards is for auto
             {"--seed", "1", "--shards", "2"},
         }) {
        const SimRun run = runSim(args);
        // The label printed on failure is only the last argument, which is enough to tell most of
        // these cases apart.
        EXPECT_EQ(run.status, 2) << args[args.size() - 1];
        EXPECT_EQ(run.out, "");
    }
}

TEST(Shards, autoTakesTheShardFromTheBatchEngine) {
    // `env` is everything the lookup can find and `shards` stands for the value of --shards. The
    // expected Shard holds an index that counts from 0, where the command line's I/N counts from
    // 1.
    struct Case {
        std::map<std::string, std::string> env;
        std::optional<int> shards;
        std::optional<Shard> expected; // nullopt: refused
    };
    // Under Slurm the index is the task's id less the minimum: id 4 with minimum 1 gives index 3
    // of 4, while id 5 gives 4, which is past the end. A --shards value beside Slurm's count must
    // agree with it: 3 is accepted for a count of 3, and 4 is refused. With no engine's variables
    // at all, --shards alone is not enough.
    const std::vector<Case> cases{
        // Slurm: --array=0-3 and --array=1-4 both make 4 shards.
        {{{"SLURM_ARRAY_TASK_ID", "0"},
          {"SLURM_ARRAY_TASK_COUNT", "4"},
          {"SLURM_ARRAY_TASK_MIN", "0"}},
         std::nullopt,
         Shard{0, 4}},
        {{{"SLURM_ARRAY_TASK_ID", "4"},
          {"SLURM_ARRAY_TASK_COUNT", "4"},
          {"SLURM_ARRAY_TASK_MIN", "1"}},
         std::nullopt,
         Shard{3, 4}},
        {{{"SLURM_ARRAY_TASK_ID", "2"},
          {"SLURM_ARRAY_TASK_COUNT", "3"},
          {"SLURM_ARRAY_TASK_MIN", "0"}},
         std::nullopt,
         Shard{2, 3}},
        {{{"SLURM_ARRAY_TASK_ID", "2"},
          {"SLURM_ARRAY_TASK_COUNT", "3"},
          {"SLURM_ARRAY_TASK_MIN", "0"}},
         3,
         Shard{2, 3}},
        {{{"SLURM_ARRAY_TASK_ID", "2"},
          {"SLURM_ARRAY_TASK_COUNT", "3"},
          {"SLURM_ARRAY_TASK_MIN", "0"}},
         4,
         std::nullopt},
        // Without its minimum (or its count) an id says no shard: refused, not taken as 0.
        {{{"SLURM_ARRAY_TASK_ID", "2"}, {"SLURM_ARRAY_TASK_COUNT", "3"}},
         std::nullopt,
         std::nullopt},
        {{{"SLURM_ARRAY_TASK_ID", "2"}, {"SLURM_ARRAY_TASK_MIN", "0"}}, std::nullopt, std::nullopt},
        {{{"SLURM_ARRAY_TASK_ID", "5"},
          {"SLURM_ARRAY_TASK_COUNT", "4"},
          {"SLURM_ARRAY_TASK_MIN", "1"}},
         std::nullopt,
         std::nullopt}, // ids not contiguous from the minimum
        {{{"SLURM_ARRAY_TASK_ID", "1"}}, std::nullopt, std::nullopt},
        {{{"SLURM_ARRAY_TASK_ID", "x"}, {"SLURM_ARRAY_TASK_COUNT", "2"}},
         std::nullopt,
         std::nullopt},
        // Kubernetes: the index counts from 0, N from --shards.
        {{{"JOB_COMPLETION_INDEX", "0"}}, 8, Shard{0, 8}},
        {{{"JOB_COMPLETION_INDEX", "7"}}, 8, Shard{7, 8}},
        {{{"JOB_COMPLETION_INDEX", "8"}}, 8, std::nullopt},
        {{{"JOB_COMPLETION_INDEX", "3"}}, std::nullopt, std::nullopt},
        {{}, 4, std::nullopt},
    };
    for (const Case& k : cases) {
        std::string shown;
        for (const auto& [name, value] : k.env)
            shown += name + "=" + value + " ";
        SCOPED_TRACE(shown);
        // The lookup is passed in as a function, so the cases need not touch the process
        // environment, and variables set by a batch engine running the tests cannot disturb them.
        // A name not in the map gives nullopt, which is not the same as an empty value.
        const auto got = shardFromEnvironment(
            [&](const std::string& name) -> std::optional<std::string> {
                const auto it = k.env.find(name);
                if (it == k.env.end()) return std::nullopt;
                return it->second;
            },
            k.shards);
        if (k.expected) {
            // The message after << is evaluated only on failure, when the result holds the error
            // text, so std::get<std::string> does not throw on success. ASSERT is needed because
            // the next line's std::get would throw without a Shard.
            ASSERT_TRUE(std::holds_alternative<Shard>(got)) << std::get<std::string>(got);
            EXPECT_EQ(std::get<Shard>(got), *k.expected);
        } else {
            EXPECT_TRUE(std::holds_alternative<std::string>(got));
        }
    }
}

TEST(Shards, autoInTheProgramReadsTheEnvironment) {
    ScratchDir dir;
    ::setenv("JOB_COMPLETION_INDEX", "1", 1);
    const SimRun run = runSim({"--games", "10", "--machines", "2", "--seed", "3", "--shard", "auto",
                               "--shards", "2", "--state", dir.file("s.json")});
    ::unsetenv("JOB_COMPLETION_INDEX");
    // The variable is removed before this check: a failed ASSERT leaves the test at once and would
    // otherwise leave it set for later tests in the same process.
    ASSERT_EQ(run.status, 0) << run.err;
    const auto state = nlohmann::json::parse(ScratchDir::read(dir.file("s.json")));
    // Index 1, counted from 0, is saved as shard 2 of 2, counted from 1.
    EXPECT_EQ(state["shard"], nlohmann::json::array({2, 2}));
    // The shard plays one of the two machines, so it saves 10 games and not the 20 of the whole
    // run.
    EXPECT_EQ(state["games"], 10);
}

} // namespace
} // namespace marovel::sim::testing
