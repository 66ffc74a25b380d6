// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine_fixture.h"

#include <optional>

namespace marovel::testing {
namespace {

using T = TimerId;

// Follows a game from its reach through the lottery to the centre reel's stop, and for revivals to
// the second stop. The lottery takes two ticks: one decides hit or miss, the next draws the action
// and opens its first stage. From there each action passes through an opening, a wait and a poll
// that stops the reel on a wanted symbol. Tests that compare many cases build a new machine and
// script for each, so no state carries over; the others use the fixture's machine.
class Reach : public MachineTest {
  protected:
    // Plays the first game up to its reach on `left`; the lottery is next.
    void playToReach(int left) {
        startPlay();
        scriptReach(left);
        runUntil([&] { return on(T::Timer7); });
    }
    // Runs the lottery with the given draws and returns the time of its last tick (t = 0 of
    // the reach action).
    Ms runLottery() {
        // Timer7 makes the hit-or-miss draw and enables Hit or Out, so the choice on the following
        // line is only possible after this tick. That second timer draws the action. The draws for
        // both must already be queued.
        runTick(T::Timer7);
        runTick(on(T::Hit) ? T::Hit : T::Out);
        return m.now();
    }
    std::vector<T> openingStagesOn() const {
        std::vector<T> out;
        for (T id : {T::Hit1, T::Hit2, T::Hit3, T::Hit4, T::Out1, T::Out2})
            if (on(id)) out.push_back(id);
        return out;
    }
};

// Every draw value of the hit-action and miss-action choice switches on exactly one opening
// stage, with the reach target, board index and group notice of its row.
struct LotteryRow {
    bool hit;
    std::int16_t v;
    std::vector<ScriptedDraw> extra; // draws the row makes after Draw(20)
    T opening;
    const char* ind4; // nullptr: left as it was ("0" at start)
    // Index of the counter the action will count under: 16 or 17 for a super reach, 18 or 19 with
    // a notice. The one that does not apply stays 0, and in a normal reach both do.
    std::int16_t hitSlot, outSlot;
    bool notice;
};

TEST_F(Reach, everyLotteryDrawOpensExactlyOneActionWithItsTargetAndSlot) {
    // The rows sit at the edges of the ranges. After a hit these are 0, 1, 2 to 5, 6 to 7, 8 to 15
    // and 16 to 19; after a miss 0 to 11, 12 to 17 and 18 to 19. In a super revival or super miss
    // ind(4) holds an offset instead of a symbol: Draw(2) gives -1 for 0 and 1 for 1.
    const std::vector<LotteryRow> rows = {
        {true, 0, {}, T::Hit1, nullptr, 0, 0, false},
        {true, 1, {{14, 9}}, T::Hit2, "9", 0, 0, false},
        {true, 2, {}, T::Hit3, nullptr, 16, 0, false},
        {true, 5, {}, T::Hit3, nullptr, 16, 0, false},
        {true, 6, {{2, 0}}, T::Hit4, "-1", 16, 0, false},
        {true, 7, {{2, 1}}, T::Hit4, "1", 16, 0, false},
        {true, 8, {}, T::Hit3, nullptr, 18, 0, true},
        {true, 15, {}, T::Hit3, nullptr, 18, 0, true},
        {true, 16, {{2, 1}}, T::Hit4, "1", 18, 0, true},
        {true, 19, {{2, 0}}, T::Hit4, "-1", 18, 0, true},
        {false, 0, {{14, 3}}, T::Out1, "3", 0, 0, false},
        {false, 11, {{14, 12}}, T::Out1, "12", 0, 0, false},
        {false, 12, {{2, 0}}, T::Out2, "-1", 0, 17, false},
        {false, 17, {{2, 1}}, T::Out2, "1", 0, 17, false},
        {false, 18, {{2, 1}}, T::Out2, "1", 0, 19, true},
        {false, 19, {{2, 0}}, T::Out2, "-1", 0, 19, true},
    };
    for (const LotteryRow& row : rows) {
        SCOPED_TRACE(std::string(row.hit ? "hit " : "miss ") + std::to_string(row.v));
        ScriptedSource d;
        Machine mm(d);
        mm.clickStart();
        d.push(14, 5);
        d.push(12, 1);
        d.push(9, row.hit ? 0 : 1);
        d.push(20, row.v);
        for (ScriptedDraw x : row.extra)
            d.push(x.n, x.value);
        mm.advanceTo(1500 + 3002); // game start, stops, Timer7, Hit or Out
        EXPECT_EQ(d.remaining(), 0u);
        int opened = 0;
        // The sum shows that no second stage opened beside the expected one.
        for (T id : {T::Hit1, T::Hit2, T::Hit3, T::Hit4, T::Out1, T::Out2})
            opened += mm.timers().enabled(id);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(mm.timers().enabled(row.opening));
        EXPECT_FALSE(mm.timers().enabled(T::Hit));
        EXPECT_FALSE(mm.timers().enabled(T::Out));
        EXPECT_EQ(mm.form().ind[4], row.ind4 ? row.ind4 : "0");
        EXPECT_EQ(mm.form().hitSlot, row.hitSlot);
        EXPECT_EQ(mm.form().outSlot, row.outSlot);
        EXPECT_EQ(mm.timers().enabled(T::Gungo), row.notice);
    }
}

TEST_F(Reach, inKakuhenModeTheHitOrMissDrawIsOneInThree) {
    // The mode must be on before the game is scripted, because scriptReach() looks at it to pick
    // bound 3 for the forced reach.
    enterKakuhenMode();
    playToReach(2);
    draws.push(3, 0);
    draws.push(20, 0);
    runLottery();
    EXPECT_TRUE(on(T::Hit1));
}

// The miss target is never the left symbol: a draw of it becomes the symbol below (1 below 0).
TEST_F(Reach, missTargetAvoidsTheLeftSymbol) {
    const struct {
        std::int16_t left, drawn;
        const char* target;
    } cases[] = {{0, 0, "1"},    {7, 7, "6"},  {7, 6, "6"},
                 {13, 13, "12"}, {13, 0, "0"}, {4, 11, "11"}};
    for (auto c : cases) {
        ScriptedSource d{{14, c.left}, {12, 1}, {9, 1}, {20, 0}, {14, c.drawn}};
        Machine mm(d);
        mm.clickStart();
        mm.advanceTo(1500 + 3002);
        EXPECT_EQ(mm.form().ind[4], c.target) << "left " << c.left << " drawn " << c.drawn;
    }
}

// The centre reel's first stop of a super reach miss is the near-miss symbol |L + o| mod 14.
TEST_F(Reach, nearMissSymbolSitsBesideTheLeftSymbol) {
    // Draw 0 means o = -1 and draw 1 means o = 1. With left 0 the absolute value turns -1 into 1,
    // so both draws lead to symbol 1; with left 13 and o = 1 the remainder of 14 gives 0.
    const struct {
        std::int16_t left, offsetDraw;
        int symbol;
    } cases[] = {{0, 0, 1}, {0, 1, 1}, {13, 1, 0}, {13, 0, 12}, {6, 0, 5}, {6, 1, 7}};
    for (auto c : cases) {
        ScriptedSource d{{14, c.left}, {12, 1}, {9, 1}, {20, 12}, {2, c.offsetDraw}};
        Machine mm(d);
        mm.clickStart();
        mm.advanceTo(1500 + 3002 + 5000);
        while (mm.timers().enabled(T::Out23))
            mm.advanceTo(mm.timers().nextDue());
        EXPECT_EQ(imageOf(mm.form().waku[1].picture), c.symbol)
            << "left " << c.left << " offset draw " << c.offsetDraw;
        EXPECT_EQ(mm.form().date1[17], "1");
    }
}

// Common course of every action: normal speed until 2000, slow steps of 500 with a pulse, the
// poll from 5000 on stops within 13 steps, on a step that shows the wanted symbol.
struct ActionCase {
    const char* name;
    std::int16_t hitDraw; // Draw(9): 0 hit, 1 miss
    std::int16_t action;  // Draw(20)
    std::vector<ScriptedDraw> extra;
    T opening, wait, poll;
    int firstStop; // symbol of the first stop
    bool frames;
};

TEST_F(Reach, eachActionSlowsThenStopsOnItsSymbolWithinItsWindow) {
    // 8 is a normal symbol, so the hits have a Draw(5) queued for their resolution. The offsets
    // apply to it as well: the super revival first stops on 8 + 1 = 9, the super miss on 8 - 1 =
    // 7. The normal revival and the normal miss stop on the symbol they draw.
    const int left = 8;
    const std::vector<ActionCase> cases = {
        {"normal hit", 0, 0, {{5, 0}}, T::Hit1, T::Hit11, T::Hit12, left, false},
        {"normal revival", 0, 1, {{14, 3}, {5, 0}}, T::Hit2, T::Hit20, T::Hit21, 3, false},
        {"super hit", 0, 2, {{5, 0}}, T::Hit3, T::Hit32, T::Hit33, left, true},
        {"super revival", 0, 6, {{2, 1}, {5, 0}}, T::Hit4, T::Hit42, T::Hit43, 9, true},
        {"normal miss", 1, 0, {{14, 2}}, T::Out1, T::Out11, T::Out12, 2, false},
        {"super miss", 1, 12, {{2, 0}}, T::Out2, T::Out22, T::Out23, 7, true},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSource d{{14, left}, {12, 1}, {9, c.hitDraw}, {20, c.action}};
        for (ScriptedDraw x : c.extra)
            d.push(x.n, x.value);
        Machine mm(d);
        mm.clickStart();
        mm.advanceTo(1500 + 3002);
        const Ms t = mm.now();
        auto at = [&](Ms dt) { mm.advanceTo(t + dt); };

        at(1999);
        EXPECT_EQ(mm.timers().interval(T::Timer2), 30);
        at(2000);
        EXPECT_EQ(mm.timers().interval(T::Timer2), 500);
        EXPECT_EQ(mm.timers().enabled(T::Sp), c.frames);
        at(2000 + 500);
        EXPECT_EQ(mm.form().waku[1].width, 1275) << "a slow step puts the reel home";
        at(2000 + 540);
        EXPECT_EQ(mm.form().waku[1].width, 1755) << "and the pulse enlarges it 40 ms later";

        at(4999);
        EXPECT_TRUE(mm.timers().enabled(c.wait));
        at(5000);
        // A wanted symbol that already shows may end the poll at once, so either state is
        // accepted.
        EXPECT_TRUE(mm.timers().enabled(c.poll) ||
                    mm.form().waku[1].picture == symbolPicture(c.firstStop));
        while (mm.timers().enabled(c.poll))
            mm.advanceTo(mm.timers().nextDue());
        const Ms stop = mm.now() - t;
        EXPECT_GE(stop, 5000);
        // 5000 plus 13 steps of 500 makes 11500. Together with the symbol showing when the poll
        // begins, that is all 14 symbols, so the wanted one must have come up.
        EXPECT_LE(stop, 11500);
        EXPECT_EQ(imageOf(mm.form().waku[1].picture), c.firstStop);
        EXPECT_TRUE(stop == 5001 || (stop - 2000) % 500 == 0)
            << "the stop comes on the poll's first tick or on a slow step, at " << stop;
        EXPECT_FALSE(mm.timers().enabled(T::Timer2));
        EXPECT_EQ(mm.timers().interval(T::Timer2), 30);
        EXPECT_FALSE(mm.timers().enabled(T::Sp));
        for (const Frame& fr : mm.form().waku2)
            EXPECT_FALSE(fr.visible);
        // The pulse runs apart from the spin and is not cancelled by the stop; 40 ms later the
        // pulse of the last step has come.
        mm.advanceTo(t + stop + 40);
        EXPECT_EQ(mm.form().waku[1].width, 1755) << "the last pulse still comes after the stop";
        EXPECT_EQ(mm.form().waku[1].left, 4480);
    }
}

TEST_F(Reach, normalReachHitEntersTheStoppedGeometryFortyMsAfterItsOpening) {
    playToReach(3);
    draws.push(9, 0);
    draws.push(20, 0);
    const Ms t = runLottery();
    // The first slow step is due only at 2500, so the enlargement at 2040 comes from the opening
    // stage and not from a step.
    m.advanceTo(t + 2000);
    EXPECT_EQ(f().waku[1].width, 1275);
    m.advanceTo(t + 2040);
    EXPECT_EQ(f().waku[1].width, 1755);
    EXPECT_EQ(f().waku[1].top, 3550);
}

TEST_F(Reach, aRevivalStandsStillThenSpinsThenLandsOnTheLeftSymbol) {
    playToReach(10);
    draws.push(9, 0);
    draws.push(20, 1);
    draws.push(14, 4); // revival target
    runLottery();
    runUntil([&] { return on(T::Hit22); });
    const Ms stop = m.now();
    EXPECT_EQ(reel(1), symbolPicture(4));
    m.advanceTo(stop + 999);
    EXPECT_EQ(reel(1), symbolPicture(4)) << "stands still for 1000 ms";
    runTick(T::Hit22);
    EXPECT_TRUE(on(T::Timer2));
    // Three steps of 30 ms lead from symbol 4 over 5 and 6 to 7.
    m.advanceTo(stop + 1000 + 90);
    EXPECT_EQ(reel(1), symbolPicture(7)) << "spins on at 30 ms from where it stood";
    EXPECT_EQ(f().waku[1].width, 1755) << "the revival spin keeps the stopped geometry";
    // Hit23 resolves the jackpot in its own tick, and 10 is a normal symbol, so the draw must be
    // ready beforehand.
    draws.push(5, 0);
    runTick(T::Hit23);
    EXPECT_EQ(m.now(), stop + 2000);
    EXPECT_EQ(reel(1), reel(0));
    EXPECT_EQ(f().ind[1], "10");
    EXPECT_EQ(f().roll1, f().roll0);
    EXPECT_EQ(caption(14), "1");
}

TEST_F(Reach, aRevivalWhoseTargetIsTheLeftSymbolStaysStopped) {
    playToReach(6);
    draws.push(9, 0);
    draws.push(20, 1);
    // Unlike a miss target, a revival target equal to the left symbol is kept. The centre reel
    // then already matches at its first stop, so Hit22 does not restart the spin, yet the
    // resolution still waits for Hit23 at 2000 ms.
    draws.push(14, 6);
    runLottery();
    runUntil([&] { return on(T::Hit22); });
    const Ms stop = m.now();
    EXPECT_EQ(reel(1), reel(0));
    runTick(T::Hit22);
    EXPECT_FALSE(on(T::Timer2));
    m.advanceTo(stop + 1999);
    EXPECT_EQ(reel(1), reel(0));
    draws.push(5, 1);
    runTick(T::Hit23);
    EXPECT_EQ(m.now(), stop + 2000);
    EXPECT_EQ(caption(14), "1");
    EXPECT_EQ(caption(13), "1");
}

TEST_F(Reach, aPollThatFindsItsSymbolAlreadyShowingStopsAtOnce) {
    // Learn which symbol the centre shows when the poll starts, then replay with that target.
    auto centreAtPollStart = [](std::int16_t target) {
        // A normal reach miss with left symbol 0. The target plays no part in the spin before the
        // first poll, so runs with different targets show the same symbol at that point.
        ScriptedSource d{{14, 0}, {12, 1}, {9, 1}, {20, 0}, {14, target}};
        Machine mm(d);
        mm.clickStart();
        mm.advanceTo(1500 + 3002 + 5001); // the wait stage at 5000, the first poll 1 ms later
        return std::pair{imageOf(mm.form().waku[1].picture), mm.timers().enabled(T::Out12)};
    };
    // Should 5 itself be showing, this run stops on it and gives the same answer.
    const int showing = centreAtPollStart(5).first;
    // With left 0 a drawn target of 0 becomes 1, and the replay would then poll for a symbol that
    // is not showing.
    ASSERT_NE(showing, 0) << "the target must not be the left symbol";
    const auto [shown, stillPolling] = centreAtPollStart(static_cast<std::int16_t>(showing));
    EXPECT_EQ(shown, showing);
    EXPECT_FALSE(stillPolling) << "stopped on the poll's first tick";
}

// With idle polls skipped, a polling stage waits through the slow steps that cannot stop it
// and ticks once, right after the step that shows the symbol its condition holds on: at the
// very millisecond, with the very machine, of the poll that ticks every millisecond.
TEST(PollWait, aSkippedPollTicksOnlyAtTheStepThatStopsItAndStopsWhereTheCountingOneStops) {
    struct Case {
        const char* name;
        std::vector<ScriptedDraw> draws; // the game's, from its reel stops to the reach's end
        T poll;
    };
    const int left = 8;
    const std::vector<Case> cases = {
        {"normal hit", {{14, left}, {12, 1}, {9, 0}, {20, 0}, {5, 0}}, T::Hit12},
        {"normal revival", {{14, left}, {12, 1}, {9, 0}, {20, 1}, {14, 11}, {5, 0}}, T::Hit21},
        {"super hit", {{14, left}, {12, 1}, {9, 0}, {20, 2}, {5, 0}}, T::Hit33},
        {"super revival", {{14, left}, {12, 1}, {9, 0}, {20, 6}, {2, 1}, {5, 0}}, T::Hit43},
        {"normal miss", {{14, left}, {12, 1}, {9, 1}, {20, 0}, {14, 2}}, T::Out12},
        {"super miss", {{14, left}, {12, 1}, {9, 1}, {20, 12}, {2, 0}}, T::Out23},
    };
    struct PollTicks final : TickObserver {
        T poll;
        std::vector<Ms> at;
        explicit PollTicks(T p) : poll(p) {}
        void afterTick(TimerId id, const Machine& machine) override {
            if (id == poll) at.push_back(machine.now());
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSource countingDraws, skippingDraws;
        for (const ScriptedDraw d : c.draws) {
            countingDraws.push(d.n, d.value);
            skippingDraws.push(d.n, d.value);
        }
        Machine counting(countingDraws), skipping(skippingDraws);
        skipping.setSkipIdlePolls(true);
        PollTicks countingTicks(c.poll), skippingTicks(c.poll);
        counting.setObserver(&countingTicks);
        skipping.setObserver(&skippingTicks);
        counting.clickStart();
        skipping.clickStart();
        // Up to the start of the next game (whose draws are not scripted).
        const auto ended = [](const Machine& mm) { return mm.nextGameStart() != kNever; };
        counting.advanceTo(1500); // the first game starts
        ASSERT_FALSE(ended(counting));
        for (Ms t = 1501; !ended(counting) && t < 60'000; ++t)
            counting.advanceTo(t);
        ASSERT_TRUE(ended(counting));
        skipping.advanceTo(counting.now());
        ASSERT_GE(countingTicks.at.size(), 2000u) << "the stop comes four slow steps in or later";
        ASSERT_EQ(skippingTicks.at.size(), 1u);
        EXPECT_EQ(skippingTicks.at[0], countingTicks.at.back());
        EXPECT_TRUE(skipping.form() == counting.form());
        for (std::size_t i = 0; i < kTimerCount; ++i)
            EXPECT_EQ(skipping.timers().dueAt(timerAt(i)), counting.timers().dueAt(timerAt(i)))
                << name(timerAt(i));
    }
}

TEST_F(Reach, missesCountTheirCounterAndStartTheNextGame) {
    const struct {
        std::int16_t action;
        std::vector<ScriptedDraw> extra;
        int counter;
    } cases[] = {{0, {{14, 1}}, 15}, {12, {{2, 0}}, 17}, {18, {{2, 1}}, 19}};
    for (const auto& c : cases) {
        ScriptedSource d{{14, 9}, {12, 1}, {9, 1}, {20, c.action}};
        for (ScriptedDraw x : c.extra)
            d.push(x.n, x.value);
        Machine mm(d);
        mm.clickStart();
        mm.advanceTo(1500);
        // A copy taken after the game start, so what the start itself counted is in both sides of
        // the comparison. Only the action's own counter may then be one higher.
        const Form atStart = mm.form();
        while (!mm.timers().enabled(T::Timer8))
            mm.advanceTo(mm.timers().nextDue());
        for (int k : board::kCounters)
            EXPECT_EQ(numericValue(mm.form().date1[k]),
                      numericValue(atStart.date1[k]) + (k == c.counter))
                << "counter " << k << " after action " << c.action;
        EXPECT_NE(mm.form().ind[1], mm.form().ind[0]) << "a miss leaves the spin's register";
        const Ms end = mm.now();
        mm.advanceTo(end + 1500);
        EXPECT_EQ(mm.form().date1[10], "2");
    }
}

} // namespace
} // namespace marovel::testing
