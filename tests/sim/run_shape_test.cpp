// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The batches and units behind the intervals, for every shape of run: runs until precise, short
// machines, few sessions, and runs of so many hours.
#include "rules/machine_clock.h"
#include "sim/run/run_layout.h"
#include "sim/run/simulation.h"
#include "sim/stats/summary.h"
#include "sim_runner.h"

#include <mutex>
#include <nlohmann/json.hpp>

namespace marovel::sim::testing {
namespace {

// A part of a run until precise: one machine's round, `games` games outside kakuhen mode.
Statistics part(std::int64_t games) {
    Statistics s(1);
    GameRecord g;
    for (std::int64_t i = 0; i < games; ++i) {
        g.game = i + 1;
        s.add(g, 0);
    }
    return s;
}

TEST(RunShape, batchesOfARunUntilPreciseHoldEquallyManyGamesWhateverTheRounds) {
    // (parts appended, at most batches): every batch but the last holds as many parts as the
    // first, however many joins the run went through.
    for (const auto& [parts, most] : std::vector<std::pair<int, std::size_t>>{
             {3, 256}, {256, 256}, {257, 256}, {1000, 256}, {2569, 256}, {77, 6}, {40, 7}}) {
        Statistics run(0);
        for (int i = 0; i < parts; ++i)
            run.append(part(10), most);
        const auto& batches = run.batches();
        ASSERT_FALSE(batches.empty());
        EXPECT_LE(batches.size(), std::max<std::size_t>(most, 2)) << parts << " parts";
        const std::int64_t first = batches.front().allGames();
        for (std::size_t b = 0; b + 1 < batches.size(); ++b)
            EXPECT_EQ(batches[b].allGames(), first) << parts << " parts, batch " << b;
        EXPECT_LE(batches.back().allGames(), first) << parts << " parts";
        EXPECT_EQ(run.total().allGames(), 10 * parts) << "no game lost";
    }
}

// The batches of a fair run played as the program plays it.
Statistics batchesOf(int machines, std::optional<std::int64_t> games, std::optional<Ms> limit,
                     std::int64_t session = 0) {
    SimulationConfig c;
    c.seed = 5;
    c.machines = machines;
    c.games = games;
    c.limitMs = limit;
    c.sessionGames = session;
    c.threads = 2;
    return simulate(c).stats;
}

TEST(RunShape, aShortRunOfFewMachinesIsNeverCutIntoBatchesShorterThanAKakuhenSpellCanLink) {
    // (machines, games each): batches of one machine's consecutive games hold at least
    // kMinBatchGames of them; machines enough give 128 batches of whole machines.
    for (const auto& [machines, games] : std::vector<std::pair<int, std::int64_t>>{
             {1, 500}, {1, 1000}, {2, 1000}, {1, 5000}, {3, 100}, {127, 300}}) {
        const Statistics s = batchesOf(machines, games, std::nullopt);
        for (const Tally& b : s.batches())
            EXPECT_GE(b.allGames(), std::min(kMinBatchGames, games)) << machines << " x " << games;
        EXPECT_EQ(s.total().allGames(), machines * games);
    }
    EXPECT_EQ(batchesOf(1, 100'000, std::nullopt).batches().size(), 128u);
    EXPECT_EQ(batchesOf(200, 10, std::nullopt).batches().size(), 128u);
    // By machine time: two hours of one machine are about 1200 games, two batches' worth.
    const Statistics hours = batchesOf(1, std::nullopt, 2 * kMsPerHour);
    EXPECT_GE(hours.batches().size(), 2u);
    for (const Tally& b : hours.batches())
        EXPECT_GE(b.allGames(), kMinBatchGames / 2) << "by time, about kMinBatchGames";
}

TEST(RunShape, theSessionMeanOfFewSessionsHasTheSessionsDegreesOfFreedom) {
    // Four sessions of 25,000 games: Student's t on 3 degrees of freedom, not on the batches'.
    RunInfo info;
    info.machines = 1;
    info.gamesEach = 100'000;
    info.games = 100'000;
    info.sessionGames = 25'000;
    const Summary s = summarize(batchesOf(1, 100'000, std::nullopt, 25'000), info);
    const Figure* mean = s.figure("session_mean");
    ASSERT_NE(mean, nullptr);
    ASSERT_TRUE(mean->interval);
    EXPECT_EQ(mean->interval->df, 3);
}

// The last game of every machine, and the share of reaches over all games.
class LastGames final : public MachineGames {
  public:
    void begin(const std::vector<int>& machines) override {
        sinks_.assign(machines.size(), Sink{});
    }
    GameSink* machineBegins(std::size_t k) override { return &sinks_[k]; }
    void machineEnds(std::size_t) override {}
    void poll() override {}

    struct Sink final : GameSink {
        void gameEnded(const GameRecord& g) override {
            last = g;
            ++games;
            if (g.reach != ReachAction::None) ++reaches;
        }
        GameRecord last;
        std::int64_t games = 0, reaches = 0;
    };
    std::vector<Sink> sinks_;
};

TEST(RunShape, aRunOfSoManyHoursPlaysEveryGameThatStartedWithinThemToItsEnd) {
    // (machines, machine time): the last game of each machine started within the time, and the
    // next would not have: it ends less than the pause before the next game from the limit, or
    // after it.
    for (const auto& [machines, limit] :
         std::vector<std::pair<int, Ms>>{{20, msOfHours(0.2)}, {300, 12'000}, {3, 7'000}}) {
        LastGames last;
        SimulationConfig c;
        c.seed = 5;
        c.machines = machines;
        c.limitMs = limit;
        c.threads = 2;
        c.gameOutput = &last;
        const SimulationResult r = simulate(c);
        Ms latest = 0;
        for (const auto& m : last.sinks_) {
            ASSERT_GT(m.games, 0);
            EXPECT_LE(m.last.startMs, limit) << machines << " machines";
            EXPECT_GT(m.last.endMs + kNextGame, limit)
                << "machine " << m.last.machine << ": a game began before the limit and is lost";
            latest = std::max(latest, m.last.endMs);
        }
        EXPECT_GE(r.machineMs, static_cast<Ms>(machines) * limit);
        EXPECT_LE(r.machineMs, static_cast<Ms>(machines) * latest);
    }
}

TEST(RunShape, theReachShareOfManyShortMachinesIsUnbiased) {
    // Twelve seconds a machine: the second game is under way at the limit, and reaches make it
    // longer. Were it dropped when unfinished, reaches would be missing from about half of the
    // games; played to its end, every game's reach is the fresh draw the rules make.
    LastGames games;
    SimulationConfig c;
    c.seed = 31;
    c.machines = 6000;
    c.limitMs = 12'000;
    c.threads = 2;
    c.gameOutput = &games;
    simulate(c);
    std::int64_t n = 0, reaches = 0;
    for (const auto& m : games.sinks_)
        n += m.games, reaches += m.reaches;
    ASSERT_GT(n, 9'000);
    // 25/168 of the games outside kakuhen mode reach, and these machines never get there
    // within twelve seconds but by a first-game jackpot, which the exact test tolerates.
    EXPECT_GT(binomialP(reaches, n, 25.0 / 168), 1e-4) << reaches << " reaches in " << n;
}

TEST(RunShape, aRunCutByTimeLeavesTheDrySpellTailsOutOfTheVerdict) {
    // Cut by time, the spells at risk of k games lean towards the long ones (a payout makes its
    // game seconds longer): 2000 machines of six minutes see far more spells of 100 games than
    // the geometric law says, and the verdict must not call that a fault of the machine.
    const auto j = nlohmann::json::parse(
        runSim({"--hours", "0.1", "--machines", "2000", "--seed", "8", "--threads", "2", "--json"})
            .out);
    int tails = 0;
    for (const auto& section : j["sections"])
        for (const auto& f : section["figures"])
            if (f["key"].get<std::string>().starts_with("dry_spell_outside_at_least_") ||
                f["key"].get<std::string>().starts_with("dry_spell_inside_at_least_")) {
                ++tails;
                EXPECT_FALSE(f["in_verdict"]) << f["key"];
            }
    EXPECT_EQ(tails, 9);
    EXPECT_TRUE(j["verdict"]["consistent"]) << j["verdict"].dump();
    // A run of so many games keeps them in the verdict.
    const auto games =
        nlohmann::json::parse(runSim({"--games", "2000", "--seed", "8", "--json"}).out);
    for (const auto& section : games["sections"])
        for (const auto& f : section["figures"])
            if (f["key"] == "dry_spell_outside_at_least_100") {
                EXPECT_TRUE(f["in_verdict"]);
            }
}

} // namespace
} // namespace marovel::sim::testing
