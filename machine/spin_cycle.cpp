// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The spin cycle: game start, spin steps, the reel stops in the order left, right, centre,
// and the reach test.
#include "machine.h"
#include "numbers.h"

#include <array>

namespace marovel {

void Machine::Timer8() {
    for (int k = 0; k < 3; ++k)
        setHomeGeometry(k);
    Bump(board::Games);
    Bump(board::DrySpell);
    // ST: kakuhen mode ends as the game after its last ST game starts, and this game is one of
    // them otherwise. Jitan: a game outside kakuhen mode costs what one in it costs while
    // jitan games are left.
    if (kakuhen() && rules_->stGames > 0 && stLeft_-- == 0) {
        stLeft_ = 0;
        off(TimerId::Tkaku);
        form_.kakuVisible = false;
    }
    const bool jitan = !kakuhen() && jitanLeft_ > 0;
    if (jitan) --jitanLeft_;
    // The game costs what its mode says, and the reel stops come at the mode's pace.
    static constexpr std::array<TimerId, 3> stops{TimerId::Timer4, TimerId::Timer5,
                                                  TimerId::Timer6};
    const ModeRules& mode = rules_->mode[kakuhen() ? kInside : kOutside];
    const std::int64_t cost = jitan ? rules_->mode[kInside].cost : mode.cost;
    if (cost != 0) addPoints(-cost);
    for (std::size_t k = 0; k < stops.size(); ++k)
        timers_.setInterval(stops[k], mode.stops[k]);
    on(TimerId::Timer1);
    on(TimerId::Timer2);
    on(TimerId::Timer3);
    on(TimerId::Timer4);
    off(TimerId::Timer8);
    on(TimerId::Ttai);
    off(TimerId::Ttai2);
}

// Timer1, Timer2, Timer3: the reel shows the symbol of its rotation counter, then counts on.
void Machine::spinStep(int k, std::int32_t& roll) {
    const auto s = static_cast<std::int16_t>(roll % kSymbolCount);
    form_.ind[static_cast<std::size_t>(k)] = symbolRegister(s);
    showSymbol(k, s);
    if (k == 1 && timers_.interval(TimerId::Timer2) == rules_->stages.slowSpin) {
        // Slow reach spin: each step starts from home, and the pulse enlarges it 40 ms later.
        setHomeGeometry(1);
        on(TimerId::Timer22);
    }
    roll += 1;
}

// A run of spin steps of one reel at once: only the last symbol shows. The slow reach spin
// never runs so (it pulses the centre reel every step).
void Machine::spinSteps(int k, std::int64_t steps) {
    std::int32_t& roll = rollOf(k);
    const auto s = static_cast<int>((roll + steps - 1) % kSymbolCount);
    form_.ind[static_cast<std::size_t>(k)] = symbolRegister(s);
    showSymbol(k, s);
    roll = static_cast<std::int32_t>(roll + steps);
}

void Machine::Timer1() {
    spinStep(0, form_.roll0);
}
void Machine::Timer2() {
    spinStep(1, form_.roll1);
}
void Machine::Timer3() {
    spinStep(2, form_.roll2);
}
void Machine::Timer1Run(std::int64_t steps) {
    spinSteps(0, steps);
}
void Machine::Timer2Run(std::int64_t steps) {
    spinSteps(1, steps);
}
void Machine::Timer3Run(std::int64_t steps) {
    spinSteps(2, steps);
}

// A reel stop: the register, the picture, the stop enlargement and the rotation counter all
// take the symbol drawn for the reel.
void Machine::stopReelOn(int k, std::int16_t s) {
    form_.ind[static_cast<std::size_t>(k)] = symbolRegister(s);
    showSymbol(k, s);
    stopEnlargement(k);
    rollOf(k) = s;
}

void Machine::Timer22() {
    setStoppedGeometry(1);
    off(TimerId::Timer22);
}

void Machine::Timer4() {
    off(TimerId::Timer1);
    stopReelOn(0, Draw(kSymbolCount));
    off(TimerId::Timer4);
    on(TimerId::Timer5);
}

void Machine::Timer5() {
    off(TimerId::Timer3);
    // The forced reach puts the right reel on the left symbol; otherwise it is drawn freely.
    const Win& forced = rules_->mode[kakuhen() ? kInside : kOutside].forcedReach;
    stopReelOn(2, forced.wins(Draw(forced.size)) ? static_cast<std::int16_t>(form_.roll0)
                                                 : Draw(kSymbolCount));
    if (samePicture(0, 2)) {
        on(TimerId::Timer7);
        off(TimerId::Timer5);
        on(TimerId::Ttai2);
        off(TimerId::Ttai);
    } else {
        on(TimerId::Timer6);
        off(TimerId::Timer5);
    }
}

void Machine::Timer6() {
    off(TimerId::Timer2);
    stopReelOn(1, Draw(kSymbolCount));
    off(TimerId::Timer6);
    on(TimerId::Timer8);
}

} // namespace marovel
