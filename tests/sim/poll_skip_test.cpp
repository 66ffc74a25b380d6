// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Skipping polls that cannot succeed changes no record and no state at any game's end.
#include "machine/game_recorder.h"
#include "machine/machine.h"

#include <gtest/gtest.h>
#include <vector>

namespace marovel::sim::testing {
namespace {

struct Snapshot {
    GameRecord record;
    Form form;
    std::vector<Ms> due; // every timer's next tick
    std::vector<std::int32_t> intervals;
    bool operator==(const Snapshot&) const = default;
};

class Snapshots final : public GameSink {
  public:
    explicit Snapshots(const Machine& m) : m_(m) {}
    void gameEnded(const GameRecord& g) override {
        Snapshot s{g, m_.form(), {}, {}};
        for (std::size_t i = 0; i < kTimerCount; ++i) {
            s.due.push_back(m_.timers().dueAt(timerAt(i)));
            s.intervals.push_back(m_.timers().interval(timerAt(i)));
        }
        all.push_back(std::move(s));
    }
    std::vector<Snapshot> all;

  private:
    const Machine& m_;
};

struct Played {
    std::vector<Snapshot> games;
    std::uint64_t ticks;
};

enum class Clock {
    Virtual,    // advanceTo in long steps
    RealOnTime, // pump, each pass at the next due tick, as the window's driver makes them
    Switching,  // the two by turns, as when the window's speed changes back and forth
};

Played play(std::uint64_t seed, bool skip, int games, Clock clock = Clock::Virtual) {
    SeededSource draws(seed);
    Machine m(draws);
    m.setSkipIdlePolls(skip);
    Snapshots snapshots(m);
    GameRecorder recorder(0, snapshots);
    m.setObserver(&recorder);
    m.clickStart();
    if (clock == Clock::Virtual) {
        for (Ms t = 700; recorder.gamesEnded() < games; t += 700)
            m.advanceTo(t);
    } else if (clock == Clock::RealOnTime) {
        while (recorder.gamesEnded() < games)
            m.pump(m.timers().nextDue());
    } else {
        for (int turn = 0; recorder.gamesEnded() < games; ++turn) {
            if (turn % 2 == 0) {
                m.advanceBy(333);
                continue;
            }
            for (int pass = 0; pass < 97 && recorder.gamesEnded() < games; ++pass)
                m.pump(m.timers().nextDue());
        }
    }
    return {std::move(snapshots.all), recorder.ticks()};
}

TEST(PollSkip, recordsAndTheWholeMachineAtEveryGameEndAreTheSameWithAndWithoutIt) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Played plain = play(seed, false, 150);
        const Played skipping = play(seed, true, 150);
        ASSERT_EQ(plain.games.size(), skipping.games.size());
        int reaches = 0;
        for (std::size_t i = 0; i < plain.games.size(); ++i) {
            EXPECT_TRUE(plain.games[i] == skipping.games[i]) << "game " << i + 1;
            if (plain.games[i].record.reach != ReachAction::None) ++reaches;
        }
        EXPECT_GT(reaches, 10) << "the comparison covers polls";
        // And it is a shortcut: most poll ticks are gone.
        EXPECT_LT(skipping.ticks * 2, plain.ticks);
    }
}

TEST(PollSkip, passesOnTimeTakeTheVirtualCourseWithAndWithoutItAndBetweenVirtualSteps) {
    for (std::uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Played course = play(seed, false, 100);
        const Played plain = play(seed, false, 100, Clock::RealOnTime);
        const Played skipping = play(seed, true, 100, Clock::RealOnTime);
        const Played switching = play(seed, true, 100, Clock::Switching);
        ASSERT_EQ(course.games.size(), plain.games.size());
        ASSERT_EQ(course.games.size(), skipping.games.size());
        ASSERT_EQ(course.games.size(), switching.games.size());
        for (std::size_t i = 0; i < course.games.size(); ++i) {
            EXPECT_TRUE(course.games[i] == plain.games[i]) << "game " << i + 1;
            EXPECT_TRUE(course.games[i] == skipping.games[i]) << "game " << i + 1;
            EXPECT_TRUE(course.games[i] == switching.games[i]) << "game " << i + 1;
        }
        // Each skipped poll is a pass, and a wakeup of the window, that is not made.
        EXPECT_LT(skipping.ticks * 2, plain.ticks);
    }
}

} // namespace
} // namespace marovel::sim::testing
