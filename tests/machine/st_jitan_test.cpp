// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ST and jitan as the machine plays them, game by game from its records: kakuhen mode ends
// after the ST's games without a jackpot, jitan's games cost a kakuhen game's cost at the
// outside odds, and a jackpot starts either count afresh.
#include "machine/game_recorder.h"
#include "machine_fixture.h"

#include <vector>

namespace marovel::testing {
namespace {

class Records final : public GameSink {
  public:
    void gameEnded(const GameRecord& g) override { all.push_back(g); }
    std::vector<GameRecord> all;
};

// Marovel with an ST and jitan: short enough that a few thousand games see each end often.
constexpr Rules kStJitan = [] {
    Rules r = kMarovel;
    r.mode[kInside].reachHit = {9, 0, 1}; // kakuhen mode at 1 in 22.7, so that STs run out
    r.stGames = 7;
    r.jitanGames = 5;
    return r;
}();

std::vector<GameRecord> play(const Rules& rules, std::uint64_t seed, std::int64_t games) {
    SeededSource draws(seed);
    Machine m(draws, rules);
    Records records;
    GameRecorder recorder(0, records);
    m.setObserver(&recorder);
    m.setSkipIdlePolls(true);
    m.setFastForward(true);
    m.clickStart();
    while (static_cast<std::int64_t>(records.all.size()) < games)
        m.advanceTo(m.timers().nextDue());
    return records.all;
}

TEST(StJitan, kakuhenModeEndsAfterItsStGamesAndJitanCostsWhatKakuhenCosts) {
    const std::vector<GameRecord> games = play(kStJitan, 5, 6000);
    int stLeft = 0, jitanLeft = 0, stEnds = 0, jitanGames = 0, stGames = 0;
    std::int64_t points = 0;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const GameRecord& g = games[i];
        const bool wasInside = i > 0 && games[i - 1].kakuhen;
        const bool lastJackpot = i > 0 && games[i - 1].jackpot != JackpotKind::None;
        // Kakuhen mode is left without a jackpot only when its ST games have run out.
        if (wasInside && !g.kakuhen && !lastJackpot) {
            EXPECT_EQ(stLeft, 0) << "game " << g.game;
            ++stEnds;
        }
        if (wasInside && g.kakuhen && !lastJackpot) {
            EXPECT_GT(stLeft, 0) << "game " << g.game;
        }
        if (g.kakuhen) {
            ++stGames;
            if (lastJackpot || !wasInside) stLeft = kStJitan.stGames;
            --stLeft;
        }
        const bool jitan = !g.kakuhen && jitanLeft > 0;
        if (jitan) {
            --jitanLeft;
            ++jitanGames;
        }
        const std::int64_t cost =
            g.kakuhen || jitan ? kStJitan.mode[kInside].cost : kStJitan.mode[kOutside].cost;
        const std::int64_t paid = g.jackpot == JackpotKind::None ? 0 : kStJitan.payout;
        EXPECT_EQ(g.board.points - points, paid - cost) << "game " << g.game;
        points = g.board.points;
        if (g.jackpot == JackpotKind::Normal)
            jitanLeft = kStJitan.jitanGames;
        else if (g.jackpot != JackpotKind::None)
            jitanLeft = 0;
    }
    // The run saw each of them many times.
    EXPECT_GT(stEnds, 20);
    EXPECT_GT(jitanGames, 100);
    EXPECT_GT(stGames, 100);
}

TEST(StJitan, theyTakeNoDrawSoTheCourseOfDrawsIsTheSame) {
    // The same seed, with and without: the same reels and jackpots until the first game whose
    // mode they change.
    const std::vector<GameRecord> with = play(kStJitan, 9, 400);
    Rules without = kStJitan;
    without.stGames = 0;
    without.jitanGames = 0;
    const std::vector<GameRecord> plain = play(without, 9, 400);
    std::size_t same = 0;
    while (same < with.size() && with[same].kakuhen == plain[same].kakuhen &&
           with[same].left == plain[same].left && with[same].reels == plain[same].reels)
        ++same;
    ASSERT_LT(same, with.size()); // they part somewhere
    // They part at a game start that ST or jitan decides: after kakuhen mode's 7th game
    // without a jackpot.
    EXPECT_NE(with[same].kakuhen, plain[same].kakuhen);
}

} // namespace
} // namespace marovel::testing
