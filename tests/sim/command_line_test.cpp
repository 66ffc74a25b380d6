// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: bad input is refused with one line and status 2 before anything runs.
#include "sim/output/report.h"
#include "sim_runner.h"

#include <nlohmann/json.hpp>

namespace marovel::sim::testing {
namespace {

// EXPECT rather than ASSERT lets the loop go on after a failure, so one run shows each command
// line that is handled wrongly.
TEST(CommandLine, badInputGetsOneLineAndStatusTwoBeforeTheRunStarts) {
    ScratchDir dir;
    // The first line is a well-formed draw and the second is not, so the script can be refused
    // only by reading past its start.
    const std::string malformed = dir.write("bad.txt", "14 4\n12 zero\n");
    const std::string missingDir = dir.file("no/such/folder/out");
    // Each inner list is one command line. "12x" starts with a good number and must not be read as
    // 12. The long seed is larger than any 64-bit integer. "--games 10" and "--hours 1" are each
    // valid and are refused for coming together.
    const std::vector<std::vector<std::string>> cases = {
        {"--nope"},
        {"--games"},
        {"--games", "abc"},
        {"--games", "12x"},
        {"--games", "0"},
        {"--games", "-5"},
        {"--games", "1.5"},
        {"--hours", "soon"},
        {"--hours", "0"},
        {"--hours", "-1"},
        {"--games", "10", "--hours", "1"},
        {"--seed", "abc"},
        {"--seed", "-1"},
        {"--seed", "99999999999999999999999"},
        {"--machines", "0"},
        {"--threads", "0"},
        {"--session", "0"},
        {"--draw-script", dir.file("missing.txt")},
        {"--draw-script", malformed},
        {"--draw-script", malformed, "--machines", "2"},
        {"--trace", missingDir},
        {"--plot", missingDir},
        {"--trace", "-", "--json"}, // both on stdout
        {"extra"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        // Adds the command line to the message of any check that fails in this pass of the loop.
        SCOPED_TRACE(shown);
        const SimRun run = runSim(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "") << "nothing ran";
        // rfind with position 0 looks at the start of the text alone, so a result of 0 means that
        // the message begins with the program's name.
        EXPECT_EQ(run.err.rfind("marovel-sim: ", 0), 0u) << run.err;
        // Counting newlines also demands the closing one: a message without it counts 0, and a
        // second line makes 2.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(CommandLine, helpPrintsTheUsage) {
    const SimRun run = runSim({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--games", "--hours", "--seed", "--machines", "--threads", "--trace",
                               "--draw-script", "--json", "--plot", "--session"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(CommandLine, hoursStopAtThatMachineTime) {
    ScratchDir dir;
    const std::string trace = dir.file("trace.jsonl");
    const SimRun run = runSim({"--hours", "0.1", "--seed", "3", "--trace", trace, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(ScratchDir::read(trace));
    std::size_t games = 0;
    long lastStart = 0, lastEnd = 0;
    // The increment counts the lines that were parsed, and after the loop lastStart and lastEnd
    // still hold the values of the final game.
    for (std::string line; std::getline(lines, line); ++games) {
        const auto g = nlohmann::json::parse(line);
        lastStart = g["start_ms"];
        lastEnd = g["end_ms"];
    }
    // 0.1 h = 360000 ms: the last game began within it and was played to its end, and the next
    // one would have begun after it.
    EXPECT_LE(lastStart, 360'000);
    // The 1,500 ms stand for the wait before the next game's start. A last game ending at 358,500
    // would let another begin at exactly 360,000 and fails here; 358,501 passes.
    EXPECT_GT(lastEnd + 1'500, 360'000);
    EXPECT_GT(games, 10u);
    const auto summary = nlohmann::json::parse(run.out);
    // The report's own count has to match the lines of the trace, so no game is missing from
    // either.
    EXPECT_EQ(summary["games"], games);
    EXPECT_EQ(summary["hours_per_machine"], 0.1);
    // The key is present and holds null, because this run was bounded by hours.
    EXPECT_EQ(summary["games_per_machine"], nullptr);
}

TEST(CommandLine, theTextReportShowsTheLabelBesideTheRulesAndEveryFigureWithItsTheory) {
    const SimRun run = runSim({"--games", "400", "--seed", "8", "--session", "50"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Each text is looked for by itself, so their order is free. 1487 is 1512 - 25, which makes
    // 1487/1512 the complement of the 25/1512 above it.
    for (const char* text :
         {"marovel-sim: 1 machine, 400 games, seed 8\n", "\"大当たり確率 1/58.14 ＆ 1/7.41\"",
          "25/1512 = 1/60.480", "8/63 = 1/7.875", "25/168 = 0.148810", "8/21 = 0.380952",
          "9/70 = 0.128571", "245/16 = 15.31", "35/18 = 1.94", "(1487/1512)^99 = 0.191937",
          "Sessions of 50 games", "share ending above zero", "longest dry spell", "longest chain",
          "points per machine-hour", "exact mean over the 14 stop positions"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

TEST(CommandLine, theJsonReportHoldsEveryFigureWithItsExactTheory) {
    const SimRun run = runSim({"--games", "1000", "--seed", "9", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["seed"], 9);
    EXPECT_EQ(j["games"], 1000);
    EXPECT_EQ(j["label"]["text"], "大当たり確率 1/58.14 ＆ 1/7.41");
    // Gathers the figures of all sections by key, so the checks don't depend on the section a
    // figure stands in. at() throws for a missing key, which fails the test, where operator[]
    // would quietly add a null.
    std::map<std::string, nlohmann::json> figures;
    for (const auto& section : j["sections"])
        for (const auto& f : section["figures"])
            figures[f["key"]] = f;
    EXPECT_EQ(figures.at("reach_rate_outside")["theory"]["exact"], "25/168");
    EXPECT_EQ(figures.at("jackpot_rate_inside")["theory"]["exact"], "8/63");
    EXPECT_EQ(figures.at("jackpot_kind_normal")["theory"]["exact"], "18/35");
    EXPECT_EQ(figures.at("normal_reach_miss_outside")["theory"]["exact"], "8/15");
    EXPECT_EQ(figures.at("dry_spell_longest")["theory"], nullptr);
    EXPECT_TRUE(figures.at("game_ms")["interval"].is_array());
    EXPECT_FALSE(figures.contains("session_mean")) << "no --session";
}

// A short run has few batches, and a normal interval over them may reach past 0 or 1: a
// chance's or a share's interval stays within them ("-0 - 1/7.834" was printed for the jackpot
// rate of nearly every 1,000-game run).
TEST(CommandLine, aChancesIntervalStaysWithinZeroAndOne) {
    for (const char* seed : {"1", "2", "3"}) {
        const SimRun run = runSim({"--games", "1000", "--seed", seed, "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto j = nlohmann::json::parse(run.out);
        for (const auto& section : j["sections"])
            for (const auto& f : section["figures"]) {
                // Other figures are no probabilities and may rightly lie above 1, such as a mean
                // of 15.31.
                if (f["key"] != "jackpot_rate" && f["key"] != "kakuhen_game_share") continue;
                // Stops here if the interval is null, since the next lines index into it.
                ASSERT_TRUE(f["interval"].is_array()) << f["key"];
                EXPECT_GE(f["interval"][0].get<double>(), 0.0) << f["key"] << " seed " << seed;
                EXPECT_LE(f["interval"][1].get<double>(), 1.0) << f["key"] << " seed " << seed;
            }
        // The numeric check can't see a negative zero, because -0.0 >= 0.0 holds. The printed text
        // can, so the same run is repeated as a text report.
        const SimRun text = runSim({"--games", "1000", "--seed", seed});
        EXPECT_EQ(text.out.find(" -0 - "), std::string::npos) << text.out;
    }
}

} // namespace
} // namespace marovel::sim::testing

namespace marovel::sim::testing {
namespace {

TEST(Wording, everyFigureSaysWhatItIsAndNoneReadsZeroWhereItIsNot) {
    // A run of no game tests nothing, and says so.
    const SimRun none = runSim({"--hours", "1e-6", "--seed", "1"});
    // 1e-6 h is 3.6 ms, over before a first game can start, yet the run still ends with status 0.
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_NE(
        none.out.find("Verdict: none: no figure of this run could be tested (0 games played)"),
        std::string::npos)
        << none.out;
    const auto noneJson =
        nlohmann::json::parse(runSim({"--hours", "1e-6", "--seed", "1", "--json"}).out);
    // Null keeps "not tested" apart from both true and false.
    EXPECT_TRUE(noneJson["verdict"]["consistent"].is_null());
    EXPECT_EQ(noneJson["verdict"]["tests"], 0);

    const SimRun run = runSim({"--games", "2000", "--seed", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    // In fixed notation with six decimals 5.84e-08 would read 0.000000, so the small chance must
    // appear with its exponent. Two of the texts contain a newline and thus also fix where the
    // report wraps.
    for (const char* text : {"(1487/1512)^999 = 5.84e-08", "chance at most",
                             "a bound from the law of\nthe longest spell",
                             "long-run theory,\nin the verdict only where"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    EXPECT_EQ(run.out.find("(exact)"), std::string::npos) << "the longest spell's law is a bound";
    const auto j = nlohmann::json::parse(runSim({"--games", "2000", "--seed", "3", "--json"}).out);
    EXPECT_EQ(j["verdict"]["p_value_adjustment"], "bonferroni");
}

// Fills a Summary by hand and calls the two report writers directly, as no seeded run could be
// relied on for so extreme a fit.
TEST(Wording, aPValueTooSmallForADoubleIsABoundNotZero) {
    Summary s;
    // The last value is the p-value, here already underflowed to 0.0.
    s.fits.push_back(
        {"reach_actions_outside", "reach actions, outside kakuhen mode", 9, 1e6, 8, 0.0});
    // An ordinary fit as contrast: 0.2865 is exp(-2.5 / 2), the chi-square tail of 2.5 at 2
    // degrees of freedom.
    s.fits.push_back({"jackpot_kinds", "jackpot kinds", 3, 2.5, 2, 0.2865});
    const std::string text = textReport(s);
    EXPECT_NE(text.find("p < 1e-300"), std::string::npos) << text;
    EXPECT_NE(text.find("p = 0.2865"), std::string::npos) << text;
    // The newline matters: without it the search would also match the start of "p = 0.2865".
    EXPECT_EQ(text.find("p = 0\n"), std::string::npos) << text;
    const auto j = nlohmann::json::parse(jsonReport(s));
    // A JSON number can't carry a "<", so the bound itself is stored. Index 0 is the fit that was
    // added first.
    EXPECT_EQ(j["goodness_of_fit"][0]["p_value"].get<double>(), 1e-300);
}

} // namespace
} // namespace marovel::sim::testing
