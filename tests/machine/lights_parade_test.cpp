// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine_fixture.h"

#include <algorithm>

namespace marovel::testing {
namespace {

using T = TimerId;

// Checks the decorations that run beside the reels: the title labels' chase and flash, the frame
// lights of a super reach, and the group notice parade. The light tests play scripted games and
// read colours at exact times around the reach and the stop. The parade tests enable its timer
// alone, with no game running, and record the left edges of all twelve elements after each step,
// so that whole parades can be compared.
class Lights : public MachineTest {
  protected:
    // The count check is not fatal, so an index is still returned when it fails; with no label lit
    // that is the array's size.
    int litLabel() const {
        const auto& c = f().taiColor;
        EXPECT_EQ(std::count(c.begin(), c.end(), kTitleLit), 1);
        return static_cast<int>(std::find(c.begin(), c.end(), kTitleLit) - c.begin());
    }
    bool allTitle(Rgb colour) const {
        return std::all_of(f().taiColor.begin(), f().taiColor.end(),
                           [&](Rgb c) { return c == colour; });
    }
};

TEST_F(Lights, theChaseLightsOneLabelAtATimeInIndexOrder) {
    m.timers().enable(T::Ttai);
    for (int tick = 1; tick <= 15; ++tick) {
        runTick(T::Ttai);
        EXPECT_EQ(litLabel(), (tick - 1) % 7) << "tick " << tick;
    }
    // The counter runs on past seven and is reduced only to pick the label: tick 15 lights label
    // 14 mod 7 = 0.
    EXPECT_EQ(f().taiCount, 15);
}

TEST_F(Lights, theFlashFollowsTaiZeroAndTheChaseGoesOnWhereItStopped) {
    startPlay();
    const Ms t0 = m.now();
    scriptReach(5);
    runTick(T::Timer4);
    runTick(T::Timer5); // chase ticks at 700, 1400, 2100, 2800; the reach at 3000
    EXPECT_EQ(m.now(), t0 + 3000);
    EXPECT_EQ(litLabel(), 3);
    // The lottery runs 1 and 2 ms after the reach, ahead of the first flash at 100 ms, so its
    // draws are queued before the clock moves: a miss, a normal reach, target 1.
    scriptHitOrMiss(false);
    draws.push(20, 0);
    draws.push(14, 1);
    m.advanceTo(t0 + 3099);
    EXPECT_EQ(litLabel(), 3) << "the chase stops at the reach";
    m.advanceTo(t0 + 3100);
    EXPECT_TRUE(allTitle(kTitleLit)) << "Tai(0) was unlit: all seven light";
    m.advanceTo(t0 + 3200);
    EXPECT_TRUE(allTitle(kTitleUnlit));
    finishGame();
    runTick(T::Timer8);
    const Rgb lastFlash = f().taiColor[0];
    m.advanceBy(699);
    EXPECT_TRUE(allTitle(lastFlash)) << "until the first chase tick the last flash stays";
    runTick(T::Ttai);
    EXPECT_EQ(litLabel(), 4) << "the label after the last one lit before the reach";
}

TEST_F(Lights, aReachWhileTaiZeroIsLitFlashesAllSevenOff) {
    m.form().taiCount = 4; // the chase will light 4, 5, 6, 0 before the reach
    startPlay();
    scriptReach(5);
    runTick(T::Timer4);
    runTick(T::Timer5);
    EXPECT_EQ(litLabel(), 0);
    scriptHitOrMiss(false);
    draws.push(20, 0);
    draws.push(14, 1);
    runTick(T::Ttai2);
    EXPECT_TRUE(allTitle(kTitleUnlit));
}

TEST_F(Lights, frameLightsBlinkEverySeventyMsInASuperReachAndVanishAtTheStop) {
    startPlay();
    scriptReach(2);
    scriptHitOrMiss(false);
    draws.push(20, 12);
    draws.push(2, 1);
    runUntil([&] { return on(T::Out2); });
    runTick(T::Out2);
    const Ms t = m.now();
    EXPECT_FALSE(f().waku2[0].visible);
    m.advanceTo(t + 70);
    for (const Frame& fr : f().waku2)
        EXPECT_EQ(fr, (Frame{kFrameLit, true}));
    m.advanceTo(t + 140);
    for (const Frame& fr : f().waku2)
        EXPECT_EQ(fr, (Frame{kFrameRest, true}));
    Rgb before = 0;
    // Out22 waits and then hands over to the poll Out23, so both are watched. `before` ends as the
    // colour the frames had ahead of the batch with the stop.
    while (on(T::Out23) || on(T::Out22)) {
        before = f().waku2[0].backColor;
        m.advanceTo(m.timers().nextDue());
    }
    for (const Frame& fr : f().waku2)
        EXPECT_EQ(fr, (Frame{before, false})) << "hidden, colour kept";
    EXPECT_FALSE(on(T::Sp));
}

class Parade : public MachineTest {
  protected:
    // Picks Gungo's ticks out by id; the comparison adds 0 or 1. The member's name hides the
    // fixture's counter(int) within this class.
    struct Counter : TickObserver {
        int gungoTicks = 0;
        void afterTick(TimerId id, const Machine&) override { gungoTicks += id == T::Gungo; }
    } counter;
    // Plays one parade until Gungo switches itself off. Entry k holds the left edges after tick k
    // + 1, Gun in places 0 to 5 and Mei in 6 to 11. The tick count is not reset here.
    std::vector<std::array<std::int32_t, 12>> run() {
        std::vector<std::array<std::int32_t, 12>> path;
        m.setObserver(&counter);
        m.timers().enable(T::Gungo);
        while (on(T::Gungo)) {
            m.advanceTo(m.timers().nextDue());
            std::array<std::int32_t, 12> lefts{};
            for (std::size_t i = 0; i < 6; ++i) {
                lefts[i] = f().gun[i].left;
                lefts[6 + i] = f().meiLeft[i];
            }
            path.push_back(lefts);
        }
        return path;
    }
    bool parked() const {
        for (std::size_t i = 0; i < 6; ++i)
            if (f().gun[i].left != parade::GunParkedLeft[i] ||
                f().meiLeft[i] != parade::MeiParkedLeft[i])
                return false;
        return true;
    }
};

TEST_F(Parade, takesExactly135TicksAndLeavesEveryElementParked) {
    const auto path = run();
    EXPECT_EQ(counter.gungoTicks, 135);
    EXPECT_EQ(path[133][4], 16530 - 130 * 134) << "Gun(4) after 134 ticks";
    EXPECT_EQ(path[133][4], -890);
    EXPECT_TRUE(parked());
    EXPECT_FALSE(on(T::Gungo));
    for (const NoticePicture& g : f().gun)
        EXPECT_TRUE(g.visible);
}

TEST_F(Parade, eachElementFirstShowsAtTheRightEdgeOnItsTick) {
    const auto path = run();
    // Gun(0..5), then Mei(0..5): the tick after which its left edge is inside the window.
    const int firstShown[12] = {4, 16, 20, 25, 46, 37, 7, 20, 37, 28, 20, 44};
    for (std::size_t e = 0; e < 12; ++e) {
        // 10605 is the window's right edge. Gun(4) stands at 16530 - 45 * 130 = 10680 after 45
        // ticks and at 10550 after 46, hence the 46 in the table. An element that never entered
        // would give one more than the path's length.
        const auto it = std::find_if(path.begin(), path.end(),
                                     [&](const auto& lefts) { return lefts[e] < 10605; });
        EXPECT_EQ(it - path.begin() + 1, firstShown[e]) << "element " << e;
    }
}

TEST_F(Parade, everyParadeIsTheSameAsTheFirst) {
    const auto first = run();
    counter.gungoTicks = 0;
    // This run starts from where the first one parked the elements, so equal paths show that
    // parking restores the starting positions.
    const auto second = run();
    EXPECT_EQ(first, second);
    EXPECT_EQ(counter.gungoTicks, 135);
}

} // namespace
} // namespace marovel::testing
