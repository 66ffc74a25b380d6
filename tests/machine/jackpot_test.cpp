// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine_fixture.h"

namespace marovel::testing {
namespace {

using T = TimerId;

// Drives scripted games to the moment a reach hit resolves and checks what follows: the kind of
// jackpot, kakuhen mode going on or off, the relottery spin and the payout. The fixture's helper
// starts a game if none is spinning, queues the draws in the order the machine asks for them and
// ticks the clock until a follow-up timer is on. The tests then step from timer to timer and
// compare times as offsets from that moment.
class Jackpot : public MachineTest {
  protected:
    // Plays from the next game start to the resolution of a normal reach hit on `symbol`;
    // `kind` is the Draw(5) of the resolution, if the symbol is a normal one.
    void playToJackpot(int symbol, std::optional<std::int16_t> kind = std::nullopt) {
        // Timer1 spins a reel, so it is on while a game runs; after startPlay() the first game is
        // already under way. The start must come before the draws are queued, because the script
        // helpers read the current mode to choose bound 3 or 12.
        if (!on(T::Timer1)) runTick(T::Timer8);
        scriptReach(symbol);
        scriptHitOrMiss(true);
        draws.push(20, 0); // normal reach hit
        if (kind) draws.push(5, *kind);
        // Before the reach these stage timers are still off, so their silence alone proves
        // nothing; one of the three follow-up timers must be on as well. Hitiv1 means a jackpot,
        // Resel1 a relottery.
        runUntil([&] {
            return !on(T::Hit12) && !on(T::Hit11) && !on(T::Hit1) && !on(T::Timer7) &&
                   !on(T::Hit) && on(T::Timer8) + on(T::Hitiv1) + on(T::Resel1) > 0;
        });
        ASSERT_EQ(draws.remaining(), 0u);
    }
    void playGameWithoutReach() {
        if (!on(T::Timer1)) runTick(T::Timer8);
        scriptNoReach(0, 1, 2);
        finishGame();
    }
    bool kakuVisible() const { return f().kakuVisible; }
};

TEST_F(Jackpot, theSymbolGroupAndTheDrawDecideTheKind) {
    enum Kind { KakuhenJackpot, Relottery, NormalJackpot };
    struct Case {
        int symbol;
        std::optional<std::int16_t> draw;
        Kind kind;
    };
    std::vector<Case> cases;
    for (int s : {1, 3, 5, 7, 9})
        cases.push_back({s, std::nullopt, KakuhenJackpot});
    // 11 and 13 are odd but belong with the normal symbols. Each normal symbol is tried with the
    // relottery draw 2 and with one other: 0 for the even ones, 4 for 11 and 13. Symbol 12 adds 1
    // and 3, so all five values of Draw(5) are covered.
    for (int s : {0, 2, 4, 6, 8, 10, 11, 12, 13}) {
        cases.push_back({s, 2, Relottery});
        cases.push_back({s, static_cast<std::int16_t>(s % 2 == 0 ? 0 : 4), NormalJackpot});
    }
    cases.push_back({12, 1, NormalJackpot});
    cases.push_back({12, 3, NormalJackpot});

    for (const Case& c : cases) {
        SCOPED_TRACE("symbol " + std::to_string(c.symbol));
        ScriptedSource d{{14, static_cast<std::int16_t>(c.symbol)}, {12, 1}, {9, 0}, {20, 0}};
        if (c.draw) d.push(5, *c.draw);
        Machine mm(d);
        mm.clickStart();
        while (!mm.timers().enabled(T::Hitiv1) && !mm.timers().enabled(T::Resel1))
            mm.advanceTo(mm.timers().nextDue());
        EXPECT_EQ(d.remaining(), 0u) << "a kakuhen symbol makes no draw";
        const auto& b = mm.form().date1;
        EXPECT_EQ(mm.timers().enabled(T::Hitiv1), c.kind != Relottery);
        EXPECT_EQ(mm.timers().enabled(T::Resel1), c.kind == Relottery);
        // A relottery counts as a kakuhen jackpot from the start: Tkaku2 is on and counter 12 has
        // gone up before the reels spin again, and counter 23 records the relottery as well.
        EXPECT_EQ(mm.timers().enabled(T::Tkaku2), c.kind != NormalJackpot);
        EXPECT_EQ(b[12], c.kind == NormalJackpot ? "0" : "1");
        EXPECT_EQ(b[13], c.kind == NormalJackpot ? "1" : "0");
        EXPECT_EQ(b[23], c.kind == Relottery ? "1" : "0");
        EXPECT_EQ(b[14], "1");
        EXPECT_EQ(b[21], "-11") << "points change only at the payout";
    }
}

TEST_F(Jackpot, aKakuhenJackpotSwitchesTheModeOnAfterThreeSecondsAndTheNextGameIsFree) {
    startPlay();
    playToJackpot(7);
    const Ms r = m.now();
    EXPECT_FALSE(m.kakuhen());
    runTick(T::Hitiv1);
    EXPECT_EQ(m.now(), r + 1500);
    runTick(T::Tkaku2);
    EXPECT_EQ(m.now(), r + 3000);
    EXPECT_TRUE(m.kakuhen());
    EXPECT_FALSE(kakuVisible());
    m.advanceTo(r + 4000);
    EXPECT_TRUE(kakuVisible()) << "the sign first shows 1000 ms after the mode begins";
    m.advanceTo(r + 5000);
    EXPECT_FALSE(kakuVisible());
    m.advanceTo(r + 6000);
    EXPECT_TRUE(kakuVisible());
    runTick(T::Hitiv3);
    EXPECT_EQ(m.now(), r + 7100);
    EXPECT_EQ(caption(21), "359");

    runTick(T::Timer8);
    EXPECT_EQ(m.now(), r + 8600);
    EXPECT_EQ(caption(21), "359") << "a game in kakuhen mode costs nothing";
    EXPECT_EQ(m.timers().interval(T::Timer4), 1000);
    EXPECT_EQ(m.timers().interval(T::Timer5), 700);
    EXPECT_EQ(m.timers().interval(T::Timer6), 700);
    // In kakuhen mode the forced reach is Draw(3) and the lottery Draw(3).
    draws.push(14, 2);
    draws.push(3, 1);
    draws.push(3, 0);
    draws.push(20, 0);
    runTick(T::Timer4);
    EXPECT_EQ(m.now(), r + 8600 + 1000);
    runTick(T::Timer5);
    EXPECT_EQ(m.now(), r + 8600 + 1700);
    runTick(T::Timer7);
    runTick(T::Hit);
    EXPECT_TRUE(on(T::Hit1));
}

TEST_F(Jackpot, aNormalJackpotEndsKakuhenModeAtOnceEvenWhileTheSignShows) {
    startPlay();
    playToJackpot(1);
    finishGame();
    runTick(T::Timer8);
    ASSERT_TRUE(m.kakuhen());
    // A normal jackpot in kakuhen mode, resolved while the sign shows.
    scriptReach(13);
    scriptHitOrMiss(true);
    draws.push(20, 0);
    draws.push(5, 3);
    // Sampled before each batch of ticks, so after the loop it holds the sign's state just before
    // the jackpot resolved.
    bool shownBefore = false;
    while (!on(T::Hitiv1)) {
        shownBefore = kakuVisible();
        m.advanceTo(m.timers().nextDue());
    }
    ASSERT_TRUE(shownBefore) << "the sign must show when the jackpot resolves";
    EXPECT_FALSE(m.kakuhen());
    EXPECT_FALSE(kakuVisible()) << "hidden in the resolution tick";
    EXPECT_TRUE(on(T::Hitiv1));
    finishGame();
    const std::int64_t points = counter(21);
    runTick(T::Timer8);
    EXPECT_EQ(counter(21), points - 11);
    EXPECT_EQ(m.timers().interval(T::Timer4), 2000);
    // This game has no scripted draws, so the clock halts 1 ms before the left stop would ask for
    // one.
    m.advanceBy(1999); // up to the left stop: the sign stays hidden
    EXPECT_FALSE(kakuVisible());
}

TEST_F(Jackpot, aKakuhenJackpotInKakuhenModeKeepsTheModeWithoutAGap) {
    startPlay();
    playToJackpot(3);
    finishGame();
    runTick(T::Timer8);
    ASSERT_TRUE(m.kakuhen());
    const Ms tkakuDue = m.timers().dueAt(T::Tkaku);
    scriptReach(9);
    scriptHitOrMiss(true);
    draws.push(20, 0);
    bool everOff = false;
    while (!(on(T::Timer8) && !on(T::Tkaku2))) {
        m.advanceTo(m.timers().nextDue());
        // The mode is looked at after each batch, so a gap that closes before the next game is
        // caught too.
        everOff |= !m.kakuhen();
    }
    EXPECT_FALSE(everOff);
    // Had the second jackpot restarted the timer at another phase, the two due times would not lie
    // a whole number of seconds apart.
    EXPECT_EQ((m.timers().dueAt(T::Tkaku) - tkakuDue) % 1000, 0) << "the sign keeps its rhythm";
    EXPECT_EQ(caption(12), "2");
}

TEST_F(Jackpot, aRelotterySpinsTheReelsTogetherAndStopsThemOnAKakuhenSymbol) {
    startPlay();
    playToJackpot(8, 2);
    const Ms r = m.now();
    // A roll value names the symbol the next spin step shows. Equal values make the reels step in
    // unison, here from the hit symbol 8.
    EXPECT_EQ(f().roll0, 8);
    EXPECT_EQ(f().roll1, 8);
    EXPECT_EQ(f().roll2, 8);
    runTick(T::Resel1);
    EXPECT_EQ(m.now(), r + 1500);
    for (T spin : {T::Timer1, T::Timer2, T::Timer3})
        EXPECT_EQ(m.timers().interval(spin), 100);
    m.advanceTo(r + 1600);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(reel(k), symbolPicture(8)) << "first step shows h";
    m.advanceTo(r + 1700);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(reel(k), symbolPicture(9)) << "in unison";
    EXPECT_EQ(f().waku[0].width, 1755) << "the reels keep their stopped geometry";

    draws.push(5, 0); // s = 1
    runTick(T::Resel2);
    EXPECT_EQ(m.now(), r + 3000);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(reel(k), symbolPicture(1));
    for (T spin : {T::Timer1, T::Timer2, T::Timer3}) {
        EXPECT_FALSE(on(spin));
        EXPECT_EQ(m.timers().interval(spin), 30);
    }
    // The registers and counters keep the last spin step: 14 or 15 steps from 8.
    const std::int32_t lastShown = f().roll0 - 1;
    // 1500 ms at 100 ms a step makes 15 steps, but the last one falls due together with Resel2,
    // and the check accepts either order. Roll is then 22 or 23, one past the last step, so the
    // register text is 7 or 8; the stop picture 1 is not written back.
    EXPECT_TRUE(f().roll0 == 8 + 14 || f().roll0 == 8 + 15) << f().roll0;
    EXPECT_EQ(f().ind[0], textOf(lastShown % 14));
    EXPECT_EQ(f().ind[1], textOf(lastShown % 14));
    EXPECT_EQ(f().roll1, f().roll0);

    m.advanceTo(r + 3000);
    EXPECT_TRUE(m.kakuhen());
    runTick(T::Hitiv1);
    EXPECT_EQ(m.now(), r + 4500);
    runTick(T::Hitiv3);
    EXPECT_EQ(m.now(), r + 10100);
    runTick(T::Timer8);
    EXPECT_EQ(m.now(), r + 11600);
    EXPECT_TRUE(m.kakuhen());
    m.advanceBy(30);
    EXPECT_EQ(reel(0), symbolPicture((lastShown + 1) % 14))
        << "the next game spins on from the last spin step, not from s";
}

TEST_F(Jackpot, theDisplayPaysThreeHundredSeventyAndResetsTheDrySpell) {
    startPlay();
    // Each pass also starts the following game, so the loop leaves the fifth one running with 5 *
    // 11 = 55 points taken.
    for (int g = 0; g < 4; ++g) {
        playGameWithoutReach();
        runTick(T::Timer8);
    }
    // Fifth game: a super reach hit on a normal symbol, a normal jackpot.
    scriptReach(6);
    scriptHitOrMiss(true);
    draws.push(20, 3);
    draws.push(5, 0);
    runUntil([&] { return on(T::Hitiv1); });
    EXPECT_EQ(caption(21), "-55");
    EXPECT_EQ(caption(11), "5");
    EXPECT_EQ(caption(16), "1");
    // Hitiv1 opens the display and Hitiv2 then alternates the frames: lit, at rest, lit. Points
    // and dry spell wait for Hitiv3, which adds 370 to -55.
    runTick(T::Hitiv1);
    runTick(T::Hitiv2);
    EXPECT_EQ(f().waku2[0], (Frame{kFrameLit, true}));
    runTick(T::Hitiv2);
    EXPECT_EQ(f().waku2[0], (Frame{kFrameRest, true}));
    runTick(T::Hitiv2);
    EXPECT_EQ(caption(21), "-55") << "during the display";
    EXPECT_EQ(caption(11), "5");
    runTick(T::Hitiv3);
    EXPECT_EQ(caption(21), "315");
    EXPECT_EQ(caption(11), "0");
    for (const Frame& fr : f().waku2)
        EXPECT_EQ(fr, (Frame{kFrameRest, false}));
    EXPECT_FALSE(on(T::Hitiv2));
    runTick(T::Timer8);
    EXPECT_EQ(caption(11), "1");
}

} // namespace
} // namespace marovel::testing
