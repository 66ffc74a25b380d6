// The theoretical figures, exact, and the game lengths they rest on against the machine.
#include "machine/game_recorder.h"
#include "machine/machine.h"
#include "sim/statistics.h"
#include "sim/theory.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace marovel::sim::testing {
namespace {

TEST(Theory, perGameOddsFollowFromTheDraws) {
    const Theory& t = theory();
    const ModeTheory& out = t.mode[kOutside];
    const ModeTheory& in = t.mode[kInside];
    EXPECT_EQ(out.reach, Rational(25, 168));
    EXPECT_EQ(in.reach, Rational(8, 21));
    EXPECT_EQ(out.hit, Rational(1, 9));
    EXPECT_EQ(in.hit, Rational(1, 3));
    EXPECT_EQ(out.jackpot, Rational(25, 1512));
    EXPECT_EQ(in.jackpot, Rational(8, 63));
    EXPECT_NEAR(1 / out.jackpot.toDouble(), 60.48, 1e-9);
    EXPECT_NEAR(1 / in.jackpot.toDouble(), 7.875, 1e-9);
}

TEST(Theory, reachActionsSplitTwentyDrawsOnEachSide) {
    const ModeTheory& out = theory().mode[kOutside];
    // Hit side 1, 1, 4, 2, 8, 4 of 20, times 1/9; miss side 12, 6, 2 of 20, times 8/9.
    const std::array<Rational, kActions> expected{
        Rational(1, 180), Rational(1, 180), Rational(1, 45), Rational(1, 90), Rational(2, 45),
        Rational(1, 45),  Rational(8, 15),  Rational(4, 15), Rational(4, 45)};
    for (int a = 0; a < kActions; ++a)
        EXPECT_EQ(out.action[static_cast<std::size_t>(a)], expected[static_cast<std::size_t>(a)])
            << a;
    // A reach shown as normal hits 1 time in 49 (13 in kakuhen mode), a super reach 1 in 9
    // (1 in 3), a notice super reach 3 in 7 (3 in 4).
    EXPECT_EQ(out.shownHit[0], Rational(1, 49));
    EXPECT_EQ(out.shownHit[1], Rational(1, 9));
    EXPECT_EQ(out.shownHit[2], Rational(3, 7));
    const ModeTheory& in = theory().mode[kInside];
    EXPECT_EQ(in.shownHit[0], Rational(1, 13));
    EXPECT_EQ(in.shownHit[1], Rational(1, 3));
    EXPECT_EQ(in.shownHit[2], Rational(3, 4));
}

TEST(Theory, jackpotKindsKakuhenSpellsAndStreaks) {
    const Theory& t = theory();
    EXPECT_EQ(t.kind[0], Rational(25, 70));
    EXPECT_EQ(t.kind[1], Rational(9, 70));
    EXPECT_EQ(t.kind[2], Rational(36, 70));
    EXPECT_EQ(t.streakContinues, Rational(34, 70)); // the label's 48.6/100
    EXPECT_EQ(t.gamesPerSpell, Rational(70, 36) * Rational(63, 8));
    EXPECT_EQ(t.meanStreak, Rational(35, 18));
    EXPECT_EQ(t.streakShare(1), Rational(36, 70));
    EXPECT_EQ(t.streakShare(3), Rational(34, 70) * Rational(34, 70) * Rational(36, 70));
    Rational sum = 0;
    for (int k = 1; k < 10; ++k)
        sum += t.streakShare(k);
    EXPECT_EQ(sum + t.streakAtLeast(10), Rational(1));
    // Stationary share of kakuhen games: a / (a + b), a = 25/1512 * 34/70, b = 8/63 * 36/70.
    const Rational a = Rational(25, 1512) * Rational(34, 70),
                   b = Rational(8, 63) * Rational(36, 70);
    EXPECT_EQ(t.kakuhenGames, a / (a + b));
    EXPECT_EQ(t.pointsPerGame,
              Rational(-11) * (Rational(1) - t.kakuhenGames) + Rational(370) * t.jackpotPerGame);
}

TEST(Theory, gameLengthsWithoutReachAndTheirBounds) {
    EXPECT_EQ(gameLengthMs(kOutside, -1, 0, 0, false), 4000);
    EXPECT_EQ(gameLengthMs(kInside, -1, 0, 0, false), 2400);
    // A normal reach miss whose target shows at the first poll, and one 13 steps away.
    const int shownFirst = (0 + 171) % 14;
    EXPECT_EQ(gameLengthMs(kOutside, static_cast<int>(Action::NormalMiss), 0, shownFirst, false),
              3002 + 5001);
    EXPECT_EQ(gameLengthMs(kOutside, static_cast<int>(Action::NormalMiss), 0,
                           (shownFirst + 13) % 14, false),
              3002 + 11500);
    EXPECT_EQ(
        gameLengthMs(kInside, static_cast<int>(Action::SuperRevival), 5, (5 + 128) % 14, true),
        1702 + 5001 + 2000 + 10100);
    const Theory& t = theory();
    EXPECT_GT(t.mode[kOutside].meanCycleMs.toDouble(), 5500);
    EXPECT_GT(t.mode[kInside].meanCycleMs.toDouble(), 3900);
}

// Every game of a seeded run lasts exactly what the rules give for its centre counter at the
// start (set by the game before) and the symbol its first stop wanted: the building block of
// the mean game length.
class Lengths final : public GameSink {
  public:
    void gameEnded(const GameRecord& g) override {
        // The centre counter: 0 at first, then the centre stop's symbol, a jackpot's left
        // symbol, or one past the symbol a miss stopped on.
        const GameRecord* before = previous_ ? &*previous_ : nullptr;
        const int c = !before                                ? 0
                      : before->reach == ReachAction::None   ? before->reels[1]
                      : before->jackpot != JackpotKind::None ? before->left
                                                             : (before->reels[1] + 1) % 14;
        check(g, c);
        previous_ = g;
    }
    int games = 0, reaches = 0;

  private:
    void check(const GameRecord& g, int c) {
        ++games;
        const int mode = g.kakuhen ? kInside : kOutside;
        const Ms length = g.endMs - g.startMs;
        if (g.reach == ReachAction::None) {
            EXPECT_EQ(length, gameLengthMs(mode, -1, c, 0, false)) << "game " << g.game;
            return;
        }
        ++reaches;
        const int action = actionIndex(g);
        const auto a = static_cast<Action>(action);
        // What the first stop wanted: the left symbol, the miss's stop, one of the two near
        // misses beside the left symbol, or any symbol for the normal revival's free target.
        std::vector<int> wanted;
        if (a == Action::NormalRevival) {
            for (int s = 0; s < 14; ++s)
                wanted.push_back(s);
        } else if (a == Action::SuperRevival || a == Action::NoticeSuperRevival) {
            wanted = {std::abs(g.left - 1) % 14, (g.left + 1) % 14};
        } else if (isHit(a)) {
            wanted = {g.left};
        } else {
            wanted = {g.reels[1]};
        }
        bool fits = false;
        for (int w : wanted)
            fits = fits ||
                   gameLengthMs(mode, action, c, w, g.jackpot == JackpotKind::Relottery) == length;
        EXPECT_TRUE(fits) << "game " << g.game << " lasted " << length << " ms";
    }
    std::optional<GameRecord> previous_;
};

TEST(Theory, everyGameLastsWhatTheRulesGiveForItsStopPosition) {
    for (std::uint64_t seed : {4u, 5u}) {
        SeededSource draws(seed);
        Machine m(draws);
        m.setSkipIdlePolls(true);
        Lengths lengths;
        GameRecorder recorder(0, lengths);
        m.setObserver(&recorder);
        m.clickStart();
        for (Ms t = 1000; recorder.gamesEnded() < 400; t += 1000)
            m.advanceTo(t);
        EXPECT_EQ(lengths.games, 400);
        EXPECT_GT(lengths.reaches, 50);
    }
}

} // namespace
} // namespace marovel::sim::testing
