// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A replay of ten scripted games, one of each reach action and each jackpot kind, whose records
// are worked out by hand from the machine's rules.
//
// Times: the first game starts 1500 ms after Start; each game starts 1500 ms after the one
// before ended. A game without reach ends at its centre stop, 4000 ms (2400 in kakuhen mode)
// after its start. With a reach the reach test is at 3000 (1700) and the lottery's last tick at
// 3002 (1702); the centre reel has stepped every 30 ms from the start, from its counter c, and
// from 2000 ms after the lottery every 500 ms, so at the first poll (5001 ms after the lottery)
// it shows c + 171 (c + 128 in kakuhen mode). The poll stops it m steps later, at 5001 when
// m = 0, else at 5000 + 500 m. A revival lands 2000 ms after its first stop; a jackpot's
// display ends 7100 ms after the resolution (10100 with the re-lottery).
#include "sim_runner.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace marovel::sim::testing {
namespace {

using Json = nlohmann::json;
using Draw = std::pair<int, int>; // Draw(n) = v

// The draws of the ten games, in the order the machine asks for them.
const std::vector<Draw> kScript = {
    // 1, outside kakuhen mode, no reach: left 4, no forced reach, right 9, centre 2.
    {14, 4},
    {12, 0},
    {14, 9},
    {14, 2},
    // 2, normal reach miss: left 5, forced reach, miss, Draw(20) = 0, miss target 8.
    // c = 2 (game 1's centre): first poll shows 2 + 171 = 5 (mod 14); 8 is 3 steps on.
    {14, 5},
    {12, 1},
    {9, 1},
    {20, 0},
    {14, 8},
    // 3, notice super reach miss: left 0, forced, miss, Draw(20) = 18, offset +1: near miss 1.
    // c = 9 (one past the miss's 8): shows 9 + 171 = 12; 1 is 3 steps on.
    {14, 0},
    {12, 1},
    {9, 1},
    {20, 18},
    {2, 1},
    // 4, normal reach hit on 4: a normal symbol, Draw(5) = 0: normal jackpot.
    // c = 2 (one past 1): shows 2 + 171 = 5; 4 is 13 steps on.
    {14, 4},
    {12, 1},
    {9, 0},
    {20, 0},
    {5, 0},
    // 5, super reach hit on 7: a kakuhen symbol, no draw: kakuhen jackpot.
    // c = 4 (the jackpot symbol): shows 4 + 171 = 7 at once.
    {14, 7},
    {12, 1},
    {9, 0},
    {20, 2},
    // 6, in kakuhen mode, notice super reach revival on 10: offset -1, near miss 9; Draw(5) = 2:
    // re-lottery, ending on 2 * 3 + 1 = 7. c = 7: shows 7 + 128 = 9 at once.
    {14, 10},
    {3, 1},
    {3, 0},
    {20, 16},
    {2, 0},
    {5, 2},
    {5, 3},
    // 7, normal reach revival on 3 with revival target 6: kakuhen jackpot.
    // c = 10 (the jackpot symbol; the re-lottery spin makes 14 steps): shows 10 + 128 = 12;
    // 6 is 8 steps on.
    {14, 3},
    {3, 1},
    {3, 0},
    {20, 1},
    {14, 6},
    // 8, no reach in kakuhen mode: left 1, not forced, right 5, centre 11.
    {14, 1},
    {3, 0},
    {14, 5},
    {14, 11},
    // 9, notice super reach hit on 12, Draw(5) = 4: normal jackpot, kakuhen mode ends.
    // c = 11: shows 11 + 128 = 13; 12 is 13 steps on.
    {14, 12},
    {3, 1},
    {3, 0},
    {20, 8},
    {5, 4},
    // 10, outside kakuhen mode again, no reach: left 0, right 3, centre 13.
    {14, 0},
    {12, 0},
    {14, 3},
    {14, 13},
};

std::string scriptText() {
    std::string text;
    for (const auto& [n, v] : kScript)
        text += std::to_string(n) + " " + std::to_string(v) + "\n";
    return text;
}

struct Expected {
    long start, end;
    bool kakuhen;
    int left, right;
    std::vector<int> reels;
    const char* reach; // nullptr: none
    bool notice;
    const char* jackpot;
    int relottery; // -1: none
    // points, games, dry spell, kakuhen jackpots, re-lotteries, normal jackpots, normal hits,
    // normal misses, super hits, super misses, notice hits, notice misses
    std::vector<long> board;
};

// One row a game, as the record shows it.
// clang-format off
const std::vector<Expected> kGames = {
    {1500, 5500, false, 4, 9, {4, 2, 9}, nullptr, false, nullptr, -1,
     {-11, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // 7000 + 3002 + 5000 + 3 * 500
    {7000, 16502, false, 5, 5, {5, 8, 5}, "normal_miss", false, nullptr, -1,
     {-22, 2, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
    {18002, 27504, false, 0, 0, {0, 1, 0}, "super_miss", true, nullptr, -1,
     {-33, 3, 3, 0, 0, 0, 0, 1, 0, 0, 0, 1}},
    // resolution at 29004 + 3002 + 5000 + 13 * 500 = 43506, display to 50606; -44 + 370
    {29004, 50606, false, 4, 4, {4, 4, 4}, "normal_hit", false, "normal", -1,
     {326, 4, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1}},
    // resolution at 52106 + 3002 + 5001 = 60109
    {52106, 67209, false, 7, 7, {7, 7, 7}, "super_hit", false, "kakuhen", -1,
     {685, 5, 0, 1, 0, 1, 1, 1, 1, 0, 0, 1}},
    // free game; first stop at 68709 + 1702 + 5001, resolution 2000 later at 77412
    {68709, 87512, true, 10, 10, {7, 7, 7}, "super_revival", true, "relottery", 7,
     {1055, 6, 0, 2, 1, 1, 1, 1, 1, 0, 1, 1}},
    // first stop at 89012 + 1702 + 5000 + 8 * 500 = 99714, resolution at 101714
    {89012, 108814, true, 3, 3, {3, 3, 3}, "normal_revival", false, "kakuhen", -1,
     {1425, 7, 0, 3, 1, 1, 2, 1, 1, 0, 1, 1}},
    {110314, 112714, true, 1, 5, {1, 11, 5}, nullptr, false, nullptr, -1,
     {1425, 8, 1, 3, 1, 1, 2, 1, 1, 0, 1, 1}},
    // resolution at 114214 + 1702 + 5000 + 13 * 500 = 127416
    {114214, 134516, true, 12, 12, {12, 12, 12}, "super_hit", true, "normal", -1,
     {1795, 9, 0, 3, 1, 2, 2, 1, 1, 0, 2, 1}},
    {136016, 140016, false, 0, 3, {0, 13, 3}, nullptr, false, nullptr, -1,
     {1784, 10, 1, 3, 1, 2, 2, 1, 1, 0, 2, 1}},
};
// clang-format on

Json nameOrNull(const char* name) {
    return name ? Json(name) : Json(nullptr);
}

TEST(Replay, recordsOfEveryReachActionAndJackpotKindFollowTheRules) {
    ScratchDir dir;
    const std::string script = dir.write("draws.txt", scriptText());
    const std::string trace = dir.file("trace.jsonl");
    const SimRun run =
        runSim({"--draw-script", script, "--trace", trace, "--games", "100", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> lines;
    std::istringstream traceLines(ScratchDir::read(trace));
    for (std::string line; std::getline(traceLines, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), kGames.size());
    for (std::size_t i = 0; i < kGames.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        const Expected& e = kGames[i];
        const Json g = Json::parse(lines[i]);
        EXPECT_EQ(g["machine"], 0);
        EXPECT_EQ(g["game"], i + 1);
        EXPECT_EQ(g["start_ms"], e.start);
        EXPECT_EQ(g["end_ms"], e.end);
        EXPECT_EQ(g["kakuhen"], e.kakuhen);
        EXPECT_EQ(g["left"], e.left);
        EXPECT_EQ(g["right"], e.right);
        EXPECT_EQ(g["reels"], Json(e.reels));
        EXPECT_EQ(g["reach"], nameOrNull(e.reach));
        EXPECT_EQ(g["notice"], e.notice);
        EXPECT_EQ(g["jackpot"], nameOrNull(e.jackpot));
        EXPECT_EQ(g["relottery_symbol"], e.relottery < 0 ? Json(nullptr) : Json(e.relottery));
        const std::vector<std::string> keys{"points",           "games",         "dry_spell",
                                            "kakuhen_jackpots", "relotteries",   "normal_jackpots",
                                            "normal_hits",      "normal_misses", "super_hits",
                                            "super_misses",     "notice_hits",   "notice_misses"};
        ASSERT_EQ(g["board"].size(), keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k)
            EXPECT_EQ(g["board"][keys[k]], e.board[k]) << keys[k];
    }

    // The first record, byte for byte, fields in their fixed order.
    EXPECT_EQ(lines[0],
              R"({"machine":0,"game":1,"start_ms":1500,"end_ms":5500,"kakuhen":false,"left":4,)"
              R"("right":9,"reels":[4,2,9],"reach":null,"notice":false,"jackpot":null,)"
              R"("relottery_symbol":null,"board":{"points":-11,"games":1,"dry_spell":1,)"
              R"("kakuhen_jackpots":0,"relotteries":0,"normal_jackpots":0,"normal_hits":0,)"
              R"("normal_misses":0,"super_hits":0,"super_misses":0,"notice_hits":0,)"
              R"("notice_misses":0}})");

    // The script runs out at the eleventh game's first draw: the run ends after game 10.
    EXPECT_NE(run.err.find("ran out after its " + std::to_string(kScript.size()) + " draws"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("ends after game 10"), std::string::npos) << run.err;
    const Json summary = Json::parse(run.out);
    EXPECT_EQ(summary["games"], 10);
}

} // namespace
} // namespace marovel::sim::testing
