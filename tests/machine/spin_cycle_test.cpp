// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine_fixture.h"

namespace marovel::testing {
namespace {

using T = TimerId;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class SpinCycle : public MachineTest {};

TEST_F(SpinCycle, beforeStartNothingMoves) {
    // An hour of machine time in milliseconds, far beyond the 1500 of Timer8, so a timer running
    // before the start would show up in the form or in the count of draws.
    m.advanceBy(3'600'000);
    EXPECT_EQ(f(), Form());
    EXPECT_EQ(f().ind[0], "9");
    EXPECT_EQ(f().ind[1], "10");
    EXPECT_EQ(f().ind[2], "11");
    EXPECT_EQ(f().ind[4], "0");
    for (int k : board::kCounters)
        EXPECT_EQ(caption(k), "0");
    EXPECT_EQ(reel(0), Picture::StartCopy1);
    EXPECT_EQ(draws.used(), 0u);
}

TEST_F(SpinCycle, aStartCopyLooksLikeItsSymbolButIsAnotherPicture) {
    // The image number is the same as that of symbol 1, while the picture values differ. Code that
    // compares pictures directly therefore tells a start copy from the symbol it resembles.
    EXPECT_EQ(imageOf(reel(0)), 1);
    EXPECT_NE(reel(0), f().youso[1]);
    EXPECT_NE(reel(1), f().youso[2]);
    EXPECT_NE(reel(2), f().youso[3]);
}

// Follows one whole game by its timers: Timer4 ticks 2000 ms after the start, Timer5 and Timer6
// 1000 ms apart after it, and Timer8 1500 ms later begins the next game.
TEST_F(SpinCycle, aGameWithoutReachStopsLeftRightCentreAndStartsTheNext) {
    startPlay();
    const Ms t0 = m.now();
    m.advanceTo(t0 + 30);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(reel(k), symbolPicture(0));
    m.advanceTo(t0 + 60);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(reel(k), symbolPicture(1)) << "reels step together";

    // The arguments are the left, right and centre symbols, in the order the reels stop, so the 9
    // ends up on reel 2 and the last 5 on reel 1.
    scriptNoReach(5, 9, 5);
    runTick(T::Timer4);
    EXPECT_EQ(m.now(), t0 + 2000);
    EXPECT_EQ(caption(10), "1");
    EXPECT_EQ(caption(11), "1");
    // Each start outside kakuhen mode takes 11: the caption reads -11 in the first game and -22
    // once Timer8 has begun the second.
    EXPECT_EQ(caption(21), "-11");
    runTick(T::Timer5);
    EXPECT_EQ(m.now(), t0 + 3000);
    EXPECT_TRUE(on(T::Timer6));
    EXPECT_TRUE(on(T::Ttai)) << "no reach: the chase goes on";
    runTick(T::Timer6);
    EXPECT_EQ(m.now(), t0 + 4000);
    EXPECT_TRUE(on(T::Timer8));
    EXPECT_EQ(reel(1), symbolPicture(5)) << "the centre may show the left symbol";

    const int stoppedLeft[] = {2110, 4480, 6850};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(f().waku[k], (Image{reel(k), stoppedLeft[k], 3550, 1755, 1755, true}));
    for (T id : {T::Timer1, T::Timer2, T::Timer3, T::Timer4, T::Timer5, T::Timer6})
        EXPECT_FALSE(on(id));

    runTick(T::Timer8);
    EXPECT_EQ(m.now(), t0 + 5500);
    // The centre reel stood at 4480 when it stopped; the new game puts it at 4710, 230 further
    // right.
    EXPECT_EQ(f().waku[1].left, 4710);
    EXPECT_EQ(caption(21), "-22");
    // Each reel's first step shows the symbol it stopped on.
    m.advanceBy(30);
    EXPECT_EQ(reel(0), symbolPicture(5));
    EXPECT_EQ(reel(1), symbolPicture(5));
    EXPECT_EQ(reel(2), symbolPicture(9));
}

TEST_F(SpinCycle, inKakuhenModeAGameIsFreeAndTheReelsStopSooner) {
    enterKakuhenMode();
    startPlay();
    const Ms t0 = m.now();
    EXPECT_EQ(caption(21), "0");
    scriptNoReach(2, 7, 0);
    runTick(T::Timer4);
    // The stops come after 1000, 700 and 700 ms instead of 2000, 1000 and 1000, while the pause
    // before the next game stays at 1500: 2400 + 1500 = 3900.
    EXPECT_EQ(m.now(), t0 + 1000);
    runTick(T::Timer5);
    EXPECT_EQ(m.now(), t0 + 1700);
    runTick(T::Timer6);
    EXPECT_EQ(m.now(), t0 + 2400);
    runTick(T::Timer8);
    EXPECT_EQ(m.now(), t0 + 3900);
    EXPECT_EQ(caption(21), "0");
    EXPECT_EQ(caption(10), "2");
}

TEST_F(SpinCycle, anUnforcedRightSymbolEqualToTheLeftMakesAReach) {
    startPlay();
    // Pushed by hand to show the draws themselves: 14 for the left symbol, 12, and 14 again. The
    // two draws of 14 agree on 6, and that alone must lead to Timer7.
    draws.push(14, 6);
    draws.push(12, 0);
    draws.push(14, 6);
    runTick(T::Timer4);
    runTick(T::Timer5);
    EXPECT_TRUE(on(T::Timer7));
}

TEST_F(SpinCycle, aReachHandsOverWithTheCentreStillSpinning) {
    startPlay();
    scriptReach(11);
    runTick(T::Timer4);
    runTick(T::Timer5);
    EXPECT_EQ(f().ind[0], "11");
    EXPECT_EQ(f().ind[2], "11");
    EXPECT_EQ(f().roll0, 11);
    EXPECT_EQ(f().roll2, 11);
    EXPECT_EQ(reel(0), reel(2));
    // Timer2 goes on turning the centre reel, and with Timer6 off the ordinary centre stop cannot
    // come; Timer7 takes the game from here.
    EXPECT_TRUE(on(T::Timer2));
    EXPECT_EQ(m.timers().interval(T::Timer2), 30);
    for (T id : {T::Timer1, T::Timer3, T::Timer4, T::Timer5, T::Timer6})
        EXPECT_FALSE(on(id));
    EXPECT_TRUE(on(T::Timer7));
    EXPECT_TRUE(on(T::Ttai2));
    EXPECT_FALSE(on(T::Ttai));
}

TEST_F(SpinCycle, startWorksOnceAndASecondClickDoesNothing) {
    m.clickStart();
    EXPECT_FALSE(f().startEnabled);
    m.advanceTo(1000);
    m.clickStart();
    // The first click at 0 armed Timer8 for 1500. A countdown restarted by the click at 1000 would
    // be due at 2500.
    EXPECT_EQ(m.timers().dueAt(T::Timer8), 1500);
    runTick(T::Timer8);
    EXPECT_EQ(caption(10), "1");
}

TEST_F(SpinCycle, endClosesTheMachineInTheMiddleOfAGame) {
    int closes = 0;
    m.setCloseHandler([&] { ++closes; });
    startPlay();
    m.advanceBy(500);
    m.clickEnd();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(m.closed());
    // Taken after the close, so the comparison covers only what a minute of further time might
    // change.
    const Form before = f();
    m.advanceBy(60'000); // no draw is scripted: a tick that ran would fail
    EXPECT_EQ(f(), before);
    // Both ways of moving time, advanceBy and pump, must stay idle once the machine is closed.
    EXPECT_EQ(m.pump(m.now() + 10'000), 0);
    m.clickEnd();
    EXPECT_EQ(closes, 1);
}

TEST_F(SpinCycle, endBeforeStartCloses) {
    m.clickEnd();
    m.clickStart();
    EXPECT_TRUE(m.closed());
    // Long past the 1500 ms after which a started machine would begin its first game and show 1
    // here.
    m.advanceBy(10'000);
    EXPECT_EQ(caption(10), "0");
}

} // namespace
} // namespace marovel::testing
