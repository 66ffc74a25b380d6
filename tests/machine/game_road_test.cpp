// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One game outside kakuhen mode that ends in a notice super reach hit on symbol 4, step by step.
#include "machine_fixture.h"

namespace marovel::testing {
namespace {

using T = TimerId;

class GameRoad : public MachineTest {};

TEST_F(GameRoad, noticeSuperReachHitOnSymbolFourOutsideKakuhenMode) {
    m.clickStart();
    runTick(T::Timer8);
    const Ms t0 = m.now();
    EXPECT_EQ(t0, 1500);

    // 0: home geometry, games and dry spell counted, 11 points taken, stops 2000/1000/1000,
    // spins and the left stop on, title chase on.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(f().waku[k].width, 1275);
        EXPECT_EQ(f().waku[k].top, 3780);
    }
    EXPECT_EQ(caption(10), "1");
    EXPECT_EQ(caption(11), "1");
    EXPECT_EQ(caption(21), "-11");
    EXPECT_EQ(m.timers().interval(T::Timer4), 2000);
    EXPECT_EQ(m.timers().interval(T::Timer5), 1000);
    EXPECT_EQ(m.timers().interval(T::Timer6), 1000);
    for (T id : {T::Timer1, T::Timer2, T::Timer3, T::Timer4, T::Ttai})
        EXPECT_TRUE(on(id));
    EXPECT_FALSE(on(T::Timer8));

    // 30: the first spin steps show symbol 0 on all three reels.
    m.advanceTo(t0 + 30);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(reel(k), symbolPicture(0));

    // 2000: the left stop draws 4, shows it and enlarges the reel.
    draws.push(14, 4);
    runTick(T::Timer4);
    EXPECT_EQ(m.now(), t0 + 2000);
    EXPECT_EQ(reel(0), symbolPicture(4));
    EXPECT_EQ(f().ind[0], "4");
    EXPECT_EQ(f().waku[0], (Image{symbolPicture(4), 2110, 3550, 1755, 1755, true}));

    // 3000: the forced reach puts 4 on the right reel; the title lights flash.
    draws.push(12, 1);
    runTick(T::Timer5);
    EXPECT_EQ(m.now(), t0 + 3000);
    EXPECT_EQ(reel(2), symbolPicture(4));
    EXPECT_EQ(f().waku[2].left, 6850);
    EXPECT_TRUE(on(T::Timer7));
    EXPECT_TRUE(on(T::Ttai2));
    EXPECT_FALSE(on(T::Ttai));
    EXPECT_TRUE(on(T::Timer2));
    EXPECT_EQ(m.timers().interval(T::Timer2), 30);

    // Next ticks: a hit, then draw 10: the parade and the super reach hit, HitSlot 18.
    draws.push(9, 0);
    draws.push(20, 10);
    runTick(T::Timer7);
    runTick(T::Hit);
    const Ms tHit = m.now();
    EXPECT_EQ(tHit, t0 + 3002);
    EXPECT_TRUE(on(T::Gungo));
    EXPECT_TRUE(on(T::Hit3));
    EXPECT_EQ(f().hitSlot, 18);

    // About 5000: the slow reach spin and the frame lights begin.
    runTick(T::Hit3);
    EXPECT_EQ(m.now(), tHit + 2000);
    EXPECT_FALSE(on(T::Gungo)) << "the parade is over before the slow spin";
    EXPECT_EQ(m.timers().interval(T::Timer2), 500);
    EXPECT_TRUE(on(T::Sp));

    // 3000 ms later Hit32 starts the poll, which stops the centre reel on 4.
    runTick(T::Hit32);
    EXPECT_EQ(m.now(), tHit + 5000);
    EXPECT_TRUE(on(T::Hit33));
    draws.push(5, 0); // ResolveJackpot: symbol 4 is a normal symbol, 0 a normal jackpot
    runUntil([&] { return !on(T::Hit33); });
    const Ms tStop = m.now();
    EXPECT_GE(tStop, tHit + 5000);
    EXPECT_LE(tStop, tHit + 11500);
    EXPECT_EQ(reel(1), symbolPicture(4));
    EXPECT_FALSE(on(T::Timer2));
    EXPECT_EQ(m.timers().interval(T::Timer2), 30);
    EXPECT_FALSE(on(T::Sp));
    for (const Frame& fr : f().waku2)
        EXPECT_FALSE(fr.visible);

    // The resolution: a normal jackpot, counted under notice super hits; kakuhen mode off.
    EXPECT_TRUE(on(T::Hitiv1));
    EXPECT_EQ(caption(13), "1");
    EXPECT_EQ(caption(18), "1");
    EXPECT_EQ(caption(12), "0");
    EXPECT_FALSE(on(T::Tkaku));
    EXPECT_FALSE(on(T::Tkaku2));
    EXPECT_EQ(draws.remaining(), 0u);

    // 1500 ms later the display; the frames blink every 700 ms.
    runTick(T::Hitiv1);
    EXPECT_EQ(m.now(), tStop + 1500);
    runTick(T::Hitiv2);
    EXPECT_EQ(m.now(), tStop + 2200);
    EXPECT_TRUE(f().waku2[0].visible);

    // 5600 ms later: dry spell reset, 370 points paid, the next game enabled.
    EXPECT_EQ(caption(21), "-11");
    runTick(T::Hitiv3);
    EXPECT_EQ(m.now(), tStop + 1500 + 5600);
    EXPECT_EQ(caption(11), "0");
    EXPECT_EQ(caption(21), "359");
    EXPECT_TRUE(on(T::Timer8));
    for (const Frame& fr : f().waku2)
        EXPECT_EQ(fr, (Frame{kFrameRest, false}));

    // 1500 ms later the next game starts.
    runTick(T::Timer8);
    EXPECT_EQ(m.now(), tStop + 1500 + 5600 + 1500);
    EXPECT_EQ(caption(10), "2");
    EXPECT_EQ(caption(11), "1");
    EXPECT_EQ(caption(21), "348");
}

} // namespace
} // namespace marovel::testing
