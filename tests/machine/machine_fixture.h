// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A machine on a virtual clock with scripted draws, and the verbs the scenarios use.

#include "machine/machine.h"
#include "machine/numbers.h"

#include <functional>
#include <gtest/gtest.h>

namespace marovel::testing {

class MachineTest : public ::testing::Test {
  protected:
    ScriptedSource draws;
    Machine m{draws};

    const Form& f() const { return m.form(); }
    bool on(TimerId id) const { return m.timers().enabled(id); }
    std::int64_t counter(int k) const {
        return numericValue(f().date1[static_cast<std::size_t>(k)]);
    }
    std::string caption(int k) const { return f().date1[static_cast<std::size_t>(k)].text(); }
    Picture reel(int k) const { return f().waku[static_cast<std::size_t>(k)].picture; }
    int reelSymbol(int k) const { return imageOf(reel(k)); }

    // Runs tick by tick until `done` holds after a batch of ticks; fails after `limit` ms.
    void runUntil(const std::function<bool()>& done, Ms limit = 60'000) {
        const Ms end = m.now() + limit;
        while (!done()) {
            const Ms next = m.timers().nextDue();
            ASSERT_LE(next, end) << "nothing happened in " << limit << " ms";
            m.advanceTo(next);
        }
    }
    // Runs until the timer's next tick has run.
    void runTick(TimerId id) {
        const Ms due = m.timers().dueAt(id);
        ASSERT_NE(due, kNever) << name(id) << " is not enabled";
        m.advanceTo(due);
    }
    // Ends the game that is running: runs until Timer8 is enabled again.
    void finishGame(Ms limit = 60'000) {
        runUntil([&] { return on(TimerId::Timer8); }, limit);
    }
    // Clicks Start and runs to the first game start.
    void startPlay() {
        m.clickStart();
        runTick(TimerId::Timer8);
    }

    // Draws of one game's reel stops. A reach is forced; a game without one draws its right
    // symbol freely.
    void scriptReach(int left) {
        const bool kakuhen = m.kakuhen();
        draws.push(14, static_cast<std::int16_t>(left));
        draws.push(kakuhen ? 3 : 12, 1);
    }
    void scriptNoReach(int left, int right, int centre) {
        draws.push(14, static_cast<std::int16_t>(left));
        draws.push(m.kakuhen() ? 3 : 12, 0);
        draws.push(14, static_cast<std::int16_t>(right));
        draws.push(14, static_cast<std::int16_t>(centre));
    }
    void scriptHitOrMiss(bool hit) { draws.push(m.kakuhen() ? 3 : 9, hit ? 0 : 1); }

    // Puts the machine into kakuhen mode the way a kakuhen jackpot would, with no game running.
    void enterKakuhenMode() { m.timers().enable(TimerId::Tkaku); }
};

} // namespace marovel::testing
