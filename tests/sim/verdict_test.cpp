// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The verdict: Pearson's chi-square tests against the rules, and whether a run is consistent
// with them at the 1% level.
#include "machine/game_recorder.h"
#include "machine/machine.h"
#include "machine/random_source.h"
#include "rules/theory.h"
#include "sim/stats/intervals.h"
#include "sim/stats/summary.h"
#include "sim_runner.h"
#include "tests/support/played_games.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace marovel::sim::testing {
namespace {

TEST(Verdict, pearsonsChiSquareAgainstCasesWorkedOutByHand) {
    struct Case {
        const char* what;
        std::vector<double> observed, shares;
        bool tail;
        int categories;
        double chiSquare, p; // with two degrees of freedom p = exp(-chi2 / 2)
    };
    const std::vector<Case> cases{
        {"three equal shares",
         {10, 20, 30},
         {1. / 3, 1. / 3, 1. / 3},
         false,
         3,
         10,
         std::exp(-5.0)},
        // Expected 50, 40, 6, 3, 1: the 1 joins the 3, which joins the 6: (15 against 10).
        {"a tail pooled from the end",
         {45, 40, 8, 5, 2},
         {0.5, 0.4, 0.06, 0.03, 0.01},
         true,
         3,
         0.5 + 2.5,
         std::exp(-1.5)},
        // Expected 30, 60, 4, 6: the 4 alone is too small and joins the smallest other, the 6.
        {"small categories pooled",
         {30, 62, 3, 5},
         {0.3, 0.6, 0.04, 0.06},
         false,
         3,
         4.0 / 60 + 4.0 / 10,
         std::exp(-(4.0 / 60 + 4.0 / 10) / 2)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const FitTest f = pearson("k", "l", k.observed, k.shares, k.tail);
        EXPECT_EQ(f.categories, k.categories);
        EXPECT_NEAR(f.chiSquare, k.chiSquare, 1e-12);
        EXPECT_EQ(f.df, 2);
        ASSERT_TRUE(f.p.has_value());
        EXPECT_NEAR(*f.p, k.p, 1e-12);
    }
    EXPECT_FALSE(pearson("k", "l", {1, 2}, {0.5, 0.5}, false).p) << "too few counts to test";
}

// Records every draw of a machine whose Draw(9) always says "hit": outside kakuhen mode every
// reach becomes a jackpot.
class AlwaysHit final : public RandomSource {
  public:
    explicit AlwaysHit(std::uint64_t seed) : fair_(seed) {}
    std::int16_t draw(std::int16_t n) override {
        const std::int16_t v = n == 9 ? 0 : fair_.draw(n);
        script += std::to_string(n) + " " + std::to_string(v) + "\n";
        return v;
    }
    std::string script;

  private:
    SeededSource fair_;
};

class CountGames final : public GameSink {
  public:
    void gameEnded(const GameRecord&) override { ++games; }
    std::int64_t games = 0;
};

nlohmann::json summaryOf(const SimRun& run) {
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

TEST(Verdict, aRunFromABiasedDrawScriptIsJudgedInconsistent) {
    AlwaysHit source(5);
    Machine machine(source);
    CountGames games;
    marovel::testing::playGames(machine, games, 1510);
    ScratchDir dir;
    const std::string script = dir.write("biased.txt", source.script);

    const auto j = summaryOf(runSim({"--draw-script", script, "--games", "1500", "--json"}));
    EXPECT_EQ(j["games"], 1500);
    EXPECT_FALSE(j["verdict"]["consistent"]);
    const auto failing = j["verdict"]["inconsistent"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(failing.begin(), failing.end(), "jackpot_rate_outside"), failing.end());
    EXPECT_NE(std::find(failing.begin(), failing.end(), "reach_actions_outside"), failing.end());

    const SimRun text = runSim({"--draw-script", script, "--games", "1500"});
    EXPECT_NE(text.out.find("Verdict: NOT consistent with the machine's rules at the 1% level"),
              std::string::npos);
    EXPECT_NE(text.out.find("jackpot_rate_outside"), std::string::npos);
}

TEST(Verdict, aFairSeededRunIsJudgedConsistent) {
    const auto j = summaryOf(runSim({"--games", "60000", "--seed", "20261213", "--json"}));
    EXPECT_TRUE(j["verdict"]["consistent"]) << j["verdict"].dump();
    EXPECT_EQ(j["verdict"]["level"], 0.01);
    std::map<std::string, nlohmann::json> fits;
    for (const auto& f : j["goodness_of_fit"])
        fits[f["key"]] = f;
    for (const char* key : {"reach_actions_outside", "reach_actions_inside", "jackpot_kinds",
                            "jackpot_symbols", "streaks"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(fits.contains(key));
        EXPECT_TRUE(fits[key]["p_value"].is_number());
        EXPECT_GE(fits[key]["df"].get<int>(), 2);
    }
    EXPECT_EQ(fits["jackpot_symbols"]["categories"], 14);
    // Every test and every judged figure counts in the correction, a family of nested spell
    // tests once.
    int alone = 0, left = 0;
    std::set<std::string> families;
    for (const auto& section : j["sections"])
        for (const auto& f : section["figures"]) {
            if (!f["p_value"].is_number()) continue;
            if (!f["in_verdict"].get<bool>())
                ++left;
            else if (f["family"].is_null())
                ++alone;
            else
                families.insert(f["family"].get<std::string>());
        }
    EXPECT_EQ(families, (std::set<std::string>{"dry_spells_outside", "dry_spells_inside"}));
    EXPECT_EQ(j["verdict"]["tests"], alone + 2 + 5);
    EXPECT_EQ(j["verdict"]["left_out"], left);
}

TEST(Verdict, pValuesOfEachKindAgainstNumbersWorkedOutByHand) {
    // A two-sided share, exact: 0 of 10 at 1/2 is 2 / 2^10; 3 of 10 is twice
    // (1 + 10 + 45 + 120) / 1024.
    EXPECT_NEAR(binomialP(0, 10, 0.5), 2.0 / 1024, 1e-15);
    EXPECT_NEAR(binomialP(3, 10, 0.5), 2 * 176.0 / 1024, 1e-14);
    EXPECT_NEAR(binomialP(10, 10, 0.5), 2.0 / 1024, 1e-15);
    EXPECT_EQ(binomialP(5, 10, 0.5), 1.0);
    // A count in the tail: a dry spell of 1018 games or more among 15,000 at 1/60.48 a game:
    // each such spell has chance (1487/1512)^1017 = 4.33e-8, and 1 - (1 - that)^15000 = 6.49e-4,
    // where a normal approximation of the share of such spells would say 1e-200 or less.
    const double one = std::pow(1487.0 / 1512, 1017);
    const double tail = 1 - std::pow(1 - one, 15000);
    EXPECT_NEAR(longestSpellP(1018, 15000, 25.0 / 1512) / tail, 1, 1e-8);
    EXPECT_NEAR(tail, 6.49e-4, 0.01e-4);
    EXPECT_NEAR(longestSpellP(3, 2, 0.5), 7.0 / 16, 1e-15); // each 1/4: 1 - (3/4)^2
    // ... and a single spell of 1000 games or more among 15,000 at risk is no surprise.
    EXPECT_GT(binomialP(1, 15000, std::pow(1487.0 / 1512, 999)), 1e-3);

    // A mean by batch means: y = 1, 2, 3, 6 on x = 1 each, theory 1: mean 3, s^2 = 14/3,
    // se = sqrt(14/3 / 4), t = 2 / se on 3 degrees of freedom, whose law is in closed form.
    std::vector<Tally> batches(4);
    const std::array<std::int64_t, 4> ys{1, 2, 3, 6};
    for (std::size_t i = 0; i < 4; ++i) {
        batches[i].games[kOutside] = 1;
        batches[i].reaches[kOutside] = ys[i];
    }
    const Estimate e = ratioEstimate(
        batches, [](const Tally& b) { return static_cast<double>(b.reaches[kOutside]); },
        [](const Tally& b) { return static_cast<double>(b.games[kOutside]); });
    const double t = 2 / std::sqrt(14.0 / 3 / 4), r3 = std::sqrt(3.0);
    const double below = 0.5 + (t / (r3 * (1 + t * t / 3)) + std::atan(t / r3)) / M_PI;
    EXPECT_NEAR(pValue(e, 1), 2 * (1 - below), 1e-12);
}

TEST(Verdict, theShareOfKakuhenGamesOfAShortRunIsItsOwnExactTheory) {
    // From outside kakuhen mode the first game never is in it; the second is with the chance
    // of a jackpot leading there, 25/1512 * 17/35 = 85/10584.
    EXPECT_EQ(kakuhenShareOfRun(1), 0);
    EXPECT_NEAR(kakuhenShareOfRun(2), 85.0 / 10584 / 2, 1e-15);
    EXPECT_NEAR(kakuhenShareOfRun(100'000'000), theory().kakuhenGames.toDouble(), 1e-7);

    // Many machines of few games: the report's theory is that of the run played, and a fair
    // run is consistent (cut spells counted per spell at risk).
    const auto j = summaryOf(runSim(
        {"--machines", "1000", "--games", "300", "--seed", "4", "--threads", "2", "--json"}));
    EXPECT_TRUE(j["verdict"]["consistent"]) << j["verdict"].dump();
    for (const auto& section : j["sections"])
        for (const auto& f : section["figures"])
            if (f["key"] == "kakuhen_game_share") {
                EXPECT_NEAR(f["theory"]["value"].get<double>(), kakuhenShareOfRun(300), 1e-12);
                EXPECT_TRUE(f["in_verdict"]);
            } else if (f["key"] == "game_ms") {
                EXPECT_FALSE(f["in_verdict"]) << "long-run theory, machines too short";
            }
}

TEST(Precision, theStoppingPointIsTheSameForOneTwoAndThreeThreads) {
    std::string first;
    for (const char* threads : {"1", "2", "3"}) {
        const SimRun run =
            runSim({"--precision", "0.03", "--target", "reach_rate_outside", "--machines", "3",
                    "--seed", "77", "--threads", threads, "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        if (first.empty()) first = run.out;
        EXPECT_EQ(run.out, first) << threads << " threads";
    }
    const auto j = nlohmann::json::parse(first);
    EXPECT_TRUE(j["precision"]["reached"]);
    EXPECT_LE(j["precision"]["half_width"].get<double>(), 0.03);
    EXPECT_EQ(j["games"].get<std::int64_t>() % (3 * 1000), 0) << "whole rounds";
    EXPECT_EQ(j["games_per_machine"].get<std::int64_t>() * 3, j["games"].get<std::int64_t>());
}

TEST(Precision, theRunStopsAtTheFirstRoundThatIsPreciseEnough) {
    // One round short of the stopping point, the interval was still too wide.
    const auto stop =
        nlohmann::json::parse(runSim({"--precision", "0.05", "--seed", "78", "--json"}).out);
    const std::int64_t games = stop["games"];
    ASSERT_GT(games, 1000);
    const auto before =
        nlohmann::json::parse(runSim({"--games", std::to_string(games - 1000), "--seed", "78",
                                      "--precision", "0.05", "--json"})
                                  .out);
    EXPECT_FALSE(before["precision"]["reached"]) << "--games caps the run";
    EXPECT_GT(before["precision"]["half_width"].get<double>(), 0.05);
    EXPECT_EQ(before["games"], games - 1000);
}

TEST(Precision, optionsThatDoNotFitAreRefused) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--precision", "0"},
             {"--precision", "nan"},
             {"--precision", "2"},
             {"--precision", "0.1", "--hours", "1"},
             {"--precision", "0.1", "--trace", "-"},
             {"--precision", "0.1", "--target", "no_such_figure"},
             {"--precision", "0.1", "--target", "dry_spell_longest"},
             {"--target", "reach_rate_outside"},
         }) {
        const SimRun run = runSim(args);
        EXPECT_EQ(run.status, 2) << args[1];
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace marovel::sim::testing
