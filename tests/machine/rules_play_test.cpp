// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A machine plays the table of rules it is given: its draws, its rows, its symbols, its points
// and its intervals, none of the built-in machine's.
#include "machine/machine.h"
#include "machine/numbers.h"

#include <gtest/gtest.h>

namespace marovel::testing {
namespace {

using T = TimerId;

// Another machine of the family: every number the handlers read differs from the built-in one.
constexpr Rules kOther = [] {
    Rules r = kMarovel;
    r.mode[kOutside] = {
        .forcedReach{10, 3, 2}, .reachHit{4, 2, 1}, .cost = 7, .stops{1500, 800, 600}};
    r.mode[kInside] = {.forcedReach{2, 0, 1}, .reachHit{2, 1, 1}, .cost = 1, .stops{900, 500, 400}};
    r.hitRows.fill(Action::SuperRevival);
    r.hitRows[19] = Action::NoticeSuperHit;
    r.missRows.fill(Action::SuperMiss);
    r.missRows[0] = Action::NormalMiss;
    r.nearMissOffsets = {2, -3};
    r.kakuhenSymbols = {0, 2};
    r.relottery = {3, 0, 1};
    r.payout = 500;
    r.stages.nextGame = 1000;
    r.stages.slowSpin = 400;
    r.stages.opening = 1700;
    r.stages.wait = 2600;
    r.stages.restart = 900;
    r.stages.landing = 1100;
    r.stages.kakuhenDelay = 2500;
    r.stages.relotteryStart = 1200;
    r.stages.relotteryEnd = 1300;
    r.stages.relotteryStep = 90;
    r.stages.displayStart = 1400;
    r.stages.display = 4000;
    return r;
}();

class OtherRules : public ::testing::Test {
  protected:
    ScriptedSource draws; // refuses a draw of another size than the one scripted
    Machine m{draws, kOther};

    bool on(T id) const { return m.timers().enabled(id); }
    std::string board(int k) const { return m.form().date1[static_cast<std::size_t>(k)]; }
    // Runs until the timer ticks, and gives the time of that tick.
    Ms tickOf(T id) {
        while (!on(id))
            m.advanceTo(m.timers().nextDue());
        const Ms due = m.timers().dueAt(id);
        m.advanceTo(due);
        return due;
    }
};

TEST_F(OtherRules, aGameCostsItsModesPointsAtItsModesPace) {
    m.clickStart();
    EXPECT_EQ(tickOf(T::Timer8), 1000);
    EXPECT_EQ(board(board::Points), "-7");
    draws.push(14, 4); // left
    draws.push(10, 5); // beyond the forced reach's values 3 and 4: the right reel is free
    draws.push(14, 6); // right
    draws.push(14, 8); // centre
    EXPECT_EQ(tickOf(T::Timer4), 2500);
    EXPECT_EQ(tickOf(T::Timer5), 3300);
    EXPECT_EQ(tickOf(T::Timer6), 3900);
    EXPECT_EQ(tickOf(T::Timer8), 4900);
    EXPECT_EQ(draws.remaining(), 0u);
}

TEST_F(OtherRules, aJackpotOnOneOfItsKakuhenSymbolsPaysItsPayoutAfterItsDisplay) {
    m.clickStart();
    tickOf(T::Timer8);
    draws.push(14, 2);  // left: a kakuhen symbol of this table, not of the built-in one
    draws.push(10, 4);  // the forced reach wins on 3 and 4
    draws.push(4, 2);   // the hit
    draws.push(20, 19); // the last hit row: a notice super reach hit
    const Ms lottery = tickOf(T::Hit);
    EXPECT_TRUE(on(T::Gungo));
    EXPECT_EQ(m.form().hitSlot, board::NoticeHits);
    EXPECT_EQ(tickOf(T::Hit3), lottery + 1700);
    EXPECT_EQ(m.timers().interval(T::Timer2), 400);
    EXPECT_EQ(tickOf(T::Hit32), lottery + 1700 + 2600);
    const Ms resolved = [&] {
        while (!on(T::Hitiv1))
            m.advanceTo(m.timers().nextDue());
        return m.now();
    }();
    EXPECT_EQ(draws.remaining(), 0u) << "a kakuhen symbol makes no draw";
    EXPECT_EQ(board(board::KakuhenJackpots), "1");
    EXPECT_EQ(board(board::NoticeHits), "1");
    EXPECT_EQ(tickOf(T::Hitiv1), resolved + 1400);
    EXPECT_EQ(tickOf(T::Tkaku2), resolved + 2500);
    EXPECT_EQ(board(board::Points), "-7");
    EXPECT_EQ(tickOf(T::Hitiv3), resolved + 1400 + 4000);
    EXPECT_EQ(board(board::Points), "493");
    // The next game is in kakuhen mode and costs that mode's point.
    EXPECT_EQ(tickOf(T::Timer8), resolved + 5400 + 1000);
    EXPECT_EQ(board(board::Points), "492");
    EXPECT_EQ(m.timers().interval(T::Timer4), 900);
}

TEST_F(OtherRules, itsReLotteryDrawsItsOwnSymbolsAndItsNearMissItsOwnOffsets) {
    m.clickStart();
    tickOf(T::Timer8);
    draws.push(14, 5); // left: a normal symbol of this table, though a kakuhen one built in
    draws.push(10, 3); // forced reach
    draws.push(4, 2);  // hit
    draws.push(20, 0); // a super reach revival
    draws.push(2, 1);  // its near miss at offset -3
    tickOf(T::Hit);
    EXPECT_EQ(m.form().ind[4], "-3");
    EXPECT_EQ(m.form().hitSlot, board::SuperHits);
    draws.push(3, 0); // the re-lottery wins on 0
    const Ms resolved = [&] {
        while (!on(T::Resel1))
            m.advanceTo(m.timers().nextDue());
        return m.now();
    }();
    EXPECT_EQ(board(board::Relotteries), "1");
    EXPECT_EQ(tickOf(T::Resel1), resolved + 1200);
    EXPECT_EQ(m.timers().interval(T::Timer1), 90);
    draws.push(2, 1); // the second of its kakuhen symbols: 2
    EXPECT_EQ(tickOf(T::Resel2), resolved + 1200 + 1300);
    for (const Image& reel : m.form().waku)
        EXPECT_EQ(reel.picture, symbolPicture(2));
    EXPECT_EQ(m.timers().interval(T::Timer1), 30);
    EXPECT_EQ(draws.remaining(), 0u);
}

TEST_F(OtherRules, aMissDrawsItsRowAndACopyPlaysTheSameTable) {
    m.clickStart();
    tickOf(T::Timer8);
    draws.push(14, 9);
    draws.push(10, 3);
    draws.push(4, 3);  // not the hit value 2: a miss
    draws.push(20, 0); // the first miss row: a normal reach miss
    draws.push(14, 1); // its target
    tickOf(T::Out);
    EXPECT_TRUE(on(T::Out1));
    EXPECT_EQ(m.form().ind[4], "1");
    ScriptedSource copyDraws;
    Machine copy(m, copyDraws);
    EXPECT_EQ(&copy.rules(), &kOther);
    EXPECT_EQ(copy.timers().dueAt(T::Out1), m.now() + 1700);
}

TEST(BuiltInRules, theTimersOpenWithTheIntervalsOfTheTable) {
    const Stages& st = kMarovel.stages;
    EXPECT_EQ(startInterval(T::Timer8), st.nextGame);
    EXPECT_EQ(startInterval(T::Hitiv3), st.display);
    EXPECT_EQ(startInterval(T::Timer4), kMarovel.mode[kOutside].stops[0]);
    for (std::size_t i = 0; i < kTimerCount; ++i)
        EXPECT_EQ(intervalIn(kMarovel, timerAt(i)), startInterval(timerAt(i))) << name(timerAt(i));
    ScriptedSource draws;
    Machine other(draws, kOther);
    EXPECT_EQ(other.timers().interval(T::Hitiv3), 4000);
    EXPECT_EQ(other.timers().interval(T::Sp), startInterval(T::Sp))
        << "the lights are the window's";
}

} // namespace
} // namespace marovel::testing
