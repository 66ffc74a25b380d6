// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fast-forward through spin steps changes nothing a player or a record can tell: two machines
// with the same draws, one stepping one tick at a time, one running spin steps at once, are
// moved to the same moments and compared whole at each of them.
#include "machine/game_recorder.h"
#include "machine_fixture.h"

#include <random>
#include <vector>

namespace marovel::testing {
namespace {

class Records final : public GameSink {
  public:
    void gameEnded(const GameRecord& g) override { all.push_back(g); }
    std::vector<GameRecord> all;
};

// A machine with its draws and its recorder.
struct Player {
    Player(std::uint64_t seed, bool skipPolls, bool fastForward)
        : draws(seed), recorder(0, records) {
        m.setSkipIdlePolls(skipPolls);
        m.setFastForward(fastForward);
        m.setObserver(&recorder);
        m.clickStart();
    }
    SeededSource draws;
    Machine m{draws};
    Records records;
    GameRecorder recorder;
};

// Everything the machine holds: the control model, the clock and every timer.
void expectSameMachine(const Machine& a, const Machine& b, Ms t) {
    ASSERT_EQ(a.now(), b.now());
    ASSERT_TRUE(a.form() == b.form()) << "the control model differs at " << t << " ms";
    for (std::size_t i = 0; i < kTimerCount; ++i) {
        ASSERT_EQ(a.timers().dueAt(timerAt(i)), b.timers().dueAt(timerAt(i)))
            << name(timerAt(i)) << " at " << t << " ms";
        ASSERT_EQ(a.timers().interval(timerAt(i)), b.timers().interval(timerAt(i)))
            << name(timerAt(i)) << " at " << t << " ms";
    }
}

struct Case {
    std::uint64_t seed;
    bool skipPolls;
    TieOrder tieOrder;
    std::uint64_t tieSeed;
    Ms maxStride; // the moments compared lie 1 to maxStride ms apart, drawn from the seed
};

TEST(FastForward, theMachineIsTheSameAtEveryMomentAndEveryRecordIsTheSame) {
    const Case cases[] = {
        {1, true, TieOrder::ArmOrder, 0, 1000},  {2, true, TieOrder::Random, 1, 1000},
        {3, true, TieOrder::Random, 2, 300},     {4, false, TieOrder::ArmOrder, 0, 1000},
        {5, false, TieOrder::Random, 3, 2500},   {6, true, TieOrder::ArmOrder, 0, 45},
        {7, true, TieOrder::Random, 4, 100'000}, {8, false, TieOrder::Random, 5, 700},
    };
    constexpr std::int64_t games = 400;
    std::int64_t relotteries = 0, revivals = 0, notices = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        Player stepwise(c.seed, c.skipPolls, false), fast(c.seed, c.skipPolls, true);
        // Shuffled alike: the shortcut draws the tie orders of the batches it runs at once.
        stepwise.m.timers().setTieOrder(c.tieOrder, c.tieSeed);
        fast.m.timers().setTieOrder(c.tieOrder, c.tieSeed);
        std::mt19937_64 strides(c.seed);
        Ms t = 0;
        while (stepwise.recorder.gamesEnded() < games) {
            t += std::uniform_int_distribution<Ms>(1, c.maxStride)(strides);
            stepwise.m.advanceTo(t);
            fast.m.advanceTo(t);
            expectSameMachine(stepwise.m, fast.m, t);
            if (::testing::Test::HasFatalFailure()) return;
        }
        ASSERT_EQ(fast.records.all.size(), stepwise.records.all.size());
        for (std::size_t g = 0; g < stepwise.records.all.size(); ++g)
            ASSERT_TRUE(fast.records.all[g] == stepwise.records.all[g]) << "game " << g + 1;
        // A shortcut indeed: with idle polls skipped and moments a second or more apart, most
        // ticks are gone.
        if (c.skipPolls && c.maxStride >= 1000) {
            EXPECT_LT(fast.recorder.ticks() * 3, stepwise.recorder.ticks());
        }
        const GameRecord& last = stepwise.records.all.back();
        relotteries += last.board.relotteries;
        for (const GameRecord& g : stepwise.records.all) {
            revivals +=
                g.reach == ReachAction::NormalRevival || g.reach == ReachAction::SuperRevival;
            notices += g.notice;
        }
    }
    // The comparison covers the re-lottery spin, revivals and the parade.
    EXPECT_GT(relotteries, 5);
    EXPECT_GT(revivals, 20);
    EXPECT_GT(notices, 50);
}

// Machines of other stages take the same course with and without the shortcuts' runs: a pulse
// as slow as the slow step or slower (the slow spin then ticks one by one), a slow step as fast
// as the spin, stages of odd lengths that make ties between the reels, the pulse and the chain.
TEST(FastForward, machinesOfOtherStagesAreTheSameAtEveryMomentToo) {
    struct Variant {
        const char* what;
        void (*change)(Rules&);
    };
    const Variant variants[] = {
        {"a pulse slower than the slow step", [](Rules& r) { r.stages.pulse = 700; }},
        {"a pulse as slow as the slow step", [](Rules& r) { r.stages.pulse = r.stages.slowSpin; }},
        {"a slow step as fast as the spin",
         [](Rules& r) { r.stages.slowSpin = r.stages.spinStep; }},
        {"ties everywhere",
         [](Rules& r) {
             r.stages.slowSpin = 60;
             r.stages.pulse = 20;
             r.stages.opening = 2010;
             r.stages.wait = 3000;
         }},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        Rules rules = playedRules();
        v.change(rules);
        for (const Ms maxStride : {Ms{45}, Ms{1000}}) {
            SeededSource stepwiseDraws(17), fastDraws(17);
            Machine stepwise(stepwiseDraws, rules), fast(fastDraws, rules);
            Records stepwiseGames, fastGames;
            GameRecorder stepwiseRecorder(0, stepwiseGames), fastRecorder(0, fastGames);
            stepwise.setObserver(&stepwiseRecorder);
            fast.setObserver(&fastRecorder);
            for (Machine* mm : {&stepwise, &fast}) {
                mm->setSkipIdlePolls(true);
                mm->clickStart();
            }
            fast.setFastForward(true);
            std::mt19937_64 strides(static_cast<std::uint64_t>(maxStride));
            std::int64_t reaches = 0;
            for (Ms t = 0; stepwiseRecorder.gamesEnded() < 150;) {
                t += std::uniform_int_distribution<Ms>(1, maxStride)(strides);
                stepwise.advanceTo(t);
                fast.advanceTo(t);
                expectSameMachine(stepwise, fast, t);
                if (::testing::Test::HasFatalFailure()) return;
            }
            ASSERT_EQ(fastGames.all.size(), stepwiseGames.all.size());
            for (std::size_t g = 0; g < stepwiseGames.all.size(); ++g) {
                ASSERT_TRUE(fastGames.all[g] == stepwiseGames.all[g]) << "game " << g + 1;
                reaches += stepwiseGames.all[g].reach != ReachAction::None;
            }
            EXPECT_GT(reaches, 15) << "the comparison covers the slow spin";
        }
    }
}

// Both shortcuts at once (idle polls skipped, runs made at once) against every tick one by one,
// on machines whose polling stage or slow spin is of another pace than the built-in one's: a
// poll of several milliseconds ticks on its own grid, which a skipped poll must keep.
TEST(FastForward, bothShortcutsTakeTheCourseOfEveryTickOnMachinesOfOtherPaces) {
    struct Variant {
        const char* what;
        void (*change)(Rules&);
    };
    const Variant variants[] = {
        {"the built-in paces", [](Rules&) {}},
        {"a poll of 3 ms", [](Rules& r) { r.stages.poll = 3; }},
        {"a poll of 7 ms and a slow step of 250 ms",
         [](Rules& r) {
             r.stages.poll = 7;
             r.stages.slowSpin = 250;
         }},
        {"a poll slower than the slow step", [](Rules& r) { r.stages.poll = 650; }},
        {"a poll as slow as the slow step", [](Rules& r) { r.stages.poll = r.stages.slowSpin; }},
        {"a pulse of 1 ms and a slow step of 2 ms",
         [](Rules& r) {
             r.stages.pulse = 1;
             r.stages.slowSpin = 2;
         }},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        Rules rules = playedRules();
        v.change(rules);
        SeededSource stepwiseDraws(23), fastDraws(23);
        Machine stepwise(stepwiseDraws, rules), fast(fastDraws, rules);
        Records stepwiseGames, fastGames;
        GameRecorder stepwiseRecorder(0, stepwiseGames), fastRecorder(0, fastGames);
        stepwise.setObserver(&stepwiseRecorder);
        fast.setObserver(&fastRecorder);
        fast.setSkipIdlePolls(true);
        fast.setFastForward(true);
        stepwise.clickStart();
        fast.clickStart();
        std::mt19937_64 strides(23);
        std::int64_t reaches = 0;
        for (Ms t = 0; stepwiseRecorder.gamesEnded() < 150;) {
            t += std::uniform_int_distribution<Ms>(1, 1000)(strides);
            stepwise.advanceTo(t);
            fast.advanceTo(t);
            // A skipped poll is due later than its next idle tick, by design: the reels, the
            // lights and every register are what the ticks one by one make.
            ASSERT_TRUE(stepwise.form() == fast.form()) << "the control model differs at " << t;
        }
        ASSERT_EQ(fastGames.all.size(), stepwiseGames.all.size());
        for (std::size_t g = 0; g < stepwiseGames.all.size(); ++g) {
            ASSERT_TRUE(fastGames.all[g] == stepwiseGames.all[g]) << "game " << g + 1;
            reaches += stepwiseGames.all[g].reach != ReachAction::None;
        }
        EXPECT_GT(reaches, 15) << "the comparison covers the polls and the slow spin";
    }
}

// Held at the end of every game and then moved on, a machine takes the very course of one moved
// without a stop: the same games, the same machine at every moment the two are compared, and
// each hold leaves the clock at the game's end with nothing run after it.
class HoldAtEveryGame final : public GameSink {
  public:
    explicit HoldAtEveryGame(Machine& m) : m_(m) {}
    void gameEnded(const GameRecord& g) override {
        all.push_back(g);
        m_.hold();
    }
    std::vector<GameRecord> all;

  private:
    Machine& m_;
};

TEST(Hold, aMachineHeldAtEveryGamesEndTakesTheCourseOfOneNeverHeld) {
    for (const bool fastForward : {false, true}) {
        SCOPED_TRACE(fastForward ? "fast-forward" : "tick by tick");
        Player straight(21, true, fastForward);
        SeededSource draws(21);
        Machine held(draws);
        HoldAtEveryGame sink(held);
        GameRecorder recorder(0, sink);
        held.setSkipIdlePolls(true);
        held.setFastForward(fastForward);
        held.setObserver(&recorder);
        held.clickStart();
        for (Ms t = 60'000; t <= 600'000; t += 60'000) {
            straight.m.advanceTo(t);
            for (std::size_t before = sink.all.size();; before = sink.all.size()) {
                held.advanceTo(t);
                if (sink.all.size() == before) break;
                ASSERT_EQ(sink.all.size(), before + 1) << "one game between holds";
                ASSERT_EQ(held.now(), sink.all.back().endMs) << "held at the game's end";
            }
            expectSameMachine(straight.m, held, t);
            if (::testing::Test::HasFatalFailure()) return;
        }
        ASSERT_GT(sink.all.size(), 50u);
        ASSERT_EQ(sink.all.size(), straight.records.all.size());
        for (std::size_t g = 0; g < sink.all.size(); ++g)
            ASSERT_TRUE(sink.all[g] == straight.records.all[g]) << "game " << g + 1;
    }
}

// The fixture's scenarios move the clock one batch at a time; runs of spin steps longer than
// one tick appear only when the clock is moved further.
class FastForwardSteps : public MachineTest {
  protected:
    // Every tick the machine tells, with its time.
    struct Teller final : TickObserver {
        std::vector<std::pair<TimerId, Ms>>& told;
        explicit Teller(std::vector<std::pair<TimerId, Ms>>& t) : told(t) {}
        void afterTick(TimerId id, const Machine& machine) override {
            told.emplace_back(id, machine.now());
        }
    };
    std::vector<std::pair<TimerId, Ms>> told;
    Teller teller{told};
};

TEST_F(FastForwardSteps, aRunOfSpinStepsShowsTheSymbolOfItsLastStepAndIsToldOnce) {
    m.setFastForward(true);
    m.setObserver(&teller);
    startPlay();
    const Ms t0 = m.now();
    told.clear();
    m.advanceTo(t0 + 659); // 21 steps of each reel, the last at +630; Ttai ticks at +700
    using T = TimerId;
    EXPECT_EQ(told, (std::vector<std::pair<TimerId, Ms>>{
                        {T::Timer1, t0 + 630}, {T::Timer2, t0 + 630}, {T::Timer3, t0 + 630}}));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(reel(k), symbolPicture(20 % 14)) << "the 21st step shows roll 20";
        EXPECT_EQ(f().ind[static_cast<std::size_t>(k)], "6");
    }
    EXPECT_EQ(f().roll0, 21);
    EXPECT_EQ(m.now(), t0 + 659);
    EXPECT_EQ(m.timers().dueAt(T::Timer2), t0 + 660);
}

// The parade's ticks that only move it on run at once; the one that puts it away, switching its
// timer off, comes one by one, at the 135th tick's time.
TEST_F(FastForwardSteps, theParadeRunsAtOnceUpToTheTickThatPutsItAway) {
    m.setFastForward(true);
    m.setObserver(&teller);
    using T = TimerId;
    m.timers().enable(T::Gungo); // ticks at 10, 20, ... 1350
    m.advanceTo(1005);
    EXPECT_EQ(told, (std::vector<std::pair<TimerId, Ms>>{{T::Gungo, 1000}}));
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(f().gun[i].left, parade::GunParkedLeft[i] - 100 * parade::Step) << i;
        EXPECT_EQ(f().meiLeft[i], parade::MeiParkedLeft[i] - 100 * parade::Step) << i;
        EXPECT_TRUE(f().gun[i].visible) << i;
    }
    m.advanceTo(60'000);
    EXPECT_EQ(told, (std::vector<std::pair<TimerId, Ms>>{
                        {T::Gungo, 1000}, {T::Gungo, 1340}, {T::Gungo, 1350}}));
    EXPECT_FALSE(on(T::Gungo));
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(f().gun[i].left, parade::GunParkedLeft[i]) << i;
        EXPECT_EQ(f().meiLeft[i], parade::MeiParkedLeft[i]) << i;
    }
}

// The slow reach spin and its pulses run at once up to the next tick of another timer: told
// once each, at the last step and its pulse, the reel as the fifth step and its pulse leave it.
// With shuffled ties every batch draws its order, so they tick one by one.
TEST_F(FastForwardSteps, theSlowReachSpinAndItsPulsesRunAtOnceUpToTheWaitsEnd) {
    using T = TimerId;
    for (const TieOrder order : {TieOrder::ArmOrder, TieOrder::Random}) {
        SCOPED_TRACE(order == TieOrder::ArmOrder ? "arm order" : "shuffled");
        ScriptedSource d{{14, 4}, {12, 1}, {9, 0}, {20, 0}};
        Machine mm(d);
        mm.setFastForward(true);
        mm.timers().setTieOrder(order, 7);
        mm.clickStart();
        while (!mm.timers().enabled(T::Hit1))
            mm.advanceTo(mm.timers().nextDue());
        mm.advanceTo(mm.timers().dueAt(T::Hit1));
        const Ms t0 = mm.now();
        const std::int32_t roll = mm.form().roll1;
        // Without the title flash, nothing but the pulses lies between the slow steps.
        mm.timers().disable(T::Ttai2);
        std::vector<std::pair<TimerId, Ms>> seen;
        Teller seer{seen};
        mm.setObserver(&seer);
        mm.advanceTo(t0 + 2999); // Hit11 waits 3000 ms: five slow steps, each with its pulse
        std::vector<std::pair<TimerId, Ms>> want;
        if (order == TieOrder::ArmOrder) {
            want = {{T::Timer2, t0 + 2500}, {T::Timer22, t0 + 2540}};
        } else {
            want.emplace_back(T::Timer22, t0 + 40); // the first pulse comes from Hit1 itself
            for (Ms k = 1; k <= 5; ++k) {
                want.emplace_back(T::Timer2, t0 + 500 * k);
                want.emplace_back(T::Timer22, t0 + 500 * k + 40);
            }
        }
        EXPECT_EQ(seen, want);
        EXPECT_EQ(mm.form().roll1, roll + 5);
        EXPECT_EQ(mm.form().ind[1], symbolRegister((roll + 4) % kSymbolCount));
        EXPECT_EQ(mm.form().waku[1].picture, symbolPicture((roll + 4) % kSymbolCount));
        EXPECT_EQ(mm.form().waku[1].width, reel::StoppedSize);
        EXPECT_EQ(mm.form().waku[1].left, reel::StoppedLeft[1]);
        EXPECT_EQ(mm.timers().interval(T::Timer2), kSlowSpinInterval);
        EXPECT_EQ(mm.timers().dueAt(T::Timer2), t0 + 3000);
        EXPECT_FALSE(mm.timers().enabled(T::Timer22));
        EXPECT_EQ(mm.now(), t0 + 2999);
        // Cut between a step and its pulse, the run leaves the reel home and the pulse due.
        mm.advanceTo(t0 + 3020);
        EXPECT_EQ(mm.form().waku[1].width, reel::HomeSize);
        EXPECT_EQ(mm.timers().dueAt(T::Timer22), t0 + 3040);
    }
}

} // namespace
} // namespace marovel::testing
