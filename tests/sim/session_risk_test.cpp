// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sessions a run played against their exact law: the real machine's sessions within their
// intervals, the report's keys for scripts, and a fit that tells a wrong law from the right one.
#include "sim/stats/session_risk.h"
#include "sim/stats/statistics.h"
#include "sim/stats/summary.h"
#include "sim_runner.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace marovel::sim::testing {
namespace {

using Json = nlohmann::json;

// 20,000 machines of one session each, all from the machine's start: every percentile, the
// share above zero, the budgets and the ruin risk of the sessions played within the interval
// of its exact value, and the fit of their points consistent.
TEST(SessionRisk, theRealMachinesSessionsLieWithinTheExactLaw) {
    const SimRun run = runSim({"--games", "500", "--machines", "20000", "--seed", "1", "--session",
                               "500", "--budget", "3000", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json j = Json::parse(run.out);
    int checked = 0;
    for (const Json& sec : j["sections"])
        for (const Json& f : sec["figures"]) {
            const std::string key = f["key"];
            if (key.rfind("session_", 0) != 0 || f["within"].is_null()) continue;
            EXPECT_TRUE(f["within"].get<bool>()) << key;
            ++checked;
        }
    EXPECT_EQ(checked, 13)
        << "mean, median, share above zero, 6 percentiles, lowest point, 2 budgets, ruin";
    bool fitted = false;
    for (const Json& fit : j["goodness_of_fit"])
        if (fit["key"] == "sessions") {
            fitted = true;
            EXPECT_GT(fit["p_value"].get<double>(), 0.01);
        }
    EXPECT_TRUE(fitted);
    const Json& s = j["session"];
    EXPECT_TRUE(s["exact_starts"].get<bool>());
    EXPECT_EQ(s["start_mix"][0].get<double>(), 1.0) << "one session a machine: all from the start";
    for (const char* key : {"exact_percentiles", "ruin_probability", "budget_for_ruin_5",
                            "budget_for_ruin_1", "p_above_zero", "sd_per_hour"})
        EXPECT_FALSE(s[key].is_null()) << key;
    EXPECT_LT(s["budget_for_ruin_5"].get<int>(), s["budget_for_ruin_1"].get<int>());
    EXPECT_LT(s["exact_percentiles"]["5"].get<int>(), s["exact_percentiles"]["95"].get<int>());
}

// A machine file's sessions against the law of its own chain, ST games and jitan games as its
// states: 4,000 machines of one session each, every figure of the sessions within the interval
// of its exact value and the fit consistent, for an ST machine and a jitan machine.
TEST(SessionRisk, aMachineFilesSessionsLieWithinItsOwnExactLaw) {
    for (const char* file : {"st-163.toml", "loop-jitan-100.toml"}) {
        const SimRun run = runSim({"--machine", std::string(MAROVEL_MACHINES_DIR) + "/" + file,
                                   "--games", "500", "--machines", "4000", "--seed", "3",
                                   "--session", "500", "--budget", "3000", "--json"});
        ASSERT_EQ(run.status, 0) << file << ": " << run.err;
        const Json j = Json::parse(run.out);
        int checked = 0;
        for (const Json& sec : j["sections"])
            for (const Json& f : sec["figures"]) {
                const std::string key = f["key"];
                if (key.rfind("session_", 0) != 0 || f["within"].is_null()) continue;
                EXPECT_TRUE(f["within"].get<bool>()) << file << ": " << key;
                ++checked;
            }
        EXPECT_GE(checked, 10) << file;
        for (const Json& fit : j["goodness_of_fit"])
            if (fit["key"] == "sessions") {
                EXPECT_GT(fit["p_value"].get<double>(), 0.01) << file;
            }
        // The start mix names every state of the machine's chain: outside, jitan, kakuhen.
        EXPECT_GT(j["session"]["start_mix"].size(), 100u) << file;
    }
}

// A run of few long sessions: batches of consecutive games hold one session or none, and their
// spread would give the mean an interval too narrow for the sessions (one session, none at
// all, and yet "outside"). The mean's interval is at least Student's t over the sessions
// themselves, and a single session has none and stays out of the verdict.
TEST(SessionRisk, fewSessionsGiveTheMeanAnIntervalAsWideAsTheirOwnSpread) {
    struct Case {
        std::string games, session;
        std::int64_t sessions;
    };
    for (const Case& c : {Case{"10000", "2500", 4}, Case{"40000", "2500", 16},
                          Case{"30000", "10000", 3}, Case{"5000", "5000", 1}}) {
        const SimRun run =
            runSim({"--games", c.games, "--seed", "4", "--session", c.session, "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        const Json report = Json::parse(run.out);
        std::map<std::string, Json> figures;
        for (const Json& sec : report["sections"])
            for (const Json& f : sec["figures"])
                figures[f["key"].get<std::string>()] = f;
        ASSERT_EQ(figures.at("sessions")["observed"].get<std::int64_t>(), c.sessions);
        const Json& mean = figures.at("session_mean");
        if (c.sessions == 1) {
            EXPECT_TRUE(mean["interval"].is_null()) << c.games;
            EXPECT_TRUE(mean["within"].is_null()) << c.games;
            EXPECT_FALSE(mean["in_verdict"].get<bool>()) << c.games;
            continue;
        }
        const double sd = figures.at("session_sd")["observed"];
        const double half =
            (mean["interval"][1].get<double>() - mean["interval"][0].get<double>()) / 2;
        const double student = boost::math::quantile(
            boost::math::students_t_distribution<double>(static_cast<double>(c.sessions - 1)),
            0.975);
        EXPECT_GE(half, 0.999 * student * sd / std::sqrt(static_cast<double>(c.sessions)))
            << c.sessions << " sessions";
    }
}

TEST(SessionRisk, withoutSessionsTheReportHasNoSessionObject) {
    const SimRun run = runSim({"--games", "300", "--seed", "2", "--json"});
    ASSERT_EQ(run.status, 0);
    EXPECT_FALSE(Json::parse(run.out).contains("session"));
    const SimRun noBudget = runSim({"--games", "300", "--seed", "2", "--session", "50", "--json"});
    EXPECT_TRUE(Json::parse(noBudget.out)["session"]["ruin_probability"].is_null());
}

TEST(SessionRisk, aBudgetWithoutAShortEnoughSessionIsRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases{
        {{"--games", "100", "--budget", "100"}, "--budget needs --session"},
        {{"--games", "100", "--session", "20000", "--budget", "100"}, "at most 10000"},
        {{"--games", "100", "--session", "10", "--budget", "-1"}, "--budget"},
        {{"--games", "100", "--session", "10", "--budget", "lots"}, "--budget"},
        // An ST machine's chain has 164 states: its lowest point is followed for fewer games.
        {{"--machine", std::string(MAROVEL_MACHINES_DIR) + "/st-163.toml", "--games", "100",
          "--session", "5000", "--budget", "100"},
         "with the 164 states of this machine's chain --session must be at most 1664 games"},
    };
    for (const Case& c : cases) {
        const SimRun run = runSim(c.args);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// Sessions made to the exact law's own shares pass the fit; the same sessions with one more
// jackpot each (370 points up) fail it.
TEST(SessionRisk, theFitTellsTheLawFromAShiftedOne) {
    const std::int64_t k = 500, sessions = 4000;
    RunInfo run;
    run.machines = 1;
    run.gamesEach = k * sessions;
    const auto outcomesOf = [&](std::int64_t shift) {
        const Statistics probe(std::vector<Tally>(1), k, 0, 0, {{0, sessions}});
        const SessionRisk r = *sessionRisk(probe, run);
        std::map<std::int64_t, std::int64_t> made;
        // Each session at the law's quantile of its rank's middle.
        for (std::int64_t i = 0; i < sessions; ++i)
            ++made[r.law.quantile((static_cast<double>(i) + 0.5) / static_cast<double>(sessions)) +
                   shift];
        return made;
    };
    for (const auto& [shift, consistent] : {std::pair{0, true}, std::pair{370, false}}) {
        const Statistics stats(std::vector<Tally>(1), k, 0, 0, outcomesOf(shift));
        const SessionRisk r = *sessionRisk(stats, run);
        const FitTest fit = sessionFit(stats, r);
        ASSERT_TRUE(fit.p.has_value());
        EXPECT_EQ(*fit.p > 0.01, consistent) << "shift " << shift << ": p = " << *fit.p;
    }
}

} // namespace
} // namespace marovel::sim::testing
